#!/usr/bin/env bash
# csv.sh <build-root>: the Trekora list of TREKORA (a folder, Linux or
# Windows path) made into the CSV file OUT for the radio model MODEL, by the
# host's export mode (VornHost.exe /export) in the run's own Xvfb; BANDS,
# NAME and COMMENT as the host's /bands, /name and /comment. Without MODEL
# the models are listed. The exit code is the host's (README, "One command").
# Runs inside tools/wine/session.sh with PROJECT_DISPLAY=own.
set -uo pipefail
root=$1
run="$root/win/wine-run"
host="$root/win/bin/VornHost.exe"
[ -f "$host" ] || { echo "The host application is not built yet." >&2; exit 1; }
# A Windows path (drive letter or backslash) is taken as it is; a Linux one
# is named through drive Z:, the whole file system in every Wine prefix.
windows_path() {
  if [[ $1 =~ ^[A-Za-z]: || $1 == *\\* ]]; then
    echo "$1"
  else
    local path
    path=$(realpath -m -- "$1")
    echo "Z:${path//\//\\}"
  fi
}

args=(/export)
if [ -n "${MODEL:-}" ]; then
  [ -n "${TREKORA:-}" ] && [ -n "${OUT:-}" ] || { echo "make csv: TREKORA=<folder> and OUT=<file.csv> are needed with MODEL" >&2; exit 2; }
  args+=("$(windows_path "$TREKORA")" "$MODEL" "$(windows_path "$OUT")")
  [ -n "${BANDS:-}" ] && args+=(/bands "$BANDS")
  [ -n "${NAME:-}" ] && args+=(/name "$NAME")
  [ -n "${COMMENT:-}" ] && args+=(/comment "$COMMENT")
fi
"$run" "$host" "${args[@]}"
