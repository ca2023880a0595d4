#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks it as a fresh machine would meet
# it: its control fields, that it holds exactly what `cmake --install` installs, and that the
# programs unpacked into a scratch root run on the system's Qt and find their data there.
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source-path=SCRIPTDIR source=installed-data.sh
source "$(dirname "$0")/installed-data.sh"

cpack -G DEB -B "$SCRATCH/out" --config "$BUILD_DIR/CPackConfig.cmake" > "$SCRATCH/cpack.log" 2>&1 ||
  { cat "$SCRATCH/cpack.log" >&2; fail "cpack did not make the package"; }
debs=("$SCRATCH"/out/vornalo-explorer_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -s "${debs[0]}" ]; then
  fail "no single vornalo-explorer_*.deb: ${debs[*]}"
fi
deb=${debs[0]}

# Control fields.
version=$(QT_QPA_PLATFORM=offscreen "$BUILD_DIR/src/cli/vornalo-ftp" --version | sed 's/^vornalo-ftp //')
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = vornalo-explorer ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the programs say $version"
[ "$(field Section)" = net ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[[ $(basename "$deb") == "vornalo-explorer_${version}_$(dpkg --print-architecture).deb" ]] ||
  fail "file name $(basename "$deb")"
depends=$(field Depends)
# Linked libraries (found by dpkg-shlibdeps) and plugins loaded at run time.
for package in libqt6widgets6 libqt6network6 libqt6multimedia6 libqscintilla2-qt6 \
    libqt6sql6-sqlite hicolor-icon-theme libsecret-1-0; do
  [[ ", $depends," == *", $package"[\ ,-]* ]] || fail "Depends lacks $package: $depends"
done
# Each dependency is a real package: this machine, which runs the program, has all of them.
for package in $(tr ',' '\n' <<< "$depends" | sed 's/(.*)//; s/|.*//' | tr -d ' '); do
  dpkg-query -W -f='${Status}' "$package" 2> /dev/null | grep -q 'install ok installed' ||
    fail "Depends names $package, which is not an installed package"
done
[[ $(field Recommends) == *qt6-translations-l10n* ]] || fail "Recommends: $(field Recommends)"

# The same files as an install into a prefix, under /usr.
cmake --install "$BUILD_DIR" --prefix "$SCRATCH/prefix" > /dev/null
(cd "$SCRATCH/prefix" && find . -type f | sed 's|^\./|usr/|' | sort) > "$SCRATCH/installed.txt"
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort > "$SCRATCH/packaged.txt"
diff -u "$SCRATCH/installed.txt" "$SCRATCH/packaged.txt" ||
  fail "the package's files differ from the installed ones"
# Nothing outside /usr, and no file the other programs' packages own.
! grep -v '^usr/' "$SCRATCH/packaged.txt" || fail "files outside /usr"
! grep -E '^usr/share/icons/hicolor/index.theme$' "$SCRATCH/packaged.txt" ||
  fail "the package would take over the icon theme's index"
dpkg-deb --info "$deb" | grep -q -E '^ *(postinst|prerm|preinst|postrm)' &&
  fail "maintainer scripts in the package"

# Unpacked into a scratch root: the programs run with the system's Qt, nothing else set.
ROOT=$SCRATCH/root
dpkg -x "$deb" "$ROOT"
mkdir -m 700 "$SCRATCH/runtime"
said=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$SCRATCH/runtime" \
  VORNALO_CONFIG_HOME="$SCRATCH/config" "$ROOT/usr/bin/vornalo-explorer" --version 2>&1)
[ "$said" = "Vornalo Explorer $version.0" ] || fail "vornalo-explorer --version said: $said"
said=$(env -u LD_LIBRARY_PATH "$ROOT/usr/bin/vornalo-ftp" --version 2>&1)
[ "$said" = "vornalo-ftp $version" ] || fail "vornalo-ftp --version said: $said"
check_program_data "$ROOT/usr/bin"
# The manual pages are found by man from the root.
MANPATH="$ROOT/usr/share/man" man -w vornalo-ftp | grep -q "^$ROOT" || fail "man does not find vornalo-ftp(1)"
MANPATH="$ROOT/usr/share/man" man -w vornalo-explorer | grep -q "^$ROOT" ||
  fail "man does not find vornalo-explorer(1)"

if command -v lintian > /dev/null; then
  lintian --tag-display-limit 0 "$deb" || true  # for reading, not a verdict
fi
echo "package $(basename "$deb") checked"
