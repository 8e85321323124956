#!/usr/bin/env bash
# demo.sh <build-root>: points Trekora's registry entry at a Trekora folder
# (TREKORA, a Windows or Linux path; by default the sample list under
# <build-root>/trekora) and starts the host on it. On the user's own display
# the host opens the list window and is left to the user. Without one, or with
# DEMO=script, the host runs its scripted session (/demo): a radio document
# of every model by Create, saved as CSV, bands unchecked, Copy and Paste,
# and two pictures, all under <build-root>/demo; then it says what it did.
set -euo pipefail
root=$1
run="$root/win/wine-run"
host="$root/win/bin/VornHost.exe"
out="$root/demo"
list_file='~result.mdb'
if [ ! -f "$host" ]; then
  echo "The host application is not built yet; nothing to show." >&2
  exit 1
fi
winpath() { "$run" --exec winepath "$@" 2>/dev/null; }

# A Windows path (drive letter or backslash) is taken as it is.
folder=${TREKORA:-$root/trekora}
if [[ $folder =~ ^[A-Za-z]: || $folder == *\\* ]]; then
  win_folder=$folder
  unix_folder=$(winpath -u "$folder")
else
  unix_folder=$(cd "$folder" 2>/dev/null && pwd || echo "$folder")
  win_folder=$(winpath -w "$unix_folder")
fi
if [ ! -f "$unix_folder/$list_file" ]; then
  echo "No Trekora list in $folder: $list_file is missing there." >&2
  exit 1
fi

# The plug-in finds the list through Trekora's installation folder.
"$run" reg add 'HKCU\Software\VB and VBA Program Settings\Trekora\Install' \
  /v AppPath /t REG_SZ /d "$win_folder" /f >/dev/null 2>&1
echo "Trekora folder: $unix_folder ($win_folder)"

if [ "${PROJECT_OWN_DISPLAY:-0}" = 1 ] && [ "${DEMO:-}" != script ]; then
  echo "The host is open on your display with the Trekora list; close it when you are done."
  exec "$run" "$host" /trekora
fi

rm -rf "$out"
mkdir -p "$out"
status=0
"$run" "$host" /demo "$(winpath -w "$out")" || status=$?
log="$out/demo.log"
[ -f "$log" ] || { echo "The scripted session left no log (exit code $status)." >&2; exit 1; }
# The log names files by their Windows paths; the summary by the Linux ones.
sed -e 's/ in [A-Za-z]:\\.*\\\([^\\]*\)$/ in \1/' -e 's/: [A-Za-z]:\\.*\\\([^\\]*\)$/: \1/' "$log"
echo "Files in $out:"
for file in "$out"/*; do
  case $file in
    *.csv) echo "  $(basename "$file"): $(($(wc -l <"$file") - 1)) channels" ;;
    *) echo "  $(basename "$file")" ;;
  esac
done
if [ $status -eq 0 ]; then
  echo "Every step worked."
else
  echo "A step failed (exit code $status); see the FAILED lines above." >&2
fi
exit $status
