#!/usr/bin/env bash
# Installs what is missing, builds, and starts the standalone program. Where no
# display exists the program runs windowless.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
bash tools/build.sh

build_dir=${TARNWICK_BUILD_DIR:-build}
program=$(find "$build_dir" -type f -name tarnwick -perm -u+x | head -n 1)
if [ -z "$program" ]; then
    echo "Built; the standalone program is not part of this build yet."
    exit 0
fi
exec "$program" "$@"
