# Shared by the SFTP benchmarks: OpenSSH's sshd on a free port of 127.0.0.1, its root in
# $work/root, one key for the user running the benchmark, a folder laid out like ~/.ssh in
# $work/ssh (key, known_hosts, a config naming the cipher) that both clients use.
# Source it after bench-timing.sh with $work set; bench_sshd_start CIPHER sets $port, $user
# and sftp_base (OpenSSH's sftp with that folder).

bench_sshd_start() {
  local cipher="$1"
  mkdir -p "$work/root" "$work/ssh" /run/sshd
  chmod 700 "$work/ssh"
  ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
  ssh-keygen -q -t ed25519 -N '' -f "$work/ssh/id_ed25519"
  cp "$work/ssh/id_ed25519.pub" "$work/authorized_keys"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  cat >"$work/sshd_config" <<CONF
Port $port
ListenAddress 127.0.0.1
HostKey $work/host_key
PidFile none
StrictModes no
PermitRootLogin yes
AuthorizedKeysFile $work/authorized_keys
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
MaxStartups 30
MaxSessions 30
Ciphers $cipher
Subsystem sftp /usr/lib/openssh/sftp-server -d $work/root
CONF
  /usr/sbin/sshd -D -e -f "$work/sshd_config" 2>"$work/sshd.log" &
  sshd_pid=$!
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.05
  done
  echo "[127.0.0.1]:$port $(cut -d' ' -f1-2 "$work/host_key.pub")" >"$work/ssh/known_hosts"
  printf 'Host 127.0.0.1\n  Ciphers %s\n  UserKnownHostsFile %s\n  IdentityFile %s\n' \
    "$cipher" "$work/ssh/known_hosts" "$work/ssh/id_ed25519" >"$work/ssh/config"
  user="$(id -un)"
  sftp_base=(sftp -q -F "$work/ssh/config" -i "$work/ssh/id_ed25519"
    -o "UserKnownHostsFile=$work/ssh/known_hosts" -o BatchMode=yes -P "$port")
}

bench_sshd_stop() {
  [ -n "${sshd_pid:-}" ] && kill "$sshd_pid" 2>/dev/null || true
}
