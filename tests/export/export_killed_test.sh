#!/usr/bin/env bash
# export_killed_test.sh <source-tree> <build-root> <jetwrite>: the host's
# /export killed midway, by TERM and by KILL, has Trekora's folder setting and
# the list window's saved choices pointing at its own run only until the host
# starts again: that start, in any mode, puts them back as they were. Then the
# same export on a pseudo-terminal: its lines reach the terminal whole, with
# the progress line, when one is shown, cleared before each of them.
set -uo pipefail
src=$1; root=$2; jetwrite=$3
work=$(mktemp -d)
host_pid=
trap '[ -n "$host_pid" ] && kill -KILL "$host_pid" 2>/dev/null; rm -rf "$work"' EXIT
run="$root/win/wine-run"
host="$root/win/bin/VornHost.exe"
install='HKCU\Software\VB and VBA Program Settings\Trekora\Install'
settings='HKCU\Software\Vorn\Settings\TrekoraConverter'
journal='HKCU\Software\Vorn\VornHost\ExportJournal'
failures=0

fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
windows_path() { echo "Z:${1//\//\\}"; }
# The data of one registry value, or nothing when there is none.
reg_value() { "$run" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_SZ *//p"; }

# Ten copies of the sample list's rows: enough that the export is still at
# work when the first line after the list's opening arrives.
mkdir "$work/list"
{ head -1 "$src/samples/trekora-list.csv"
  for _ in 1 2 3 4 5 6 7 8 9 10; do tail -n +2 "$src/samples/trekora-list.csv"; done
} >"$work/big.csv"
"$jetwrite" "$src/samples/result.schema" "$work/big.csv" "$work/list/~result.mdb" || exit 1
list=$(windows_path "$work/list")

# The user's own settings, which each killed export must leave as they are.
"$run" reg export "$install" "$work/install.reg" /y >/dev/null 2>&1 && had_install=1 || had_install=0
"$run" reg export "$settings" "$work/settings.reg" /y >/dev/null 2>&1 && had_settings=1 || had_settings=0
put_back() {
  "$run" reg delete "$install" /f >/dev/null 2>&1
  "$run" reg delete "$settings" /f >/dev/null 2>&1
  [ $had_install = 1 ] && "$run" reg import "$work/install.reg" >/dev/null 2>&1
  [ $had_settings = 1 ] && "$run" reg import "$work/settings.reg" >/dev/null 2>&1
}
trap 'put_back; [ -n "$host_pid" ] && kill -KILL "$host_pid" 2>/dev/null; rm -rf "$work"' EXIT
"$run" reg add "$install" /v AppPath /d 'C:\Users\Shared\Trekora' /f >/dev/null
"$run" reg add "$settings" /v Name /d Sponsor /f >/dev/null
"$run" reg delete "$settings" /v Comment /f >/dev/null 2>&1

for signal in TERM KILL; do
  fifo="$work/out-$signal"; mkfifo "$fifo"
  "$run" "$host" /export "$list" MX-8 "$(windows_path "$work/out-$signal.csv")" /name City /comment Callsign \
    >"$fifo" 2>"$work/err-$signal" &
  host_pid=$!
  # The list window has the export's folder once it has opened the list.
  opened=0
  while IFS= read -r line; do
    case $line in "Trekora list:"*) opened=1; kill -s "$signal" "$host_pid"; break ;; esac
  done <"$fifo"
  wait "$host_pid" 2>/dev/null; status=$?; host_pid=
  [ $opened = 1 ] || { fail "$signal: the export did not open the list: $(cat "$work/err-$signal")"; continue; }
  [ $status -ne 0 ] || fail "$signal: the export ended normally before the signal came"
  [ -e "$work/out-$signal.csv" ] && fail "$signal: a killed export wrote its file"
  [ "$(reg_value "$install" AppPath)" = "$list" ] || fail "$signal: the killed export's folder setting is not its own"

  # Any start of the host repairs; this one ends at once for want of a model.
  "$run" "$host" /export >/dev/null 2>&1
  [ "$(reg_value "$install" AppPath)" = 'C:\Users\Shared\Trekora' ] ||
    fail "$signal: the folder setting is not put back: '$(reg_value "$install" AppPath)'"
  [ "$(reg_value "$settings" Name)" = Sponsor ] || fail "$signal: the saved name source is not put back"
  [ -z "$(reg_value "$settings" Comment)" ] || fail "$signal: a comment source is left saved"
  "$run" reg query "$journal" >/dev/null 2>&1 && fail "$signal: the journal is left behind"
  echo "ok: killed by $signal, then put back by the next start"
done

# On a terminal: every line whole, any progress line cleared before it. What
# a terminal shows of each line is what follows its last carriage return
# (Wine's console adds sequences that hide and show the cursor).
python3 - "$run" "$host" "$list" "$(windows_path "$work/pty.csv")" >"$work/pty.out" <<'EOF'
import os, pty, re, sys
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], sys.argv[1:2] + [sys.argv[2], "/export", sys.argv[3], "MX-8", sys.argv[4]])
data = b""
while True:
    try:
        chunk = os.read(fd, 4096)
    except OSError:
        break
    if not chunk:
        break
    data += chunk
_, status = os.waitpid(pid, 0)
for line in data.split(b"\n"):
    line = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", line.rstrip(b"\r"))
    sys.stdout.buffer.write(line.split(b"\r")[-1] + b"\n")
sys.exit(os.waitstatus_to_exitcode(status))
EOF
status=$?
[ $status = 0 ] || fail "on a terminal: exit $status: $(cat "$work/pty.out")"
for line in "Trekora list: $list\\~result.mdb" "rows in the list: 21150" "memories stored: 12130" \
            "file written: $(windows_path "$work/pty.csv")"; do
  grep -qxF -- "$line" "$work/pty.out" || fail "on a terminal: no whole line \"$line\": $(cat -A "$work/pty.out")"
done

echo "$failures failed"
[ $failures = 0 ]
