#!/usr/bin/env bash
# CI's Windows part, run after test.sh: builds the 64-bit Windows deliverables with MinGW-w64 and
# smoke-tests them under wine together with the Linux build that test.sh made in build/, a state
# travelling from Linux to Windows and back. deliverables.sh builds and checks the other targets.
set -euo pipefail
export QV_LINUX_BUILD_DIR="$(cd "$(dirname "$0")/.." && pwd)/build"
source "$(dirname "$0")/lib/deliverables.sh"

[ -x "$QV_LINUX_BUILD_DIR/host/qvhost" ] || { echo "run scripts/test.sh first: it builds $QV_LINUX_BUILD_DIR" >&2; exit 1; }

"$qv_root/scripts/install-cross-deps.sh" windows-x64

start=$SECONDS
qv_build_target windows-x64
echo "windows-x64: built in $((SECONDS - start)) s"

qv_collect_target linux-x86_64
qv_collect_target windows-x64
"$qv_root/scripts/smoke-deliverables.sh" linux-x86_64 windows-x64
