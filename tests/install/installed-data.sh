# shellcheck shell=bash
# Sourced by the install checks: the data an installed program needs is where it looks.
# check_program_data BIN_DIR — BIN_DIR holds vornalo-explorer; fail() is the caller's.
check_program_data() {
  local bin=$1 sound page pattern
  # The sounds: ../share/vornalo-explorer/sounds from the program's own folder, wave files.
  for sound in Error Loggedin TransferDone; do
    file -b "$bin/../share/vornalo-explorer/sounds/$sound.wav" | grep -q 'WAVE audio' ||
      fail "$sound.wav is not found from $bin"
  done
  # The help pages are compiled into the program; Qt resources keep their names in UTF-16.
  for page in welcome.html remoteexplorer.html sitebook.html; do
    pattern=$(printf '%s' "$page" | sed 's/./\\x00&/g; s/\./\\./g')
    LC_ALL=C grep -q -a -P "$pattern" "$bin/vornalo-explorer" ||
      fail "the help page $page is not in $bin/vornalo-explorer"
  done
}
