#!/usr/bin/env bash
# The checked builds: every test under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, with the libFuzzer targets run briefly:
# state blobs, typed texts, state blobs through the CLAP layer and sequences
# of steps on one processor),
# and the tests that cross threads under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${TARNWICK_JOBS:-$(nproc)}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTARNWICK_SANITIZE=address,undefined -DTARNWICK_FUZZ=ON -DTARNWICK_BUILD_BENCH=OFF \
    -DTARNWICK_FUZZ_SECONDS=${TARNWICK_FUZZ_SECONDS:-20}
cmake --build build-asan -j "$jobs"
# Window tests get a second run when the first fails (a loaded checked build
# can miss their timing); the suite lists every test that needed it.
bash tools/suite.sh build-asan
# Desktops coming up on a busy machine: the autostart test once more, with
# every core kept busy meanwhile.
stress-ng --cpu "$jobs" --timeout 900s --quiet &
load=$!
load_status=0
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" ctest --test-dir build-asan --output-on-failure -R '^Autostart\.' \
    || load_status=$?
kill "$load" 2> /dev/null || true
wait "$load" 2> /dev/null || true
[ "$load_status" -eq 0 ]

# The thread sanitizer sees the same races at -O1 as at -O3, and the
# framework compiles much faster there: a build type the framework adds no
# -O3 to, with the optimisation the sanitizer's makers recommend.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
    -DTARNWICK_SANITIZE=thread -DTARNWICK_BUILD_BENCH=OFF
cmake --build build-tsan -j "$jobs" --target tarnwick_threads_tests
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1} ctest --test-dir build-tsan --output-on-failure -L threads
