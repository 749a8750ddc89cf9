#!/usr/bin/env bash
# Builds every deliverable of this tree into build-deliverables/out and smoke-tests each one:
#   out/linux-x86_64/  QV-Tarvex.vst3 (bundle), QV-Tarvex.so     the main build
#   out/linux-i386/    QV-Tarvex.vst3 (bundle), QV-Tarvex.so
#   out/windows/       QV-Tarvex(x64).vst3, QV-Tarvex(x64).dll, QV-Tarvex.vst3, QV-Tarvex.dll
# Installs what it needs (Debian 12 packages; png and jpeg for MinGW from Debian's source packages).
# QV_TARGETS picks a subset ("linux-x86_64 windows-x64"), QV_JOBS the parallel jobs. Safe to run again.
set -euo pipefail
source "$(dirname "$0")/lib/deliverables.sh"

read -r -a targets <<< "${QV_TARGETS:-linux-x86_64 linux-i386 windows-x64 windows-x86}"

cross=()
for t in "${targets[@]}"; do
    [ "$t" = linux-x86_64 ] || cross+=("$t")
done

"$qv_root/scripts/install-deps.sh"
[ ${#cross[@]} -eq 0 ] || "$qv_root/scripts/install-cross-deps.sh" "${cross[@]}"

mkdir -p "$qv_out"
times="$qv_out/build-times.txt"
: > "$times"

for t in "${targets[@]}"; do
    echo "=== building $t"
    start=$SECONDS
    qv_build_target "$t"
    qv_collect_target "$t"
    echo "$t: $((SECONDS - start)) s" | tee -a "$times"
done

"$qv_root/scripts/smoke-deliverables.sh" "${targets[@]}"

echo "deliverables in $qv_out:"
(cd "$qv_out" && find . -maxdepth 2 -name 'QV-Tarvex*' | sort)
