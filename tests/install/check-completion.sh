#!/usr/bin/env bash
# vornalo-ftp's bash completion, sourced into a plain bash and driven as bash drives it
# (COMP_LINE, COMP_POINT, COMP_WORDS, COMP_CWORD): what each position offers, and that it offers
# every option and command the program's --help lists.
set -euo pipefail
export LC_ALL=C
COMPLETION=$1
VORNALO_FTP=$2
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# shellcheck source=/dev/null
source "$COMPLETION"
function=$(complete -p vornalo-ftp | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
[ -n "$function" ] || { echo "FAIL: no completion function for vornalo-ftp" >&2; exit 1; }

# Completes the line as typed with the cursor at its end; prints the replies sorted, one line.
complete_line() {
  COMP_LINE=$1
  COMP_POINT=${#1}
  read -r -a COMP_WORDS <<< "$1"
  [[ $1 == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function" vornalo-ftp "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]:-}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

mkdir -p "$SCRATCH/files/album" "$SCRATCH/files/a b"
: > "$SCRATCH/files/alpha.txt"
F=$SCRATCH/files

# line typed | expected replies
cases=(
  "vornalo-ftp --ver|--verbose --verify --version"
  "vornalo-ftp --socks|--socks-password --socks-user --socks4 --socks4a --socks5"
  "vornalo-ftp --type a|ascii auto"
  "vornalo-ftp --if-exists re|rename resume"
  "vornalo-ftp --timeout |"
  "vornalo-ftp --parallel 4 --|--active --batch --color --delay --delete --dry-run --exclude --ftp-proxy --help --if-exists --include --json --list-sites --netrc-file --no-tls --only-newer --parallel --quiet --resume --retries --reverse --site --size-only --socks-password --socks-user --socks4 --socks4a --socks5 --timeout --trust-fingerprint --trust-host-key --type --verbose --verify --version"
  "vornalo-ftp -|--active --batch --color --delay --delete --dry-run --exclude --ftp-proxy --help --if-exists --include --json --list-sites --netrc-file --no-tls --only-newer --parallel --quiet --resume --retries --reverse --site --size-only --socks-password --socks-user --socks4 --socks4a --socks5 --timeout --trust-fingerprint --trust-host-key --type --verbose --verify --version -V -b -h -q -v"
  "vornalo-ftp -b $F/al|$F/album $F/alpha.txt"
  "vornalo-ftp --netrc-file $F/alp|$F/alpha.txt"
  "vornalo-ftp -b $F/alpha.txt ftp://h/ |"
  "vornalo-ftp ftp://h/ --batch $F/alpha.txt p|"
  "vornalo-ftp ftp://h/ rm --d|--delay --delete --dry-run"
  "vornalo-ftp ftp://h/ rm -r|-r"
  "vornalo-ftp ftp://h/ ls --j|--json"
  "vornalo-ftp ftp://h/ ls -1|-1"
  "vornalo-ftp ftp://h/ ls -l|-l"
  "vornalo-ftp --color |always auto never"
  "vornalo-ftp ftp://h/ ls --color=n|never"
  "vornalo-ftp ftp://h/ ls --ty|--type"
  "vornalo-ftp ftp://h/ get --if-exists o|overwrite"
  "vornalo-ftp -q ftp://h/ -v get --type ascii remote.txt $F/al|$F/album"
  "vornalo-ftp --site Work/Web -v l|lower ls"
  "vornalo-ftp ftp://h/ rm -- --|"
  "vornalo-ftp ftp://h/ put -- $F/al|$F/album $F/alpha.txt"
  "vornalo-ftp -- --|"
  "vornalo-ftp --site Work/Web l|lower ls"
  "vornalo-ftp ftp|ftp:// ftpes:// ftps://"
  "vornalo-ftp --quiet ftps:|//"
  "vornalo-ftp s|sftp://"
  "vornalo-ftp --trust-host-key |"
  "vornalo-ftp sftp://u@h:2222/x r|rename rm"
  "vornalo-ftp ftp://h/ |chmod copy get lower ls mirror mkdir mv put pwd quote rename rm upper"
  "vornalo-ftp --type ascii ftp://u@h:2121/x r|rename rm"
  "vornalo-ftp --retries 2 ftp://h/ p|put pwd"
  "vornalo-ftp ftp://h/ put $F/al|$F/album $F/alpha.txt"
  "vornalo-ftp ftp://h/ put $F/alpha.txt $F/a|$F/a b $F/album $F/alpha.txt"
  "vornalo-ftp ftp://h/ get |"
  "vornalo-ftp ftp://h/ get remote.txt $F/al|$F/album"
  "vornalo-ftp ftp://h/ chmod |-R"
  "vornalo-ftp ftp://h/ copy a.txt ftpe|ftpes://"
  "vornalo-ftp ftp://h/ copy a.txt sf|sftp://"
  "vornalo-ftp ftp://h/ copy a.txt ftp://u@b:|"
  "vornalo-ftp ftp://h/ ls |"
  "vornalo-ftp ftp://h/ mirror --rev|--reverse"
  "vornalo-ftp ftp://h/ mirror --include |"
  "vornalo-ftp ftp://h/ mirror |"
  "vornalo-ftp ftp://h/ mirror --exclude '*.tmp' /www $F/al|$F/album"
  "vornalo-ftp|"
)
for entry in "${cases[@]}"; do
  line=${entry%%|*}
  want=${entry#*|}
  got=$(complete_line "$line" 2> "$SCRATCH/errors")
  [ ! -s "$SCRATCH/errors" ] || fail "'$line': $(cat "$SCRATCH/errors")"
  [ "$got" = "$want" ] || fail "'$line' offered [$got], not [$want]"
done

# Every option and command the program lists.
help=$("$VORNALO_FTP" --help)
offered=" $(complete_line 'vornalo-ftp --') "
for option in $(grep -o -E -- '--[a-z][a-z0-9-]*' <<< "$help" | sort -u); do
  [[ $offered == *" $option "* ]] || fail "the completion does not offer $option"
done
offered=" $(complete_line 'vornalo-ftp ftp://h/ ') "
for command in $(sed -n '/^Commands/,/^$/p' <<< "$help" | awk '/^  [a-z]/ {print $1}'); do
  [[ $offered == *" $command "* ]] || fail "the completion does not offer the command $command"
done
[ $status -eq 0 ] && echo "completion checked"
exit $status
