#!/usr/bin/env bash
# csv_export_test.sh <source-tree> <build-root> <jetwrite>: make csv, as a
# user runs it, on lists written with jetwrite: a table of cases, each the
# exit code and the lines it must print; runs side by side and a run killed
# mid-export, each in its own Wine prefix; then every file written is checked
# against what Create stores in the list window for the same choices
# (export_matches_create), and the project's prefix against what it held
# before. Runs inside the tests' session.
set -uo pipefail
src=$1; root=$2; jetwrite=$3
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
run="$root/win/wine-run"
base=$(env -u PROJECT_WINEPREFIX "$run" --exec printenv WINEPREFIX)
failures=0

mkdir -p "$work/list" "$work/hf" "$work/odd" "$work/empty" "$work/damaged" "$work/out"
"$jetwrite" "$src/samples/result.schema" "$src/tests/export/list.csv" "$work/list/~result.mdb" || exit 1
# Only 10 m repeaters, which the handheld does not take.
grep -e '^Sequence,' -e '^[0-9]*,10M,' "$src/tests/export/list.csv" >"$work/hf.csv"
"$jetwrite" "$src/samples/result.schema" "$work/hf.csv" "$work/hf/~result.mdb" || exit 1
# A 2 m repeater at 5000 MHz, a frequency the list window cannot convert.
sed 's/^3,2M,\(.*\),147\.065,/3,2M,\1,5000.000,/' "$src/tests/export/list.csv" >"$work/odd.csv"
grep -q ',5000.000,' "$work/odd.csv" || { echo "the odd row was not made"; exit 1; }
"$jetwrite" "$src/samples/result.schema" "$work/odd.csv" "$work/odd/~result.mdb" || exit 1
# The first pages of a list: the table's definition is there, its rows not.
head -c 12288 "$work/list/~result.mdb" >"$work/damaged/~result.mdb"
echo "an old file" >"$work/out/old.csv"
chmod a-w "$work/out/old.csv"
# 500 times the list, long enough to be killed between its first line and its end.
{ head -n 1 "$src/tests/export/list.csv"
  for _ in $(seq 500); do tail -n +2 "$src/tests/export/list.csv"; done; } >"$work/big.csv"
mkdir -p "$work/big"
"$jetwrite" "$src/samples/result.schema" "$work/big.csv" "$work/big/~result.mdb" || exit 1

# What a run must leave in the project's prefix as it found it, as its
# registry file holds it: Trekora's folder setting, the list window's saved
# choices, Wine's X11 settings (a host on the user's desktop stays managed).
kept_keys=('Software\\VB and VBA Program Settings\\Trekora\\Install'
           'Software\\Vorn\\Settings\\TrekoraConverter'
           'Software\\Wine\\X11 Driver')
kept_settings() {
  local key
  for key in "${kept_keys[@]}"; do
    KEY="[$key]" awk 'index($0, ENVIRON["KEY"]) == 1 { on = 1 } on && /^$/ { exit } on' "$base/user.reg"
  done
}
kept_before=$(kept_settings)

cases_file="$work/cases.txt"
: >"$cases_file"

# run_csv <log> <make arguments...>: make csv, its output in <log> and the
# export's exit code in <log>.status.
run_csv() {
  local log=$1 status; shift
  make -s -C "$src" csv BUILD="$root" "$@" >"$log" 2>&1; status=$?
  # make ends with 2 whatever failed; its last line names the export's code.
  [ $status = 0 ] || status=$(grep -o 'Error [0-9]*$' "$log" | tail -1 | cut -d' ' -f2)
  echo "$status" >"$log.status"
}

# expect <what> <log> <expected exit> <expected lines, ;-separated>
expect() {
  local what=$1 out status want=$3 lines=$4
  out=$(cat "$2"); status=$(cat "$2.status")
  local ok=1
  [ "$status" = "$want" ] || ok=0
  local line
  IFS=';' read -r -a expected <<<"$lines"
  for line in "${expected[@]}"; do
    [ -z "$line" ] || grep -qF -- "$line" <<<"$out" || ok=0
  done
  if [ $ok = 1 ]; then
    echo "ok: $what"
  else
    echo "FAILED: $what (exit $status, expected $want)"; echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}

# check <what> <expected exit> <expected lines, ;-separated> <make arguments...>
check() {
  run_csv "$work/log" "${@:4}"
  expect "$1" "$work/log" "$2" "$3"
}

# The Windows name of an absolute Linux path, through drive Z: (the whole
# file system in every Wine prefix). No Wine program is started for it: one
# that failed to start once printed its message, and that was taken for a path.
windows_path() { echo "Z:${1//\//\\}"; }

# compare <file> <model> <bands or *> <name> <comment> [<list>]: for export_matches_create.
compare() {
  local list=${6:-$work/list/~result.mdb}
  echo "$(windows_path "$list")|$2|$3|$4|$5|$(windows_path "$1")" >>"$cases_file"
}

handheld='Handheld HT-2 (2 m/70 cm)'
mobile='Mobile MX-8 (HF to UHF)'
triband='Tri-band Mobile TM-3 (2 m/1.25 m/70 cm)'
list="TREKORA=$work/list"
# A run's prefix starts from the project's, which may hold a user's saved
# choices; the comparison's list window has none. The compared exports name
# both sources, so that they do not depend on them.
callsign=(NAME=Callsign "COMMENT=Repeater Notes")

check "handheld: the capacity refuses rows, and they are counted" 0 \
  "rows in the list: 41;rows kept by the band choice: 41;memories stored: 10;rows refused for frequency: 23;rows refused for capacity: 8;file written:" \
  "$list" MODEL=handheld "${callsign[@]}" OUT="$work/out/handheld.csv"
compare "$work/out/handheld.csv" "$handheld" '*' Callsign 'Repeater Notes'
check "mobile by a short part of its name" 0 "memories stored: 25;rows refused for frequency: 16;rows refused for capacity: 0" \
  "$list" MODEL=MX-8 "${callsign[@]}" OUT="$work/out/mobile.csv"
compare "$work/out/mobile.csv" "$mobile" '*' Callsign 'Repeater Notes'
# A row whose band holds the list separator ("2M,70CM") belongs to each of
# its bands: kept with either, left out with neither.
check "tri-band with a band choice and both sources" 0 "rows kept by the band choice: 13;memories stored: 13" \
  "$list" MODEL=TM-3 BANDS=2M,70CM NAME=City COMMENT=Sponsor OUT="$work/out/triband.csv"
compare "$work/out/triband.csv" "$triband" '2M,70CM' City Sponsor
check "a model by its whole name, one band, the name from the notes" 0 "rows kept by the band choice: 6;memories stored: 6" \
  "$list" "MODEL=$mobile" BANDS=6M "NAME=Repeater Notes" COMMENT=State OUT="$work/out/six.csv"
compare "$work/out/six.csv" "$mobile" 6M 'Repeater Notes' State
check "a row the list window cannot convert is told and left out" 0 \
  "answered the box;rows kept that the list window could not convert: 1;memories stored: 24;rows refused for capacity: 0" \
  TREKORA="$work/odd" MODEL=MX-8 "${callsign[@]}" OUT="$work/out/odd.csv"
compare "$work/out/odd.csv" "$mobile" '*' Callsign 'Repeater Notes' "$work/odd/~result.mdb"
check "no model lists the models" 2 "$handheld;$mobile;$triband" "$list" OUT="$work/out/none.csv"
check "an unknown model lists the models" 3 "names no model;$handheld" "$list" MODEL=FT-991 OUT="$work/out/none.csv"
check "an ambiguous model lists the models" 3 "fits several models;$triband" "$list" MODEL=mobile OUT="$work/out/none.csv"
check "an unknown band" 6 'no band "4M"' "$list" MODEL=MX-8 BANDS=2M,4M OUT="$work/out/none.csv"
check "an unknown source column" 10 'no column "Frequency"' "$list" MODEL=MX-8 NAME=Frequency OUT="$work/out/none.csv"
check "nothing left to store" 7 "memories stored: 0;rows refused for frequency: 6;stores none" \
  TREKORA="$work/hf" MODEL=handheld OUT="$work/out/none.csv"
check "a folder that does not exist for the file" 8 "cannot be written" "$list" MODEL=MX-8 OUT="$work/nowhere/new.csv"
check "no list in the folder" 4 "there is no Trekora list in" TREKORA="$work/empty" MODEL=MX-8 OUT="$work/out/none.csv"
check "a damaged list gives the driver's message" 5 "the list cannot be read: Database error:" \
  TREKORA="$work/damaged" MODEL=MX-8 OUT="$work/out/none.csv"
check "a file that cannot be written keeps the old one" 8 "cannot be written" "$list" MODEL=MX-8 OUT="$work/out/old.csv"
# With a display of the user's, nothing comes up on it while make csv runs.
fifo="$work/display"; mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
user_xvfb=$!
read -r -t 20 user_display <"$fifo"
windows_seen="$work/windows-seen"
: >"$windows_seen"
( while kill -0 $user_xvfb 2>/dev/null; do
    xwininfo -display ":$user_display" -root -children 2>/dev/null | grep -E '^ +0x' >>"$windows_seen"
    sleep 0.1
  done ) &
watcher=$!
DISPLAY=":$user_display" check "on a user's display: the run's own" 0 "file written:" "$list" MODEL=MX-8 OUT="$work/out/shown.csv"
kill $user_xvfb; wait $user_xvfb 2>/dev/null; wait $watcher 2>/dev/null
if [ -s "$windows_seen" ]; then
  echo "FAILED: windows came up on the user's display:"; sort -u "$windows_seen" | head -5
  failures=$((failures + 1))
fi

# Runs side by side, each in its prefix of its own: three on different lists
# and models, each file compared with Create like the ones above; then two
# into the same file, which ends up as one of them wrote it alone.
run_csv "$work/p1" "$list" MODEL=handheld "${callsign[@]}" OUT="$work/out/p-handheld.csv" &
run_csv "$work/p2" TREKORA="$work/hf" MODEL=MX-8 "${callsign[@]}" OUT="$work/out/p-hf.csv" &
run_csv "$work/p3" TREKORA="$work/big" MODEL=TM-3 BANDS=2M,70CM NAME=City COMMENT=Sponsor OUT="$work/out/p-big.csv" &
wait
expect "three at once: the handheld's list" "$work/p1" 0 "rows in the list: 41;memories stored: 10;file written:"
compare "$work/out/p-handheld.csv" "$handheld" '*' Callsign 'Repeater Notes'
expect "three at once: the 10 m list" "$work/p2" 0 "rows in the list: 6;memories stored: 6;file written:"
compare "$work/out/p-hf.csv" "$mobile" '*' Callsign 'Repeater Notes' "$work/hf/~result.mdb"
expect "three at once: the long list" "$work/p3" 0 "rows in the list: 20500;rows kept by the band choice: 6500;file written:"
compare "$work/out/p-big.csv" "$triband" '2M,70CM' City Sponsor "$work/big/~result.mdb"
run_csv "$work/s1" "$list" MODEL=handheld "${callsign[@]}" OUT="$work/out/same.csv" &
run_csv "$work/s2" "$list" MODEL=MX-8 "${callsign[@]}" OUT="$work/out/same.csv" &
wait
expect "two into one file: the handheld" "$work/s1" 0 "memories stored: 10;file written:"
expect "two into one file: the mobile" "$work/s2" 0 "memories stored: 25;file written:"
if ! cmp -s "$work/out/same.csv" "$work/out/handheld.csv" && ! cmp -s "$work/out/same.csv" "$work/out/mobile.csv"; then
  echo "FAILED: two into one file: it is neither run's file"; failures=$((failures + 1))
fi

# A run killed with KILL once the host has opened the list, as a whole or
# only its session (the host and the Xvfb live on): its prefix is left
# behind, and the next session removes it with every program of it and the
# Xvfb. Killed as a whole, it writes no file. (A host killed while it writes
# cannot remove its temporary file: these runs write into a folder apart.)
running() { local state; state=$(ps -o stat= -p "$1") && [[ $state != Z* ]]; }
mkfifo "$work/killed-output"
mkdir "$work/killed"
for how in whole session; do
  runs_before=$(ls -d "$root"/runs/run.* 2>/dev/null)
  setsid make -s -C "$src" csv BUILD="$root" TREKORA="$work/big" MODEL=MX-8 NAME=City \
    OUT="$work/killed/$how.csv" >"$work/killed-output" 2>&1 &
  killed=$!
  left=
  while IFS= read -r line; do
    [[ $line == "Trekora list:"* ]] || continue
    left=$(comm -13 <(echo "$runs_before") <(ls -d "$root"/runs/run.* 2>/dev/null))
    read -r session _ xvfb _ <"$left/owner"
    case $how in
      whole) kill -KILL -- -$killed ;;
      session) kill -KILL $session ;;
    esac
    break
  done <"$work/killed-output"
  wait $killed 2>/dev/null; status=$?
  if [ -z "$left" ] || [ ! -d "$left" ] || [ $status = 0 ]; then
    echo "FAILED: killed ($how): the run (exit $status) left no prefix of its own: $(ls "$root/runs")"
    failures=$((failures + 1))
    continue
  fi
  PROJECT_DISPLAY=own "$src/tools/wine/session.sh" "$root" true
  programs=$(grep -lsxzF "WINEPREFIX=$left" /proc/[0-9]*/environ)
  if [ -e "$left" ] || [ -n "$programs" ] || running "$xvfb"; then
    echo "FAILED: killed ($how): the next session left the run's prefix ($(ls -d "$left" 2>/dev/null)), its Xvfb or its programs:"
    for program in $programs; do tr '\0' ' ' <"${program%environ}cmdline"; echo; done
    failures=$((failures + 1))
  else
    echo "ok: killed ($how): the next session removes what the run left"
  fi
done
if [ -e "$work/killed/whole.csv" ]; then
  echo "FAILED: the run killed as a whole wrote its file"; failures=$((failures + 1))
fi

if [ "$(cat "$work/out/old.csv")" != "an old file" ]; then
  echo "FAILED: the old file was changed"; failures=$((failures + 1))
fi
if [ -e "$work/out/none.csv" ] || ls "$work/out" | grep -q '\.tmp$'; then
  echo "FAILED: a failed export left a file: $(ls "$work/out")"; failures=$((failures + 1))
fi
if [ "$(kept_settings)" != "$kept_before" ]; then
  echo "FAILED: the runs changed the project's prefix:"
  diff <(echo "$kept_before") <(kept_settings) | sed 's/^/    /'
  failures=$((failures + 1))
fi

if ! EXPORT_CASES=$(windows_path "$cases_file") "$run" "$root/win/bin/export_matches_create.exe"; then
  failures=$((failures + 1))
fi
echo "$failures failed"
[ $failures = 0 ]
