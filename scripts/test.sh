#!/usr/bin/env bash
# Builds and runs the tests. By default everything CI runs: the plain build with warnings as
# errors, a short run of every fuzzer, the tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the threaded tests under ThreadSanitizer.
# --quick: only the plain build and its tests.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
[ "${1:-}" = "--quick" ] && quick=1

bash scripts/install-deps.sh

jobs=$(nproc)
source scripts/configure.sh
run_ctest() { # dir, extra ctest args...
    local dir=$1; shift
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
}

echo "== plain build =="
configure build
cmake --build build -j "$jobs"
run_ctest build
[ $quick -eq 1 ] && exit 0

echo "== fuzzers (bounded) =="
configure build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DMOSKERAL_FUZZ=ON -DMOSKERAL_TESTS=OFF \
    -DMOSKERAL_BENCH=OFF -DMOSKERAL_SANITIZE="address;undefined"
# Only the fuzzers and what they link: the rest of the tree is built by the other configurations.
mapfile -t fuzz_targets < <(ninja -C build-fuzz -t targets all |
    sed -n 's/^\([a-z_]*_fuzzer\):.*/\1/p' | grep -v '^cmake_')
[ ${#fuzz_targets[@]} -eq 0 ] || cmake --build build-fuzz -j "$jobs" --target "${fuzz_targets[@]}"
if [ -d build-fuzz/fuzz ]; then
    for fuzzer in build-fuzz/fuzz/*; do
        [ -x "$fuzzer" ] || continue
        corpus="tests/fixtures/fuzz/$(basename "$fuzzer")"
        args=(-max_total_time="${MOSKERAL_FUZZ_SECONDS:-30}" -rss_limit_mb=2048 -timeout=5)
        echo "-- $(basename "$fuzzer")"
        if [ -d "$corpus" ]; then
            "$fuzzer" "${args[@]}" "$(mktemp -d)" "$corpus" 2>&1 | tail -n 3
        else
            "$fuzzer" "${args[@]}" 2>&1 | tail -n 3
        fi
        [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "fuzzer $(basename "$fuzzer") failed" >&2; exit 1; }
    done
fi

echo "== AddressSanitizer + UndefinedBehaviorSanitizer =="
configure build-asan -DMOSKERAL_SANITIZE="address;undefined"
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 run_ctest build-asan

echo "== ThreadSanitizer (threaded tests) =="
configure build-tsan -DMOSKERAL_SANITIZE=thread
cmake --build build-tsan -j "$jobs" --target moskeral_threaded_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp" run_ctest build-tsan -L threads
