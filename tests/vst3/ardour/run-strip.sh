#!/usr/bin/env bash
# One headless Ardour run of strip.lua with the built Tarnwick.vst3, in a
# HOME of its own that Ardour's VST3 scanner has seen the bundle in.
#   run-strip.sh <Tarnwick.vst3> <sample rate> <block size> <track inputs>
set -uo pipefail
bundle=$1 rate=$2 block=$3 inputs=$4
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d /tmp/tarnwick-ardour.XXXXXX)
trap 'kill -9 "$runner" 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home
mkdir -p "$HOME/.vst3"
cp -r "$bundle" "$HOME/.vst3/"
# Ardour takes a cached scan only when it is newer than the module: a scan in
# the second of the copy would count as out of date.
find "$HOME/.vst3" -exec touch -d '-1 minute' {} +
# The plug-in's framework opens a display when it loads: none here, so a
# display someone else runs is never touched.
export DISPLAY=:4242
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f "$HOME/.vst3/Tarnwick.vst3" > "$work/scan.log" 2>&1

log=$work/run.log
TW_DIR=$work/session TW_RATE=$rate TW_BLOCK=$block TW_INPUTS=$inputs \
    ardour7-lua "$here/strip.lua" < /dev/null > "$log" 2>&1 &
runner=$!
# The session runner does not end on its own after the script: wait for the
# script's last line (or the runner's end), then stop it.
for _ in $(seq 1 600); do
    grep -q '^DONE' "$log" && break
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.1
done
kill -9 "$runner" 2>/dev/null

grep -E '^(ok|FAIL) ' "$log"
if ! grep -q '^DONE' "$log"; then
    echo "the run did not reach its end:"; tail -20 "$log"; cat "$work/scan.log"
    exit 1
fi
! grep -q '^FAIL ' "$log"
