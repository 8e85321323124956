#!/usr/bin/env bash
# session_leaves_nothing_behind_test.sh <source-tree> <build-root>: a session
# on an Xvfb of its own whose command ends with Wine programs still running
# (a window open, the wineserver and the services of the run's prefix) ends
# them all before it returns, and removes its prefix, the wineserver's
# folder and its Xvfb; the project's prefix is as it was.
set -uo pipefail
src=$1; root=$2
run="$root/win/wine-run"
base=$(env -u PROJECT_WINEPREFIX "$run" --exec printenv WINEPREFIX)
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
# The live processes whose environment names the prefix.
environs_of() { grep -lsxzF "WINEPREFIX=$1" /proc/[0-9]*/environ; }
registry() { cat "$base/system.reg" "$base/user.reg" | md5sum; }
export -f environs_of

# Inside the session: Notepad left open, once it runs in the run's prefix.
inside='
"$1/win/wine-run" notepad >/dev/null 2>&1 &
until grep -qsF notepad.exe $(environs_of "$PROJECT_WINEPREFIX" | sed "s/environ$/cmdline/") /dev/null; do sleep 0.05; done
echo "prefix: $PROJECT_WINEPREFIX"
echo "server: ${TMPDIR:-/tmp}/$(cat "$PROJECT_WINEPREFIX/wineserver")"
echo "xvfb: $(pgrep -x Xvfb -P "$PPID")"
echo "programs: $(environs_of "$PROJECT_WINEPREFIX" | wc -l)"
'
registry_before=$(registry)
out=$(PROJECT_DISPLAY=own timeout 60 "$src/tools/wine/session.sh" "$root" bash -c "$inside" inside "$root" 2>&1)
status=$?
prefix=$(sed -n 's/^prefix: //p' <<<"$out")
server=$(sed -n 's/^server: //p' <<<"$out")
xvfb=$(sed -n 's/^xvfb: //p' <<<"$out")
programs=$(sed -n 's/^programs: //p' <<<"$out")
if [ $status != 0 ] || [ -z "$prefix" ] || [ -z "$xvfb" ] || [ "${programs:-0}" -lt 3 ]; then
  fail "the session did not run its command as expected (exit $status):"$'\n'"$out"
else
  left=$(environs_of "$prefix")
  [ -z "$left" ] || fail "Wine programs of the run are left: $(for environ in $left; do tr '\0' ' ' <"${environ%environ}cmdline"; echo; done)"
  [ ! -e "$prefix" ] || fail "the run's prefix $prefix is left"
  [ ! -e "$server" ] || fail "the wineserver's folder $server is left"
  state=$(ps -o stat= -p "$xvfb") && [[ $state != Z* ]] && fail "the run's Xvfb ($xvfb) is left"
  [ $failures = 0 ] && echo "ok: the session ended its $programs Wine programs and its Xvfb, and removed its prefix and the server's folder"
fi
[ "$(registry)" = "$registry_before" ] || fail "the project's prefix's registry files changed"

echo "$failures failed"
[ $failures = 0 ]
