#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. GUI tests
# need a display: the whole run goes under a private Xvfb server.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every test that needed its second run (only window tests get one, see
# tools/suite.sh) is listed once more at the very end, pass or fail.
export TARNWICK_RETRIED=$(mktemp)
report_retries()
{
    if [ -s "$TARNWICK_RETRIED" ]; then
        echo "== Tests that passed only on their second run (flaky):"
        sed 's/^/    /' "$TARNWICK_RETRIED"
    else
        echo "== No test needed a second run."
    fi
    rm -f "$TARNWICK_RETRIED"
}
trap report_retries EXIT

bash tools/install-deps.sh
bash tools/build.sh

bash tools/suite.sh "${TARNWICK_BUILD_DIR:-build}"

# Sanitizer builds and the fuzzers; TARNWICK_CHECKED=0 skips them.
if [ "${TARNWICK_CHECKED:-1}" != 0 ]; then
    bash tools/checked-tests.sh
fi
