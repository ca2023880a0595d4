#!/usr/bin/env bash
# Called by bench/run-sftp with the source root, the build folder and the run count.
set -euo pipefail
root="$1"
build="$2"
runs="$3"
bench_name=run-sftp
# shellcheck source=../lib/bench-timing.sh
. "$root/bench/lib/bench-timing.sh"
size_mib="${VORNALO_BENCH_MIB:-1024}"
directions="${VORNALO_BENCH_DIRECTIONS:-down up}"
cipher="${VORNALO_BENCH_CIPHER:-aes128-gcm@openssh.com}"
delay_ms="${VORNALO_BENCH_DELAY_MS:-0}"

if [ "$(id -u)" != 0 ]; then
  echo "run-sftp: sshd needs root" >&2
  exit 1
fi
for tool in /usr/sbin/sshd /usr/lib/openssh/sftp-server sftp ssh-keygen bc; do
  command -v "$tool" >/dev/null || [ -x "$tool" ] || { echo "run-sftp: $tool is missing" >&2; exit 1; }
done
tool="$build/bench/sftp/bench_sftp_transfer"
[ -x "$tool" ] || { echo "run-sftp: build $tool first" >&2; exit 1; }

work="$(mktemp -d /dev/shm/vornalo-sftp-bench.XXXXXX)"
sshd_pid=""
proxy_pid=""
cleanup() {
  [ -n "$proxy_pid" ] && kill "$proxy_pid" 2>/dev/null || true
  [ -n "$sshd_pid" ] && kill "$sshd_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../lib/bench-sshd.sh
. "$root/bench/lib/bench-sshd.sh"
bench_sshd_start "$cipher"
mkdir -p "$work/local"
# With a delay, both clients go through the same proxy, which holds every byte for that long
# in each direction.
if [ "$delay_ms" != 0 ]; then
  sshd_port="$port"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  python3 "$root/bench/sftp/delay-proxy.py" "$port" "$sshd_port" "$delay_ms" >"$work/proxy.log" 2>&1 &
  proxy_pid=$!
  for _ in $(seq 100); do
    grep -q ready "$work/proxy.log" 2>/dev/null && break
    sleep 0.05
  done
  echo "[127.0.0.1]:$port $(cut -d' ' -f1-2 "$work/host_key.pub")" >>"$work/ssh/known_hosts"
fi
# Both clients use the same folder, key and cipher.
printf 'Host 127.0.0.1\n  Ciphers %s\n' "$cipher" >"$work/ssh/config"
user="$(id -un)"
sftp_base=(sftp -q -F "$work/ssh/config" -i "$work/ssh/id_ed25519"
  -o "UserKnownHostsFile=$work/ssh/known_hosts" -o BatchMode=yes -P "$port")

echo "Creating a $size_mib MiB file in tmpfs..."
head -c "$((size_mib * 1024 * 1024))" /dev/urandom >"$work/root/big.bin"
cp "$work/root/big.bin" "$work/local/up.bin"
sum="$(sha256sum <"$work/root/big.bin" | cut -d' ' -f1)"

wants() { [[ " $directions " == *" $1 "* ]]; }

declare -a v_down o_down v_up o_up
for i in $(seq "$runs"); do
  line="run $i:"
  if wants down; then
    echo "get $work/root/big.bin $work/local/openssh.bin" >"$work/batch"
    o_down+=("$(timed "${sftp_base[@]}" -b "$work/batch" "$user@127.0.0.1")")
    check_file "$work/local/openssh.bin"
    v_down+=("$(timed "$tool" 127.0.0.1 "$port" "$user" "$work/ssh" get "$work/root/big.bin" \
      "$work/local/vornalo.bin")")
    check_file "$work/local/vornalo.bin"
    line+=" download vornalo ${v_down[-1]} s, sftp ${o_down[-1]} s;"
  fi
  if wants up; then
    echo "put $work/local/up.bin $work/root/up-openssh.bin" >"$work/batch"
    o_up+=("$(timed "${sftp_base[@]}" -b "$work/batch" "$user@127.0.0.1")")
    check_file "$work/root/up-openssh.bin"
    v_up+=("$(timed "$tool" 127.0.0.1 "$port" "$user" "$work/ssh" put "$work/root/up-vornalo.bin" \
      "$work/local/up.bin")")
    check_file "$work/root/up-vornalo.bin"
    line+=" upload vornalo ${v_up[-1]} s, sftp ${o_up[-1]} s"
  fi
  echo "$line"
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo
echo "Median of $runs runs, $size_mib MiB, sshd on 127.0.0.1 ($cipher), ${delay_ms} ms each way, tmpfs; load: $(cut -d' ' -f1-3 /proc/loadavg)"
if wants down; then
  echo "download: vornalo $(median "${v_down[@]}") s, sftp -b $(median "${o_down[@]}") s"
fi
if wants up; then
  echo "upload:   vornalo $(median "${v_up[@]}") s, sftp -b $(median "${o_up[@]}") s"
fi
