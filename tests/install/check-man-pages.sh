#!/usr/bin/env bash
# The manual pages as built: they format without a warning, name the version the programs
# report, and describe every option and command the programs' --help lists (so a new option
# cannot be added without its page saying what it does).
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
fail() { echo "FAIL: $*" >&2; status=1; }
status=0
mkdir -m 700 "$SCRATCH/runtime"

# In English, as the pages are: the programs may take the user's language.
help_of() {
  env LC_ALL=C LANG=C LANGUAGE= QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$SCRATCH/runtime" \
    VORNALO_CONFIG_HOME="$SCRATCH/config" "$@" --help
}

for program in vornalo-explorer vornalo-ftp; do
  page=$(ls "$BUILD_DIR/man/$program.1.gz" 2>/dev/null || ls "$BUILD_DIR/man/$program.1")
  binary=$BUILD_DIR/src/$program
  [ "$program" = vornalo-ftp ] && binary=$BUILD_DIR/src/cli/vornalo-ftp
  zcat -f "$page" > "$SCRATCH/$program.1"

  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$SCRATCH/$program.1" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "$program.1: man warns: $warnings"
  warnings=$(groff -man -ww -z "$SCRATCH/$program.1" 2>&1)
  [ -z "$warnings" ] || fail "$program.1: groff warns: $warnings"

  # Plain ASCII text, one line per paragraph, to search in.
  LC_ALL=C MANWIDTH=1000 man -l "$SCRATCH/$program.1" 2> /dev/null | col -bx > "$SCRATCH/$program.txt"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -q "^$section\$" "$SCRATCH/$program.txt" || fail "$program.1 has no $section section"
  done
  grep -q "^ *$program - " "$SCRATCH/$program.txt" || fail "$program.1: NAME does not name $program"

  version=$(env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$SCRATCH/runtime" \
    VORNALO_CONFIG_HOME="$SCRATCH/config" "$binary" --version | awk '{print $NF}')
  grep -q "Vornalo Explorer ${version%.0}" "$SCRATCH/$program.txt" ||
    fail "$program.1 does not carry the version $version"

  help_of "$binary" > "$SCRATCH/$program.help"
  options=$(grep -o -E -- '--[a-z][a-z0-9-]*' "$SCRATCH/$program.help" | sort -u)
  [ -n "$options" ] || fail "$program --help lists no options"
  for option in $options; do
    grep -q -E -- "(^|[^a-z-])$option([^a-z0-9-]|\$)" "$SCRATCH/$program.txt" ||
      fail "$program.1 does not describe $option"
  done
done

# vornalo-ftp's commands: the indented words of its --help's command list.
commands=$(sed -n '/^Commands/,/^$/p' "$SCRATCH/vornalo-ftp.help" | awk '/^  [a-z]/ {print $1}')
[ "$(echo "$commands" | wc -w)" -ge 10 ] || fail "no command list in vornalo-ftp --help"
for command in $commands; do
  grep -q -E "^ +$command( |\$)" "$SCRATCH/vornalo-ftp.txt" || fail "vornalo-ftp.1 does not describe $command"
done
# The environment the programs read, each with its entry.
environment_of() { sed -n '/^ENVIRONMENT$/,/^FILES$/p' "$SCRATCH/$1.txt"; }
for variable in VORNALO_PASSWORD VORNALO_DEST_PASSWORD VORNALO_CONFIG_HOME; do
  environment_of vornalo-ftp | grep -q "^ *$variable" || fail "vornalo-ftp.1 does not describe $variable"
done
for variable in VORNALO_CONFIG_HOME VORNALO_DATA_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME; do
  environment_of vornalo-explorer | grep -q "^ *$variable" ||
    fail "vornalo-explorer.1 does not describe $variable"
done
[ $status -eq 0 ] && echo "manual pages checked"
exit $status
