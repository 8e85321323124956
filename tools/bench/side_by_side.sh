#!/usr/bin/env bash
# side_by_side.sh <old clone> <new clone> [rows...]: the list window's
# benchmark (load/run.sh) of two clones of the project, each built in its own
# build/, run in turns (old, new, old, new) on lists of 2,000, 20,000 and
# 100,000 rows unless other sizes are given: both trees meet the same load of
# a shared machine. Prints one table of every step, a column for each size,
# tree and round. Its first row is the floor through each tree's own driver:
# the new clone's floor_bench in the old tree's session too, since an older
# tree may have no floor program.
set -uo pipefail
old=$(cd "$1" && pwd); new=$(cd "$2" && pwd); shift 2
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(2000 20000 100000)
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
rounds=2
floor="floor through the tree's own driver, best of 3"

for rows in "${sizes[@]}"; do
  echo "== $rows rows" >&2
  list="$work/list-$rows"
  "$new/tools/bench/list.sh" "$new/build" "$rows" "$list" >/dev/null
  for round in $(seq $rounds); do
    for tree in old new; do
      src=$([ $tree = old ] && echo "$old" || echo "$new")
      out="$work/$rows-$tree-$round.txt"
      ms=$("$src/tools/wine/session.sh" "$src/build" "$src/build/win/wine-run" "$new/build/win/bin/floor_bench.exe" \
             "Z:${list//\//\\}\\~result.mdb" "$rows" 2>/dev/null | tr -d '\r')
      printf '%-60s %9s ms\n' "$floor" "${ms:--}" >"$out"
      (cd "$src" && tools/bench/load/run.sh build "$rows") 2>"$out.err" | tr -d '\r' >>"$out" ||
        { echo "the $tree tree's benchmark on $rows rows failed:" >&2; cat "$out.err" >&2; }
    done
  done
done

# Lines "<step>  <value> ms|bytes", in the order of the first run.
columns=$(for rows in "${sizes[@]}"; do for round in $(seq $rounds); do
            for tree in old new; do echo "$rows-$tree-$round"; done; done; done)
awk -v columns="$columns" '
BEGIN { n = split(columns, column, "\n") }
{
  file = FILENAME; sub(/.*\//, "", file); sub(/\.txt$/, "", file)
  if (match($0, /[ ]+[0-9.]+ (ms|bytes)$/)) {
    name = substr($0, 1, RSTART - 1); split(substr($0, RSTART), part, " ")
    if (!(name in seen)) { seen[name] = 1; order[++steps] = name }
    value[name, file] = part[1]
  }
}
END {
  printf "%-50s", "step (ms, or bytes a row)"
  for (i = 1; i <= n; i++) printf " %14s", column[i]
  printf "\n"
  for (s = 1; s <= steps; s++) {
    printf "%-50s", substr(order[s], 1, 50)
    for (i = 1; i <= n; i++) printf " %14s", (order[s], column[i]) in value ? value[order[s], column[i]] : "-"
    printf "\n"
  }
}' $(for c in $columns; do echo "$work/$c.txt"; done)
