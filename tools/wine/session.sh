#!/usr/bin/env bash
# session.sh <build-root> <command...>
# Runs a command with what the Windows programs need: a display (the user's
# own when it works, else an Xvfb of this run; always the run's own with
# PROJECT_DISPLAY=own), the project's booted Wine prefix and its COM
# registrations. Whatever happens, the Xvfb that this run started is ended
# when it ends, and so is the wineserver when this run started it: Wine
# programs of the prefix that ran before (a host on the user's desktop) are
# left alone. A session inside a session of the same build (a test that runs
# make csv) uses the outer one's set-up and leaves its Wine to it.
set -uo pipefail
root=$1; shift
run="$root/win/wine-run"
[ -x "$run" ] || { echo "error: $run is missing; build the Windows tree first" >&2; exit 1; }
prefix=$(sed -n "s/^export WINEPREFIX='\(.*\)'$/\1/p" "$run")

nested=0
[ "${PROJECT_SESSION_ROOT:-}" = "$root" ] && nested=1
export PROJECT_SESSION_ROOT=$root

# A wineserver works in a folder named after the prefix's device and inode.
wineserver_running() {
  [ -d "$prefix" ] || return 1
  local folder pid
  folder=$(printf '/server-%x-%x' $(stat -c '%d %i' "$prefix"))
  for pid in $(pgrep -u "$(id -u)" wineserver); do
    [[ $(readlink "/proc/$pid/cwd" 2>/dev/null) == *"$folder" ]] && return 0
  done
  return 1
}
own_wineserver=1
{ [ $nested = 1 ] || wineserver_running; } && own_wineserver=0

xvfb_pid=
cleanup() {
  if [ $own_wineserver = 1 ]; then
    "$run" --exec wineserver -k >/dev/null 2>&1
    "$run" --exec wineserver -w >/dev/null 2>&1
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

display_works() { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }

# Tells the command whose display it has: the user's (1) or this run's Xvfb (0).
export PROJECT_OWN_DISPLAY=1
if [ "${PROJECT_DISPLAY:-}" = own ] || ! display_works; then
  PROJECT_OWN_DISPLAY=0
  fifo=$(mktemp -u); mkfifo "$fifo"
  # -displayfd: Xvfb picks a free display number and reports it.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 20 num <"$fifo"; rm -f "$fifo"
  [ -n "${num:-}" ] || { echo "error: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$num"
fi

if [ $nested = 1 ]; then
  "$@"
  exit
fi

if [ ! -f "$prefix/.project-booted" ]; then
  echo "Booting the Wine prefix $prefix" >&2
  mkdir -p "$prefix"
  "$run" --exec wineboot -i >/dev/null 2>&1
  "$run" --exec wineserver -w
  # No crash dialog, no debugger attach: a crashing program just ends.
  "$run" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  "$run" reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f >/dev/null 2>&1
  touch "$prefix/.project-booted"
fi

# Debian's Wine 8 looks for its own fonts (fonts-wine) at "<data dir>\../fonts\",
# a path that does not resolve, so it loads none of them: caption buttons
# then show the letters of their symbol font ("0 1 r") in a substitute face.
# Fonts in the prefix's Fonts folder are always loaded; link them there, in
# every session so that prefixes booted before the package came get them too.
wine_fonts=/usr/share/wine/fonts
prefix_fonts="$prefix/drive_c/windows/Fonts"
if [ -d "$wine_fonts" ] && [ -d "$prefix_fonts" ]; then
  for font in "$wine_fonts"/*; do
    [ -e "$prefix_fonts/${font##*/}" ] || ln -s "$font" "$prefix_fonts/"
  done
fi

# Without a window manager (this run's Xvfb) Wine waits for one on every
# managed top-level window that goes away, about 2 s a message box; unmanaged
# windows need none. On the user's display the desktop's manager handles them.
x11_key='HKCU\Software\Wine\X11 Driver'
if [ "$PROJECT_OWN_DISPLAY" = 0 ]; then
  "$run" reg add "$x11_key" /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
else
  "$run" reg delete "$x11_key" /v Managed /f >/dev/null 2>&1
fi

servers="$root/win/com-servers.txt"
if [ -f "$servers" ]; then
  while IFS= read -r dll; do
    [ -n "$dll" ] || continue
    # A partial build (one target) may not have built every server.
    [ -f "$dll" ] || { echo "note: $dll is not built; not registered" >&2; continue; }
    "$run" regsvr32 /s "$dll" >/dev/null 2>&1 || { echo "error: registering $dll failed" >&2; exit 1; }
  done <"$servers"
fi

"$@"
