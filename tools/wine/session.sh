#!/usr/bin/env bash
# session.sh <build-root> <command...>
# Runs a command with what the Windows programs need: a display (the user's
# own when it works, else an Xvfb of this run; always the run's own with
# PROJECT_DISPLAY=own), the project's booted Wine prefix and its COM
# registrations.
# On the user's display the command runs in the project's prefix, beside a
# host the user may have open there; the wineserver is ended afterwards only
# when this run started it. On an Xvfb of its own the command runs in a
# prefix of its own: a clone of the project's prefix under <build-root>/runs
# (its own registry and wineserver, the base prefix's drive C:, none of the
# services Wine starts for hardware), removed with every program of it when
# the run ends; a clone that a killed run left is removed by the next
# session. So runs side by side never share a registry or a wineserver, and
# the project's prefix keeps its settings whatever a run changes.
# A session inside a session of the same build (a test that runs make csv)
# leaves the project's prefix to the outer one; on an Xvfb of its own it
# still gets its own clone.
# With PROJECT_CPU=one, a session in a prefix of its own runs its command on
# one CPU, the one it started on, where the command's wineserver then runs
# too: nearly every window call is a round trip to the wineserver, and one
# that wakes it on another CPU costs several times more (a combo box takes
# 6-7 ms instead of 1.3 on a virtual machine). The driver's read-ahead thread
# gets the other CPUs (ACCESSODBC_READ_AHEAD_CPUS), so it still reads while
# the program converts. For sessions of one program (make csv, the bench),
# not for one that runs many side by side, as the tests do.
set -uo pipefail
root=$1; shift
run="$root/win/wine-run"
[ -x "$run" ] || { echo "error: $run is missing; build the Windows tree first" >&2; exit 1; }
base=$(env -u PROJECT_WINEPREFIX "$run" --exec printenv WINEPREFIX)
runs="$root/runs"

nested=0
[ "${PROJECT_SESSION_ROOT:-}" = "$root" ] && nested=1
export PROJECT_SESSION_ROOT=$root

display_works() { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }
# Tells the command whose display it has: the user's (1) or this run's Xvfb (0).
export PROJECT_OWN_DISPLAY=1
{ [ "${PROJECT_DISPLAY:-}" = own ] || ! display_works; } && PROJECT_OWN_DISPLAY=0

if [ $nested = 1 ] && [ $PROJECT_OWN_DISPLAY = 1 ]; then
  exec "$@"
fi

# The kernel's start time of a live process, so that a reused pid is not
# taken for the process that wrote it down; a killed one not yet reaped
# (a zombie) has none.
# stat_fields <pid>: the fields of /proc/<pid>/stat after the command's name
# (the state first), which is in parentheses and may hold blanks.
stat_fields() {
  local stat
  read -r stat <"/proc/$1/stat" 2>/dev/null || return 1
  echo "${stat##*) }"
}
start_time() {
  local fields
  fields=$(stat_fields "$1") || return 1
  set -- $fields
  [[ $1 != [ZX] ]] && echo "${20}"
}
alive() { [ -n "$2" ] && [ "$(start_time "$1")" = "$2" ]; }

# A wineserver works in a folder named after the prefix's device and inode.
wineserver_running() {
  local prefix=$1 folder pid
  [ -d "$prefix" ] || return 1
  folder=$(printf '/server-%x-%x' $(stat -c '%d %i' "$prefix"))
  for pid in $(pgrep -u "$(id -u)" wineserver); do
    [[ $(readlink "/proc/$pid/cwd" 2>/dev/null) == *"$folder" ]] && return 0
  done
  return 1
}

# Ends a prefix's wineserver and every Wine program of it, the server
# writing out the prefix's registry first.
end_wineserver() {
  PROJECT_WINEPREFIX=$1 "$run" --exec wineserver -k >/dev/null 2>&1
  PROJECT_WINEPREFIX=$1 "$run" --exec wineserver -w >/dev/null 2>&1
}

# The live Wine programs of a prefix, its wineserver among them: wine-run
# names the prefix in the environment of each (a killed one no longer has
# an environment to read).
programs_of() {
  local environ
  for environ in $(grep -lsxzF "WINEPREFIX=$1" /proc/[0-9]*/environ); do
    environ=${environ#/proc/}
    echo "${environ%/environ}"
  done
}

# A clone's programs all end at once, its wineserver with them. Its registry
# goes with the clone, so the server need not write it out: wineserver -k
# gives the server half a second to end its programs and polls for its end.
# <prefix> is the clone's path as its programs were given it.
end_clone_programs() {
  local pids
  pids=$(programs_of "$1")
  while [ -n "$pids" ]; do
    kill -KILL $pids 2>/dev/null
    sleep 0.005
    pids=$(programs_of "$1")
  done
}

# A clone goes with its programs and the server's folder, which Wine names
# in <clone>/wineserver. remove_clone <folder> [<its path to its programs>]
remove_clone() {
  local server=
  end_clone_programs "${2:-$1}"
  [ -f "$1/wineserver" ] && server=$(cat "$1/wineserver")
  [[ $server =~ ^wine-[A-Za-z0-9]+$ ]] && rm -rf "${TMPDIR:-/tmp}/$server"
  rm -rf "$1"
}

# A clone whose owner is gone (a run killed with KILL): its Wine programs,
# its Xvfb and its folder go. Renamed first, so that of two sessions
# starting at once only one clears it.
remove_left_clones() {
  local clone owner pid start xpid xstart gone
  for clone in "$runs"/run.*; do
    [ -f "$clone/owner" ] || continue
    read -r pid start xpid xstart <"$clone/owner" || true
    alive "$pid" "$start" && continue
    gone="$clone.gone"
    mv "$clone" "$gone" 2>/dev/null || continue
    remove_clone "$gone" "${clone%%.gone*}"
    if alive "${xpid:-}" "${xstart:-}"; then
      kill "$xpid" 2>/dev/null
      while alive "$xpid" "$xstart"; do sleep 0.005; done
    fi
  done
}

# Wine's services for hardware, which a run on an Xvfb of its own has none
# of: the mount manager, the network drivers, plug and play and the event
# log. In a clone they start on demand only, and the root devices (the HID
# and USB buses, whose drivers services.exe starts for their device keys
# whatever their start type) are left out: Wine's first program in a
# prefix waits until every service that starts by itself runs (~0.2 s).
demand_started='Eventlog MountMgr NDIS nsiproxy PlugPlay'
# copy_system_registry <system.reg> <clone's system.reg>
copy_system_registry() {
  awk -v services="$demand_started" '
    BEGIN {
      n = split(services, name, " ")
      for (i = 1; i <= n; i++) demand["[System\\\\CurrentControlSet\\\\Services\\\\" name[i] "]"] = 1
    }
    /^\[/ {
      service = $1 in demand
      device = index($1, "[System\\\\CurrentControlSet\\\\Enum\\\\ROOT\\\\") == 1
    }
    service && /^"Start"=dword:00000002$/ { $0 = "\"Start\"=dword:00000003" }
    !device' "$1" >"$2"
}

# The run's own prefix: the base prefix's registry (as its files hold it),
# its drive C:, drive Z: for the whole file system, and no wineserver yet.
make_clone() {
  mkdir -p "$runs"
  clone=$(mktemp -d "$runs/run.XXXXXX") || return 1
  echo "$$ $(start_time $$) $xvfb_pid $(start_time "$xvfb_pid")" >"$clone/owner"
  copy_system_registry "$base/system.reg" "$clone/system.reg" || return 1
  cp -p "$base/user.reg" "$base/userdef.reg" "$base/.update-timestamp" "$clone/" || return 1
  mkdir "$clone/dosdevices"
  ln -s "$base/drive_c" "$clone/dosdevices/c:"
  ln -s / "$clone/dosdevices/z:"
  # Without a window manager (this run's Xvfb) Wine waits for one on every
  # managed top-level window that goes away, about 2 s a message box;
  # unmanaged windows need none. Written into the registry file before the
  # wineserver reads it: a later section of the same key adds its values.
  printf '\n[Software\\\\Wine\\\\X11 Driver] %s\n"Managed"="N"\n' "$(date +%s)" >>"$clone/user.reg"
}

register() {
  PROJECT_WINEPREFIX=$1 "$run" regsvr32 /s "${dlls[@]}" >/dev/null 2>&1 \
    || { echo "error: registering ${dlls[*]} failed" >&2; exit 1; }
}

clone=
xvfb_pid=
own_wineserver=0
register_in_clone=0
base_changed=0
cleanup() {
  if [ -n "$clone" ]; then
    remove_clone "$clone"
  elif [ $own_wineserver = 1 ]; then
    with_base_lock end_wineserver "$base"
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ $PROJECT_OWN_DISPLAY = 0 ]; then
  # -displayfd: Xvfb picks a free display number and reports it, here
  # through a pipe that ends at once when Xvfb cannot start. It starts
  # while the prefix is made.
  exec {display_fd}< <(exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>&1 >/dev/null 2>&1)
  xvfb_pid=$!
fi

# Boots the base prefix once, links the fonts and registers the COM servers.
prepare_base() {
  wineserver_running "$base" || own_wineserver=1
  if [ ! -f "$base/.project-booted" ]; then
    echo "Booting the Wine prefix $base" >&2
    mkdir -p "$base"
    "$run" --exec wineboot -i >/dev/null 2>&1
    "$run" --exec wineserver -w
    # No crash dialog, no debugger attach: a crashing program just ends.
    "$run" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    "$run" reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f >/dev/null 2>&1
    touch "$base/.project-booted"
    base_changed=1
  fi

  # Debian's Wine 8 looks for its own fonts (fonts-wine) at "<data dir>\../fonts\",
  # a path that does not resolve, so it loads none of them: caption buttons
  # then show the letters of their symbol font ("0 1 r") in a substitute face.
  # Fonts in the prefix's Fonts folder are always loaded; link them there, in
  # every session so that prefixes booted before the package came get them too.
  wine_fonts=/usr/share/wine/fonts
  prefix_fonts="$base/drive_c/windows/Fonts"
  if [ -d "$wine_fonts" ] && [ -d "$prefix_fonts" ]; then
    for font in "$wine_fonts"/*; do
      [ -e "$prefix_fonts/${font##*/}" ] || ln -s "$font" "$prefix_fonts/"
    done
  fi

  # The COM servers are registered in the base prefix when one was built
  # after the last registration; clones inherit them.
  servers="$root/win/com-servers.txt"
  stamp="$base/.project-com-registered"
  dlls=()
  stale=0
  if [ -f "$servers" ]; then
    while IFS= read -r dll; do
      [ -n "$dll" ] || continue
      # A partial build (one target) may not have built every server.
      [ -f "$dll" ] || { echo "note: $dll is not built; not registered" >&2; continue; }
      dlls+=("$dll")
      [ "$dll" -nt "$stamp" ] && stale=1
    done <"$servers"
  fi
  if [ $stale = 1 ]; then
    register "$base"
    touch "$stamp"
    base_changed=1
    # A wineserver of the user's (a host open on the desktop) may not have
    # written the registrations into the files yet, which a clone copies.
    [ $own_wineserver = 0 ] && register_in_clone=1
  fi
  # The wineserver writes the registry files when it ends: one that this
  # run started for the base prefix ends before a clone copies them.
  if [ $PROJECT_OWN_DISPLAY = 0 ] && [ $own_wineserver = 1 ] && [ $base_changed = 1 ]; then
    own_wineserver=0
    end_wineserver "$base"
  fi
}

# Sessions starting at once prepare the base prefix one after the other, and
# a session does not end its wineserver while another one prepares it. The
# Wine programs do not inherit the lock (8>&-): a wineserver started meanwhile
# would hold it for as long as it runs.
base_lock="$base.lock"
with_base_lock() {
  exec 8>>"$base_lock"
  flock 8
  "$@" 8>&-
  exec 8>&-
}

[ $nested = 1 ] || with_base_lock prepare_base

if [ $PROJECT_OWN_DISPLAY = 0 ]; then
  remove_left_clones
  make_clone || { echo "error: the run's Wine prefix could not be made under $runs" >&2; exit 1; }
  export PROJECT_WINEPREFIX=$clone
  [ $register_in_clone = 0 ] || register "$clone"
  read -r -t 20 num <&$display_fd; exec {display_fd}<&-
  [ -n "${num:-}" ] || { echo "error: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$num"
else
  unset PROJECT_WINEPREFIX
fi

# The CPUs of a list such as "0-3,6", one a line.
cpus_of_list() {
  local range
  for range in ${1//,/ }; do
    if [[ $range == *-* ]]; then seq "${range%-*}" "${range#*-}"; else echo "$range"; fi
  done
}
# The CPU this shell runs on (field 39 of its /proc/<pid>/stat).
current_cpu() {
  set -- $(stat_fields $$)
  echo "${37}"
}

on_one_cpu=()
if [ "${PROJECT_CPU:-}" = one ] && [ $PROJECT_OWN_DISPLAY = 0 ]; then
  allowed=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
  cpu=$(current_cpu)
  others=$(cpus_of_list "$allowed" | grep -vx -- "$cpu" | paste -sd,)
  if [ -n "$others" ]; then
    export ACCESSODBC_READ_AHEAD_CPUS=$others
    on_one_cpu=(taskset -c "$cpu")
  fi
fi
"${on_one_cpu[@]}" "$@"
