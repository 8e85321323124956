#!/usr/bin/env bash
# session_keeps_program_beside_its_wineserver_test.sh <source-tree> <build-root>:
# a session of one program (PROJECT_CPU=one, on an Xvfb of its own) runs its
# command, the command's Wine programs and their wineserver on one CPU, and
# names the other CPUs for the driver's read-ahead; without PROJECT_CPU the
# command keeps the CPUs it was given and the driver is told nothing.
set -uo pipefail
src=$1; root=$2
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
cpus_allowed() { sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' "$1"; }
# The CPUs of a list such as "0-3,6", one a line, in order.
expand() {
  local range
  for range in ${1//,/ }; do
    if [[ $range == *-* ]]; then seq "${range%-*}" "${range#*-}"; else echo "$range"; fi
  done | sort -n
}
export -f cpus_allowed

# Inside the session: a wineserver that stays until the session ends it, a
# Wine program that it serves, then where the command and every Wine program
# of the session's prefix may run.
inside='
run=$1/win/wine-run
"$run" --exec wineserver -p
"$run" reg query "HKCU\\Software" >/dev/null 2>&1 || echo "reg: failed"
echo "command: $(cpus_allowed /proc/$$/status)"
for environ in /proc/[0-9]*/environ; do
  grep -qsxzF "WINEPREFIX=$PROJECT_WINEPREFIX" "$environ" || continue
  name=$(tr "\0" " " <"${environ%environ}cmdline" | cut -c1-60)
  echo "program: $(cpus_allowed "${environ%environ}status") $name"
done
echo "read-ahead: ${ACCESSODBC_READ_AHEAD_CPUS-unset}"
'
given=$(cpus_allowed /proc/self/status)

out=$(PROJECT_DISPLAY=own PROJECT_CPU=one "$src/tools/wine/session.sh" "$root" bash -c "$inside" inside "$root" 2>&1)
command=$(sed -n 's/^command: //p' <<<"$out")
read_ahead=$(sed -n 's/^read-ahead: //p' <<<"$out")
if [ "$(expand "$given" | wc -l)" -gt 1 ]; then
  if [ "$(expand "$command" | wc -l)" != 1 ]; then
    fail "one CPU: the command runs on $command, not one CPU:"$'\n'"$out"
  else
    grep -q '^program: [0-9,-]* .*wineserver' <<<"$out" || fail "one CPU: no wineserver seen:"$'\n'"$out"
    others=$(grep '^program: ' <<<"$out" | grep -v "^program: $command ")
    [ -z "$others" ] || fail "one CPU: Wine programs of the session elsewhere than on CPU $command:"$'\n'"$others"
    [ "$(expand "$read_ahead,$command" | paste -sd,)" = "$(expand "$given" | paste -sd,)" ] &&
      ! expand "$read_ahead" | grep -qx "$command" ||
      fail "one CPU: the read-ahead is given '$read_ahead', not the CPUs of $given other than $command"
    [ $failures = 0 ] && echo "ok: the command, its Wine programs and wineserver on CPU $command, the read-ahead on $read_ahead"
  fi
else
  [ "$command" = "$given" ] && [ "$read_ahead" = unset ] ||
    fail "one CPU of one: the command runs on $command with read-ahead '$read_ahead'"
fi

out=$(PROJECT_DISPLAY=own "$src/tools/wine/session.sh" "$root" bash -c "$inside" inside "$root" 2>&1)
command=$(sed -n 's/^command: //p' <<<"$out")
read_ahead=$(sed -n 's/^read-ahead: //p' <<<"$out")
if [ "$command" = "$given" ] && [ "$read_ahead" = unset ]; then
  echo "ok: without PROJECT_CPU the command keeps CPUs $given"
else
  fail "without PROJECT_CPU: the command runs on $command (given $given), read-ahead '$read_ahead'"
fi

echo "$failures failed"
[ $failures = 0 ]
