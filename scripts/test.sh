#!/usr/bin/env bash
# Builds everything and runs every test (unit and host-level, the editor under Xvfb) and a short
# benchmark run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

cd "$root/build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "${QV_TEST_JOBS:-2}"
