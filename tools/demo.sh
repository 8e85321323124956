#!/usr/bin/env bash
# demo.sh <build-root>: the host opens the sample list, creates a radio
# document from it and saves it as CSV (scripted run of the host).
set -euo pipefail
root=$1
host="$root/win/bin/VornHost.exe"
if [ ! -f "$host" ]; then
  echo "The host application is not built yet; nothing to show." >&2
  exit 1
fi
exec "$root/win/wine-run" "$host" /demo "$root/demo"
