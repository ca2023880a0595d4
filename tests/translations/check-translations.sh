#!/usr/bin/env bash
# The translations are whole: lupdate, run over today's sources into copies of the .ts files,
# finds no text without its German and no plural without its English forms, and every German
# text keeps its source's placeholders and access-key count.
set -euo pipefail
SOURCE_DIR=$1
LUPDATE=${2:-/usr/lib/qt6/bin/lupdate}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp "$SOURCE_DIR"/translations/vornalo-explorer_{de,en}.ts "$WORK/"
"$LUPDATE" -silent -locations none -no-obsolete -extensions cpp,h \
  -I "$SOURCE_DIR/src" "$SOURCE_DIR/src/core" "$SOURCE_DIR/src/ui" \
  -ts "$WORK/vornalo-explorer_de.ts" "$WORK/vornalo-explorer_en.ts"
python3 - "$WORK" <<'PY'
import re, sys, xml.etree.ElementTree as ET

def text(element):
    if element is None:
        return ""
    out = element.text or ""
    for child in element:
        if child.tag == "byte":
            out += chr(int(child.get("value").lstrip("x"), 16))
        out += child.tail or ""
    return out

def placeholders(s):
    return sorted(re.findall(r"%L?(?:\d|n)", s))

def keys(s):
    return s.count("&") - 2 * s.count("&&")

problems = []
for language in ("de", "en"):
    root = ET.parse(f"{sys.argv[1]}/vornalo-explorer_{language}.ts").getroot()
    for context in root.findall("context"):
        name = context.findtext("name")
        for message in context.findall("message"):
            source = text(message.find("source"))
            translation = message.find("translation")
            numerus = message.get("numerus") == "yes"
            if language == "en" and not numerus:
                continue  # English needs only its plural forms
            forms = ([text(f) for f in translation.findall("numerusform")] if numerus
                     else [text(translation)])
            where = f"{language} {name}: {source!r}"
            if translation.get("type") in ("unfinished", "vanished", "obsolete") or not all(forms):
                problems.append(f"{where} has no translation")
                continue
            for form in forms:
                if placeholders(form) != placeholders(source):
                    problems.append(f"{where} -> {form!r}: other placeholders")
                if keys(form) != keys(source):
                    problems.append(f"{where} -> {form!r}: other number of access keys")
for p in problems:
    print(p)
if problems:
    print(f"{len(problems)} problems; run the update_translations target and translate")
    sys.exit(1)
print("translations whole")
PY
