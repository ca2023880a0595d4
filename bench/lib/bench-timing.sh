# Shared by the benchmark scripts. Source it after setting bench_name (the name errors start
# with) and work (a folder for the last command's errors).

# Wall time of a command in seconds (3 decimals); a failing command stops the benchmark.
timed() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>"$work/last.err" || {
    echo "$bench_name: $* failed:" >&2
    cat "$work/last.err" >&2
    exit 1
  }
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l | xargs printf '%.3f'
}

# The file arrived with the bytes of the source (whose SHA-256 is in $sum); it is removed.
check_file() {
  local got
  got="$(sha256sum <"$1" | cut -d' ' -f1)"
  [ "$got" = "$sum" ] || { echo "$bench_name: $1 differs from the source" >&2; exit 1; }
  rm -f "$1"
}

# Every file of the tree arrived, with the same bytes, and nothing else ($work/sums).
check_tree() {
  local got
  got="$(cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum)"
  [ "$got" = "$(cat "$work/sums")" ] || { echo "$bench_name: $1 differs from the source" >&2; exit 1; }
}

# bench_make_tree FOLDERS FILES: $work/root/tree with FOLDERS folders of FILES files of 4 KiB
# of random bytes each, and their sums in $work/sums for checking what arrives.
bench_make_tree() {
  echo "Creating $1 folders x $2 files of 4 KiB in tmpfs..."
  python3 - "$work/root/tree" "$1" "$2" <<'PY'
import os, sys
top, folders, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for d in range(folders):
    path = os.path.join(top, "folder%02d" % d)
    os.makedirs(path)
    for f in range(files):
        with open(os.path.join(path, "file%03d.dat" % f), "wb") as out:
            out.write(os.urandom(4096))
PY
  (cd "$work/root/tree" && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$work/sums"
}

# The middle of the figures given; one figure divided by another, two decimals.
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ratio() { echo "$1 / $2" | bc -l | xargs printf '%.2f'; }
