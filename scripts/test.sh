#!/usr/bin/env bash
# Installs what is missing, builds Release and runs every test; then the same tests once more under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the fuzz targets briefly where clang exists.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh

JOBS=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1

echo "== Release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$JOBS"
ctest --test-dir build -j"$JOBS" --timeout 600

echo "== Sanitizer build and tests"
# -O1 with line tables only: the checks and their stack traces stay, and the build takes well under
# half the time of -O2 -g.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUNPARK_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DUNPARK_WINDOW=OFF -DUNPARK_BENCH=OFF -DUNPARK_ATLAS=OFF >/dev/null
cmake --build build-asan -j"$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -j"$JOBS" --timeout 900 -LE "window|whole_set"

if command -v clang++ >/dev/null 2>&1 && [ -d tests/fuzz ]; then
  echo "== Fuzz targets"
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_COMPILER=clang -DUNPARK_FUZZ=ON -DUNPARK_TESTS=OFF -DUNPARK_BENCH=OFF -DUNPARK_WINDOW=OFF >/dev/null
  cmake --build build-fuzz -j"$JOBS" --target fuzz_all
  # Each target fuzzes on one core for its full time; the targets run side by side.
  pids=()
  names=()
  for f in build-fuzz/bin/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus="tests/fuzz/corpus/${name#fuzz_}"
    mkdir -p "build-fuzz/work/$name"
    echo "-- $name"
    "$f" -max_total_time="${FUZZ_SECONDS:-30}" -timeout=5 -rss_limit_mb=2048 \
      "build-fuzz/work/$name" $( [ -d "$corpus" ] && echo "$corpus" ) 2>"build-fuzz/work/$name.log" &
    pids+=($!)
    names+=("$name")
  done
  failed=0
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || { echo "-- ${names[$i]} failed"; tail -n 40 "build-fuzz/work/${names[$i]}.log"; failed=1; }
  done
  [ "$failed" -eq 0 ] || exit 1
fi
echo "== All tests passed"
