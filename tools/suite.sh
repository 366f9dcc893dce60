#!/usr/bin/env bash
# Runs every test of one build directory under private Xvfb servers:
#   bash tools/suite.sh <build dir> [more ctest options]
# Only the tests with real windows (label "window") get a second run when the
# first fails, so that a window manager's or a loaded machine's timing does
# not fail the suite; every other test counts on its first run. Each test
# that needed its retry is listed at the end (and appended to the file named
# by TARNWICK_RETRIED, if set), so that a flaky test is seen, not hidden.
#
# The window tests spend most of their time waiting for a window, a pointer
# or a host, one at a time on their display; the other tests mostly compute.
# So the two groups run side by side, each on an X server of its own (a test
# of one group never finds the other's window under its pointer or holding
# the keyboard focus), and the run takes about as long as the window tests.
set -uo pipefail
cd "$(dirname "$0")/.."

build_dir=$1
shift
jobs=${TARNWICK_JOBS:-$(nproc)}
work=$(mktemp -d)
servers=()
cleanup()
{
    for pid in "${servers[@]}"; do
        kill "$pid" 2> /dev/null
        wait "$pid" 2> /dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Starts an Xvfb on the first free display number from 99 on (as xvfb-run
# does; :0 stays free, so a program without DISPLAY finds no server there) and
# sets the variable named by $1 to that number. A server that finds its number
# taken ends at once, and the next number is tried, so two suites started at
# once do not race for one number. -noreset: by default the server resets
# whenever its last client leaves, and a client that connects during the
# reset is dropped ("Connection reset by peer"); a test that closes every
# connection it has and opens a new one would then fail for a reason that is
# not its own.
start_display()
{
    local number
    for number in $(seq 99 199); do
        local fifo=$work/display-$number
        mkfifo "$fifo"
        Xvfb ":$number" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$fifo" > "$work/xvfb-$number.log" 2>&1 &
        local pid=$!
        local ready=""
        read -r -t 30 ready < "$fifo" || true
        rm -f "$fifo"
        if [ "$ready" = "$number" ]; then
            servers+=("$pid")
            printf -v "$1" '%s' "$number"
            return 0
        fi
        kill "$pid" 2> /dev/null
        wait "$pid" 2> /dev/null
    done
    echo "No X server could be started:" >&2
    cat "$work"/xvfb-*.log >&2
    exit 1
}
start_display plain_display
start_display window_display

# The test programs list their tests when ctest starts (and rewrite those
# lists when a program is newer): once here, before two ctest processes would
# write and read the same lists at once.
ctest --test-dir "$build_dir" -N > /dev/null

DISPLAY=:$plain_display ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" -LE window "$@" \
    > "$work/plain.log" 2>&1 &
plain=$!
DISPLAY=:$window_display ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" -L window --repeat until-pass:2 "$@" \
    > "$work/window.log" 2>&1 &
window=$!
wait "$plain"
status=$?
wait "$window"
window_status=$?
cat "$work/plain.log" "$work/window.log"

# A test line reads "[i/n ]Test #k: name ....***Failed" (or ***Timeout,
# ***Exception); a retried test shows one such line before its second run.
retried=$(sed -n 's/^ *\([0-9]*\/[0-9]* \)\{0,1\}Test *#[0-9]*: \([^ ]*\) .*\*\*\*\(Failed\|Timeout\|Exception\).*/\2/p' "$work/window.log" | sort -u)
if [ -n "$retried" ]; then
    echo "Tests in $build_dir that failed their first run and were run again:"
    echo "$retried" | sed 's/^/    /'
    if [ -n "${TARNWICK_RETRIED:-}" ]; then
        echo "$retried" | sed "s|^|$build_dir: |" >> "$TARNWICK_RETRIED"
    fi
fi
[ "$status" -eq 0 ] && [ "$window_status" -eq 0 ]
