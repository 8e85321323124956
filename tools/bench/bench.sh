#!/usr/bin/env bash
# bench.sh <build root> [rows...]: the list window's benchmark
# (tools/bench/load/run.sh: the load and the steps after it, inside the host,
# next to mdb-export of the same table), and make csv and the host's /export
# of the same list, on lists of 2,000, 20,000 and 100,000 rows unless other
# sizes are given, printed side by side: each step's time, its ratios to that
# list's mdb-export and to the floor (the driver's part of the load, done by
# a bare ODBC client), and what is measured in bytes.
set -uo pipefail
root=$1; shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(2000 20000 100000)
here=$(cd "$(dirname "$0")" && pwd); src=$(cd "$here/../.." && pwd)
"$here/../setup/install-packages.sh" "$here/packages.txt"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
reference='mdb-export of the table'
floor='floor: ODBC connect, count, fetch of every row, best of 3'

# best_ms <command...>: the best of three runs of the command, in ms.
best_ms() {
  local best= ms start
  for _ in 1 2 3; do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || return 1
    ms=$(( ($(date +%s%N) - start) / 1000000 ))
    [ -n "$best" ] && [ "$ms" -ge "$best" ] || best=$ms
  done
  echo "$best"
}
export -f best_ms
windows_path() { echo "Z:${1//\//\\}"; }

# make csv as a user runs it (its own Xvfb and prefix each time), and the
# host's /export in one session as make csv has it (its wineserver running
# after the first).
export_steps() {
  local rows=$1 list="$work/list-$rows" ms
  "$here/list.sh" "$root" "$rows" "$list"
  ms=$(best_ms make -s -C "$src" csv BUILD="$root" TREKORA="$list" MODEL=MX-8 OUT="$work/make-csv.csv") || return 1
  printf '%-60s %9s ms\n' "make csv of the list (MX-8), the whole command, best of 3" "$ms"
  ms=$(PROJECT_DISPLAY=own PROJECT_CPU=one "$src/tools/wine/session.sh" "$root" bash -c 'best_ms "$@"' best_ms \
         "$root/win/wine-run" "$root/win/bin/VornHost.exe" /export "$(windows_path "$list")" MX-8 \
         "$(windows_path "$work/export.csv")") || return 1
  printf '%-60s %9s ms\n' "host /export of the list (MX-8) in a session, best of 3" "$ms"
}

status=0
for rows in "${sizes[@]}"; do
  echo "== $rows rows" >&2
  if ! { "$here/load/run.sh" "$root" "$rows" && export_steps "$rows"; } >"$work/$rows.txt" 2>"$work/$rows.err"; then
    echo "the benchmark on $rows rows failed:" >&2
    cat "$work/$rows.err" >&2
    status=1
  fi
done

# Lines "<step>  <value> ms" and "<step>  <value> bytes", in the order of the
# first run; a step that a run did not reach shows as "-".
awk -v reference="$reference" -v floor="$floor" -v sizes="${sizes[*]}" '
function cell(v) { return v == "" ? "-" : v }
function ratio(v, ref) { return v == "" || ref == "" || ref + 0 == 0 ? "-" : sprintf("%.2f", v / ref) }
BEGIN { n = split(sizes, size, " ") }
{
  sub(/\r$/, "")
  file = FILENAME; sub(/.*\//, "", file); sub(/\.txt$/, "", file)
  if (match($0, /[ ]+[0-9.]+ (ms|bytes)$/)) {
    name = substr($0, 1, RSTART - 1); rest = substr($0, RSTART); split(rest, part, " ")
    if (!(name in seen)) { seen[name] = 1; order[++steps] = name; unit[name] = part[2] }
    value[name, file] = part[1]
  }
}
END {
  printf "%-60s", "step"
  for (i = 1; i <= n; i++) printf " | %30s", size[i] " rows"
  printf "\n%-60s", ""
  for (i = 1; i <= n; i++) printf " | %10s %11s %7s", "ms", "/ mdb-export", "/ floor"
  printf "\n"
  for (s = 1; s <= steps; s++) {
    name = order[s]; printf "%-60s", substr(name, 1, 60)
    for (i = 1; i <= n; i++) {
      v = value[name, size[i]]
      if (unit[name] == "bytes") printf " | %10s %11s %7s", cell(v), "bytes", ""
      else printf " | %10s %11s %7s", cell(v), ratio(v, value[reference, size[i]]), ratio(v, value[floor, size[i]])
    }
    printf "\n"
  }
}' $(for rows in "${sizes[@]}"; do echo "$work/$rows.txt"; done)
for rows in "${sizes[@]}"; do
  tr -d '\r' <"$work/$rows.txt" | grep -v -E -e '[0-9.]+ (ms|bytes)$' -e '  ratio to ' | sed "s/^/$rows rows: /"
done
exit $status
