#!/usr/bin/env bash
# Called by bench/run-sftp-tree with the source root, the build folder and the run count.
set -euo pipefail
root="$1"
build="$2"
runs="$3"
bench_name=run-sftp-tree
folders="${VORNALO_BENCH_FOLDERS:-20}"
files="${VORNALO_BENCH_FILES:-100}"
cipher="${VORNALO_BENCH_CIPHER:-aes128-gcm@openssh.com}"

if [ "$(id -u)" != 0 ]; then
  echo "run-sftp-tree: sshd needs root" >&2
  exit 1
fi
for tool in /usr/sbin/sshd /usr/lib/openssh/sftp-server ssh ssh-keygen lftp bc; do
  command -v "$tool" >/dev/null || [ -x "$tool" ] || { echo "run-sftp-tree: $tool is missing" >&2; exit 1; }
done
cli="$build/src/cli/vornalo-ftp"
[ -x "$cli" ] || { echo "run-sftp-tree: build $cli first" >&2; exit 1; }

work="$(mktemp -d /dev/shm/vornalo-sftp-tree.XXXXXX)"
cleanup() {
  bench_sshd_stop
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../lib/bench-timing.sh
. "$root/bench/lib/bench-timing.sh"
# shellcheck source=../lib/bench-sshd.sh
. "$root/bench/lib/bench-sshd.sh"
bench_sshd_start "$cipher"
bench_make_tree "$folders" "$files"

# vornalo-ftp finds the key, known_hosts and config in ~/.ssh, as a user's would be.
home="$work/home"
mkdir -p "$home"
ln -s "$work/ssh" "$home/.ssh"
url="sftp://$user@127.0.0.1:$port/"
vornalo() { HOME="$home" XDG_CONFIG_HOME="$home/.config" "$cli" --quiet "$@"; }
# lftp runs OpenSSH's client with the same folder; the empty password keeps it from asking.
# (lftp runs only its last -e, so the settings go with each command.)
lftp_set="set sftp:connect-program 'ssh -a -x -F $work/ssh/config'; set cmd:fail-exit yes; set net:max-retries 1"
lftp_base=(lftp -u "$user,")

fresh() { rm -rf "$work/out"; mkdir -p "$work/out"; }

declare -a v1 l1 v3 l3
for i in $(seq "$runs"); do
  fresh
  l1+=("$(timed "${lftp_base[@]}" -e "$lftp_set; mirror $work/root/tree $work/out/tree; quit" "sftp://127.0.0.1:$port")")
  check_tree "$work/out/tree"
  fresh
  v1+=("$(timed vornalo "$url" get "$work/root/tree" "$work/out")")
  check_tree "$work/out/tree"
  fresh
  l3+=("$(timed "${lftp_base[@]}" -e "$lftp_set; mirror --parallel=3 $work/root/tree $work/out/tree; quit" "sftp://127.0.0.1:$port")")
  check_tree "$work/out/tree"
  fresh
  v3+=("$(timed vornalo --parallel 3 "$url" get "$work/root/tree" "$work/out")")
  check_tree "$work/out/tree"
  echo "run $i: one connection vornalo ${v1[-1]} s, lftp ${l1[-1]} s; three vornalo ${v3[-1]} s, lftp ${l3[-1]} s"
done

mv1=$(median "${v1[@]}"); ml1=$(median "${l1[@]}")
mv3=$(median "${v3[@]}"); ml3=$(median "${l3[@]}")
echo
echo "Median of $runs runs, $folders folders x $files files of 4 KiB, sshd on 127.0.0.1 ($cipher), tmpfs; load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '| %-16s | %-12s | %-8s | %-6s |\n' connections vornalo-ftp lftp ratio
printf '| %-16s | %-12s | %-8s | %-6s |\n' "1" "$mv1 s" "$ml1 s" "$(ratio "$mv1" "$ml1")"
printf '| %-16s | %-12s | %-8s | %-6s |\n' "3 (--parallel 3)" "$mv3 s" "$ml3 s" "$(ratio "$mv3" "$ml3")"
