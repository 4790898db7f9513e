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
# One fuzzer per core; each one's last lines are shown when it ends, all of its output on failure.
run_fuzzer() { # fuzzer binary
    local fuzzer=$1 name corpus log
    name=$(basename "$fuzzer")
    corpus="tests/fixtures/fuzz/$name"
    log="build-fuzz/$name.log"
    local dirs=()
    [ -d "$corpus" ] && dirs=("$(mktemp -d)" "$corpus")
    if "$fuzzer" -max_total_time="${MOSKERAL_FUZZ_SECONDS:-30}" -rss_limit_mb=2048 -timeout=5 \
        "${dirs[@]}" >"$log" 2>&1; then
        printf -- '-- %s\n%s\n' "$name" "$(tail -n 3 "$log")"
    else
        printf -- '-- %s failed\n%s\n' "$name" "$(tail -n 40 "$log")" >&2
        return 1
    fi
}
export -f run_fuzzer
if [ -d build-fuzz/fuzz ]; then
    find build-fuzz/fuzz -maxdepth 1 -type f -executable -print0 | sort -z |
        xargs -0 -r -P "$jobs" -I{} bash -c 'run_fuzzer "$1"' _ {}
fi

# Clang compiles the address-sanitized code in about two thirds of GCC's time, and with the plain
# build on GCC both compilers' warnings are checked. The race detector stays on GCC: clang's
# (14 and 16 alike) aborts in its fork handler when Qt starts a process.
echo "== AddressSanitizer + UndefinedBehaviorSanitizer =="
configure build-asan -DCMAKE_CXX_COMPILER=clang++ -DMOSKERAL_SANITIZE="address;undefined"
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 run_ctest build-asan

echo "== ThreadSanitizer (threaded tests) =="
configure build-tsan -DMOSKERAL_SANITIZE=thread
cmake --build build-tsan -j "$jobs" --target moskeral_threaded_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp" run_ctest build-tsan -L threads
