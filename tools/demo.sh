#!/usr/bin/env bash
# demo.sh <build-root>: the host opens the sample Trekora list, creates a
# radio document of every model from it (choosing the model and pressing
# Create, as a user would) and saves each as CSV, with a screenshot and a log,
# into <build-root>/demo.
set -euo pipefail
root=$1
run="$root/win/wine-run"
host="$root/win/bin/VornHost.exe"
list="$root/trekora"
out="$root/demo"
if [ ! -f "$host" ]; then
  echo "The host application is not built yet; nothing to show." >&2
  exit 1
fi
if [ ! -f "$list/~result.mdb" ]; then
  echo "The sample Trekora list $list/~result.mdb is not built yet." >&2
  exit 1
fi
winpath() { "$run" --exec winepath -w "$1" 2>/dev/null; }

# The plug-in finds the list through Trekora's installation folder.
"$run" reg add 'HKCU\Software\VB and VBA Program Settings\Trekora\Install' \
  /v AppPath /t REG_SZ /d "$(winpath "$list")" /f >/dev/null 2>&1
rm -rf "$out"
mkdir -p "$out"
status=0
"$run" "$host" /demo "$(winpath "$out")" || status=$?
[ -f "$out/demo.log" ] && cat "$out/demo.log"
for csv in "$out"/*.csv; do
  [ -f "$csv" ] || continue
  echo "== $(basename "$csv"): $(($(wc -l <"$csv") - 1)) channels"
  head -n 6 "$csv"
done
exit $status
