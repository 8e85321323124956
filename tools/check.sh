#!/usr/bin/env bash
# check.sh <sanitizer build root> <jobs>
# The native tree built with AddressSanitizer and UndefinedBehaviorSanitizer
# under <root>/native and its tests run; then the driver's file fuzzer (clang,
# <root>/fuzz) reads its corpus once, without mutating it: every .mdb file the
# tests wrote, the sample list and Monitor.mdb, each also cut to its first
# half as a list caught while being written. Exits non-zero on any failure or
# sanitizer finding.
set -euo pipefail
root=$1 jobs=$2
src=$(cd "$(dirname "$0")/.." && pwd)

cmake -S "$src" -B "$root/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROJECT_BUILD_ROOT="$root" \
      -DPROJECT_SANITIZE=ON >/dev/null
cmake --build "$root/native" -j"$jobs"
cmake -S "$src/platform/accessodbc/fuzz" -B "$root/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$root/fuzz" -j"$jobs"

# The tests' files go to a folder of this run, which the corpus is made from.
fixtures=$root/test-files corpus=$root/corpus
rm -rf "$fixtures" "$corpus"
mkdir -p "$fixtures" "$corpus"
export UBSAN_OPTIONS=print_stacktrace=1
export ASAN_OPTIONS=fast_unwind_on_malloc=0
export LSAN_OPTIONS=suppressions=$src/tools/lsan-suppressions.txt:print_suppressions=0
echo "== native tests with AddressSanitizer and UndefinedBehaviorSanitizer"
status=0
TEST_TMPDIR=$fixtures ctest --test-dir "$root/native" --output-on-failure --timeout 300 -j"$jobs" || status=1

seeds=("$root/trekora/~result.mdb")
[ -f "$root/fixtures/Monitor.mdb" ] && seeds+=("$root/fixtures/Monitor.mdb")
while IFS= read -r -d '' file; do seeds+=("$file"); done < <(find "$fixtures" -name '*.mdb' -print0 | sort -z)
n=0
for seed in "${seeds[@]}"; do
  n=$((n + 1))
  cp "$seed" "$corpus/$n.mdb"
  head -c $(( $(stat -c %s "$seed") / 2 )) "$seed" >"$corpus/$n-half.mdb"
done
echo "== driver file fuzzer over ${#seeds[@]} files and their first halves"
"$root/fuzz/jet_file_fuzzer" "$corpus"/*.mdb 2>"$root/fuzz.log" || { cat "$root/fuzz.log"; status=1; }
echo "$(grep -c '^Executed' "$root/fuzz.log") files read"
exit $status
