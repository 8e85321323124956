#!/usr/bin/env bash
# run.sh <build root> [rows]: the list window's load next to mdb-export and
# its floor. Builds a list of <rows> rows (20,000 unless given) from the
# sample list's rows, times mdb-export of its table (best of three) and the
# floor (floor_bench: the driver's part of the load, best of three), then
# opens the list window on it inside the host (load_bench) and prints all
# three, with the ratios. Each program runs as make csv runs the host: in a
# session on one CPU beside its wineserver (tools/wine/session.sh,
# PROJECT_CPU); PROJECT_CPU set empty measures them as a desktop runs them.
set -euo pipefail
root=$(cd "$1" && pwd); rows=${2:-20000}
here=$(cd "$(dirname "$0")" && pwd); src=$(cd "$here/../../.." && pwd)
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

# A Trekora folder holds both files; the change watch reads both times.
"$here/../list.sh" "$root" "$rows" "$work"

best=
for _ in 1 2 3; do
  start=$(date +%s%N)
  mdb-export "$work/~result.mdb" result > /dev/null
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done

folder="Z:${work//\//\\}"
export PROJECT_CPU=${PROJECT_CPU-one}
floor=$("$src/tools/wine/session.sh" "$root" "$root/win/wine-run" "$root/win/bin/floor_bench.exe" \
          "$folder\\~result.mdb" "$rows" | tr -d '\r')
[[ "$floor" =~ ^[0-9.]+$ ]] || { echo "the floor program failed" >&2; exit 1; }

"$src/tools/wine/session.sh" "$root" "$root/win/wine-run" "$root/win/bin/load_bench.exe" \
  "$folder" "$rows" "$best" "$floor"

# CHIRP, the peer program (tools/bench/packages.txt), opening the channels
# that Create made, as the host saves them.
if [ -f "$work/created-channels.csv" ] && /usr/bin/python3 -c "import chirp" 2>/dev/null; then
  read -r ms channels < <(/usr/bin/python3 "$here/../chirp_load.py" "$work/created-channels.csv")
  printf '%-60s %9s ms\n' "CHIRP: open the created channels' CSV, best of 3" "$ms"
  echo "CHIRP read $channels channels"
fi
