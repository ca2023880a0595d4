#!/usr/bin/env bash
# Called by bench/run-carrier-queue with the source root, the build folder and the run count.
set -euo pipefail
root="$1"
build="$2"
runs="$3"
bench_name=run-carrier-queue
# shellcheck source=../lib/bench-timing.sh
. "$root/bench/lib/bench-timing.sh"
folders="${VORNALO_BENCH_FOLDERS:-20}"
files="${VORNALO_BENCH_FILES:-100}"
carriers="${VORNALO_BENCH_CARRIERS:-2 3}"

if [ "$(id -u)" != 0 ]; then
  echo "run-carrier-queue: vsftpd needs root" >&2
  exit 1
fi
command -v /usr/sbin/vsftpd >/dev/null || { echo "run-carrier-queue: vsftpd is missing" >&2; exit 1; }
command -v lftp >/dev/null || { echo "run-carrier-queue: lftp is missing" >&2; exit 1; }

# shellcheck source=../lib/bench-vsftpd.sh
. "$root/bench/lib/bench-vsftpd.sh"
bench_setup run-carrier-queue 44100 46000
cmake --build "$build" -j2 --target bench_carrier_run >/dev/null
window="$(find "$build" -name bench_carrier_run -type f -perm -u+x | head -n1)"
[ -x "$window" ] || { echo "run-carrier-queue: bench_carrier_run not built" >&2; exit 1; }
mkdir -p "$work/out"

bench_make_tree "$folders" "$files"
export VORNALO_PASSWORD="$password"
url="ftp://$user@127.0.0.1:$port/"

fresh() { rm -rf "$work/out"; mkdir -p "$work/out"; }

declare -A cli_med win_med cpu_med lftp_med
for n in $carriers; do
  declare -a c=() w=() u=() l=()
  for i in $(seq "$runs"); do
    fresh
    l+=("$(timed lftp -u "$user,$password" -p "$port" \
      -e "set ftp:ssl-allow no; mirror --parallel=$n /tree $work/out/tree; quit" 127.0.0.1)")
    check_tree "$work/out/tree"
    fresh
    c+=("$(timed "$cli" --quiet --parallel "$n" "$url" get /tree "$work/out")")
    check_tree "$work/out/tree"
    fresh
    line="$("$window" "$port" "$user" "$password" /tree "$work/out" "$n")"
    check_tree "$work/out/tree"
    w+=("$(echo "$line" | awk '{print $2}')")
    u+=("$(echo "$line" | awk '{print $5}')")
    echo "$n carriers, run $i: lftp ${l[-1]} s; vornalo-ftp ${c[-1]} s; window: $line"
  done
  lftp_med[$n]=$(median "${l[@]}")
  cli_med[$n]=$(median "${c[@]}")
  win_med[$n]=$(median "${w[@]}")
  cpu_med[$n]=$(median "${u[@]}")
done

echo
echo "Median of $runs runs, $folders folders x $files files of 4 KiB, vsftpd on 127.0.0.1, tmpfs:"
printf '| %-8s | %-14s | %-18s | %-14s | %-6s | %-12s | %-8s |\n' carriers "lftp mirror" "vornalo-ftp --parallel" "carrier window" ratio "UI thread CPU" "of wall"
for n in $carriers; do
  printf '| %-8s | %-14s | %-18s | %-14s | %-6s | %-12s | %-8s |\n' "$n" "${lftp_med[$n]} s" "${cli_med[$n]} s" "${win_med[$n]} s" \
    "$(ratio "${win_med[$n]}" "${cli_med[$n]}")" "${cpu_med[$n]} s" \
    "$(echo "100 * ${cpu_med[$n]} / ${win_med[$n]}" | bc -l | xargs printf '%.0f %%')"
done
