#!/usr/bin/env bash
# Builds everything and runs every test (unit and host-level, the editor under Xvfb), a short
# benchmark run and the long editor soak.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

# -noreset: otherwise the server resets whenever its last client leaves, which happens between test
# processes; with it every test meets the same server, its window-manager atoms still interned.
cd "$root/build"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j "${QV_TEST_JOBS:-2}"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" cmake --build . --target editor_soak
