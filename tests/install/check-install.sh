#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a distribution would ship: the
# programs, the data they find from their own place, and desktop files that validate.
set -euo pipefail
BUILD_DIR=$1
PREFIX=$(mktemp -d)
trap 'rm -rf "$PREFIX"' EXIT
cmake --install "$BUILD_DIR" --prefix "$PREFIX" > /dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source-path=SCRIPTDIR source=installed-data.sh
source "$(dirname "$0")/installed-data.sh"
for f in bin/vornalo-explorer bin/vornalo-ftp \
    share/applications/org.vornalo.Explorer.desktop \
    share/metainfo/org.vornalo.Explorer.metainfo.xml \
    share/icons/hicolor/scalable/apps/org.vornalo.Explorer.svg \
    share/vornalo-explorer/sounds/Error.wav share/vornalo-explorer/sounds/Loggedin.wav \
    share/vornalo-explorer/sounds/TransferDone.wav \
    share/icons/hicolor/16x16/apps/org.vornalo.Explorer.png \
    share/icons/hicolor/48x48/apps/org.vornalo.Explorer.png \
    share/icons/hicolor/256x256/apps/org.vornalo.Explorer.png \
    share/man/man1/vornalo-explorer.1.gz share/man/man1/vornalo-ftp.1.gz \
    share/bash-completion/completions/vornalo-ftp; do
  [ -s "$PREFIX/$f" ] || fail "$f is not installed"
done
check_program_data "$PREFIX/bin"
# Nothing of the build or source tree is compiled into the programs.
for p in "$PREFIX/bin/vornalo-explorer" "$PREFIX/bin/vornalo-ftp"; do
  if strings "$p" | grep -q -F "$(cd "$BUILD_DIR/.." && pwd)/resources"; then
    fail "$p names the source tree's resources"
  fi
done
# The icon the desktop file names is in the theme.
icon=$(sed -n 's/^Icon=//p' "$PREFIX/share/applications/org.vornalo.Explorer.desktop")
[ -s "$PREFIX/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon named $icon"
desktop-file-validate "$PREFIX/share/applications/org.vornalo.Explorer.desktop" ||
  fail "the desktop file does not validate"
grep -q '^MimeType=.*x-scheme-handler/ftp;' "$PREFIX/share/applications/org.vornalo.Explorer.desktop" ||
  fail "the desktop file handles no ftp links"
grep -q '^MimeType=.*x-scheme-handler/sftp;' "$PREFIX/share/applications/org.vornalo.Explorer.desktop" ||
  fail "the desktop file handles no sftp links"
metainfo=$PREFIX/share/metainfo/org.vornalo.Explorer.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" || fail "the metainfo does not validate"
# What the metainfo promises is installed: the desktop file it launches, the programs.
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -s "$PREFIX/share/applications/$launchable" ] || fail "the metainfo launches '$launchable'"
for binary in $(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo"); do
  [ -x "$PREFIX/bin/$binary" ] || fail "the metainfo provides $binary, which is not installed"
done
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "the metainfo has no content rating"
# Its newest release is this version (the releases are listed newest first).
release=$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "$metainfo" | head -n 1)
ftp_version=$("$PREFIX/bin/vornalo-ftp" --version)
[ "vornalo-ftp $release" = "$ftp_version" ] ||
  fail "the metainfo's newest release is $release, the program is $ftp_version"
# bash-completion loads the completion from the prefix's data folder when the shell asks for it
# (its search path, XDG_DATA_DIRS, holds /usr/local/share and /usr/share by default).
loaded=$(env -i HOME="$PREFIX" XDG_DATA_DIRS="$PREFIX/share" PATH=/usr/bin:/bin bash --norc -c \
  'source /usr/share/bash-completion/bash_completion && __load_completion vornalo-ftp &&
   complete -p vornalo-ftp' 2>&1) || true
[[ $loaded == *"-F _vornalo_ftp vornalo-ftp"* ]] ||
  fail "bash-completion does not load the completion from the prefix: $loaded"
# The manual pages are found from the prefix.
MANPATH="$PREFIX/share/man" man -w vornalo-ftp | grep -q "^$PREFIX/" || fail "man does not find vornalo-ftp(1)"
version=$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$PREFIX" "$PREFIX/bin/vornalo-explorer" --version 2>/dev/null)
[[ $version == "Vornalo Explorer "* ]] || fail "the installed program's --version said: $version"
echo "installed and validated in $PREFIX"
