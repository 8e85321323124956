#!/usr/bin/env bash
# run-tests.sh <native-tree> <windows-tree> [ctest arguments...]
# Runs the tests of both trees; exits non-zero when any test of either fails.
set -u
native=$1; win=$2; shift 2
status=0
echo "== native tests"
ctest --test-dir "$native" --output-on-failure --timeout 300 -j"$(nproc)" "$@" || status=1
echo "== Windows tests (under Wine)"
ctest --test-dir "$win" --output-on-failure --timeout 300 -j"$(nproc)" "$@" || status=1
exit $status
