#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. GUI tests
# need a display: the whole run goes under a private Xvfb server.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
bash tools/build.sh

build_dir=${TARNWICK_BUILD_DIR:-build}
# A failing test gets one more run, so that a timing-sensitive black-box run
# of the program on a loaded machine does not fail the whole suite.
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    ctest --test-dir "$build_dir" --output-on-failure -j "${TARNWICK_JOBS:-$(nproc)}" --repeat until-pass:2

# Sanitizer builds and the fuzzers; TARNWICK_CHECKED=0 skips them.
if [ "${TARNWICK_CHECKED:-1}" != 0 ]; then
    bash tools/checked-tests.sh
fi
