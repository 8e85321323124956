#!/usr/bin/env bash
# list.sh <build root> <rows> <folder>: a Trekora folder of <rows> rows, the
# sample list's rows over and over: its ~result.mdb (written with jetwrite)
# and ~select.txt, as Trekora leaves both.
set -euo pipefail
root=$1; rows=$2; folder=$3
src=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$folder"
csv=$(mktemp); trap 'rm -f "$csv"' EXIT
{ head -n 1 "$src/samples/trekora-list.csv"
  tail -n +2 "$src/samples/trekora-list.csv" | grep -v -e "Radio Points of Interest" -e "Call Sign Information" \
    | awk -v n="$rows" '{ line[NR] = $0 } END { for (i = 0; i < n; i++) print line[i % NR + 1] }'
} > "$csv"
"$root/native/tools/jetwrite/jetwrite" "$src/samples/result.schema" "$csv" "$folder/~result.mdb"
cp "$src/samples/select.txt" "$folder/~select.txt"
