#!/usr/bin/env bash
# Called by bench/run-mirror with the source root, the build folder and the run count.
set -euo pipefail
root="$1"
build="$2"
runs="$3"
folders="${VORNALO_BENCH_FOLDERS:-20}"
files="${VORNALO_BENCH_FILES:-100}"

if [ "$(id -u)" != 0 ]; then
  echo "run-mirror: vsftpd needs root" >&2
  exit 1
fi
for tool in /usr/sbin/vsftpd curl lftp; do
  command -v "$tool" >/dev/null || { echo "run-mirror: $tool is missing" >&2; exit 1; }
done

bench_name=run-mirror
# shellcheck source=../lib/bench-timing.sh
. "$root/bench/lib/bench-timing.sh"
# shellcheck source=../lib/bench-vsftpd.sh
. "$root/bench/lib/bench-vsftpd.sh"
bench_setup run-mirror 45000 47000
mkdir -p "$work/out"

bench_make_tree "$folders" "$files"
export VORNALO_PASSWORD="$password"
url="ftp://$user@127.0.0.1:$port/"
vornalo=("$cli" --quiet --no-tls "$url" mirror /tree "$work/out/vornalo")
lftp_mirror=(lftp -u "$user,$password" -p "$port"
  -e "set ftp:ssl-allow no; set cmd:fail-exit yes; set net:max-retries 1"
  -e "mirror --only-newer /tree $work/out/lftp; quit" 127.0.0.1)

# Wall time of a command in seconds (3 decimals); its standard output goes to $work/last.out.
timed() {
  local start end
  start=$(date +%s.%N)
  "$@" >"$work/last.out" 2>"$work/last.err" || {
    echo "run-mirror: $* failed:" >&2
    cat "$work/last.err" >&2
    exit 1
  }
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l | xargs printf '%.3f'
}
check() {
  local got
  got="$(cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum)"
  [ "$got" = "$(cat "$work/sums")" ] || { echo "run-mirror: $1 differs from the source" >&2; exit 1; }
}
downloads() { grep -c '^download ' "$work/last.out" || true; }

echo "First copies (not timed)..."
first_v=$(timed "${vornalo[@]}")
[ "$(downloads)" = "$((folders * files))" ] || { echo "run-mirror: the first mirror carried $(downloads) files" >&2; exit 1; }
check "$work/out/vornalo"
first_l=$(timed "${lftp_mirror[@]}")
check "$work/out/lftp"
echo "first mirror: vornalo $first_v s, lftp $first_l s"

declare -a v l
for i in $(seq "$runs"); do
  l+=("$(timed "${lftp_mirror[@]}")")
  v+=("$(timed "${vornalo[@]}")")
  [ "$(downloads)" = 0 ] || { echo "run-mirror: an unchanged tree carried $(downloads) files" >&2; exit 1; }
  echo "run $i: nothing changed: vornalo ${v[-1]} s, lftp ${l[-1]} s"
done

# Ten files change (new bytes, another size); only they may travel.
changed=()
for n in $(seq 0 9); do
  f="$work/root/tree/folder$(printf '%02d' $((n * 2 % folders)))/file$(printf '%03d' $((n * 7 % files))).dat"
  head -c 5000 /dev/urandom >"$f"
  changed+=("/tree/${f#"$work/root/tree/"}")
done
(cd "$work/root/tree" && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$work/sums"
after=$(timed "${vornalo[@]}")
got="$(grep '^download ' "$work/last.out" | sed 's/^download //' | sort)"
want="$(printf '%s\n' "${changed[@]}" | sort)"
[ "$got" = "$want" ] || { echo "run-mirror: after changing 10 files the mirror carried:" >&2; echo "$got" >&2; exit 1; }
[ "$(grep -c '^ok ' "$work/last.out")" = 10 ] || { echo "run-mirror: not 10 transfers succeeded" >&2; exit 1; }
check "$work/out/vornalo"
echo "10 files changed: vornalo carried exactly those 10 in $after s"

mv=$(median "${v[@]}"); ml=$(median "${l[@]}")
echo
echo "Median of $runs runs, $folders folders x $files files of 4 KiB, nothing changed, vsftpd on 127.0.0.1, tmpfs; load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '| %-22s | %-12s | %-8s | %-6s |\n' case vornalo-ftp lftp ratio
printf '| %-22s | %-12s | %-8s | %-6s |\n' "nothing changed" "$mv s" "$ml s" "$(ratio "$mv" "$ml")"
