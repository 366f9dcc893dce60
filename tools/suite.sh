#!/usr/bin/env bash
# Runs every test of one build directory under a private Xvfb server:
#   bash tools/suite.sh <build dir> [more ctest options]
# Only the tests with real windows (label "window") get a second run when the
# first fails, so that a window manager's or a loaded machine's timing does
# not fail the suite; every other test counts on its first run. Each test
# that needed its retry is listed at the end (and appended to the file named
# by TARNWICK_RETRIED, if set), so that a flaky test is seen, not hidden.
set -uo pipefail
cd "$(dirname "$0")/.."

build_dir=$1
shift
jobs=${TARNWICK_JOBS:-$(nproc)}
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp")
log=$(mktemp)
trap 'rm -f "$log"' EXIT

"${xvfb[@]}" ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" -LE window "$@"
status=$?
"${xvfb[@]}" ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" -L window --repeat until-pass:2 "$@" | tee "$log"
window_status=${PIPESTATUS[0]}

# A test line reads "[i/n ]Test #k: name ....***Failed" (or ***Timeout,
# ***Exception); a retried test shows one such line before its second run.
retried=$(sed -n 's/^ *\([0-9]*\/[0-9]* \)\{0,1\}Test *#[0-9]*: \([^ ]*\) .*\*\*\*\(Failed\|Timeout\|Exception\).*/\2/p' "$log" | sort -u)
if [ -n "$retried" ]; then
    echo "Tests in $build_dir that failed their first run and were run again:"
    echo "$retried" | sed 's/^/    /'
    if [ -n "${TARNWICK_RETRIED:-}" ]; then
        echo "$retried" | sed "s|^|$build_dir: |" >> "$TARNWICK_RETRIED"
    fi
fi
[ "$status" -eq 0 ] && [ "$window_status" -eq 0 ]
