#!/usr/bin/env bash
# run-tests.sh <native-tree> <windows-tree> [ctest arguments...]
# Runs the tests of both trees; exits non-zero when any test of either fails.
# The native tests write their files into a folder of this run (GoogleTest's
# TEST_TMPDIR), removed at its end: runs side by side, of other builds too,
# never read each other's files, and nothing is left in /tmp.
set -u
native=$1; win=$2; shift 2
status=0
files=$(mktemp -d "${TMPDIR:-/tmp}/project-tests.XXXXXX") || exit 1
trap 'rm -rf "$files"' EXIT
trap 'exit 130' INT TERM
echo "== native tests"
TEST_TMPDIR=$files/ ctest --test-dir "$native" --output-on-failure --timeout 300 -j"$(nproc)" "$@" || status=1
echo "== Windows tests (under Wine)"
ctest --test-dir "$win" --output-on-failure --timeout 300 -j"$(nproc)" "$@" || status=1
exit $status
