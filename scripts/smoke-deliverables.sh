#!/usr/bin/env bash
# Smoke-tests the collected deliverables of the given targets (default: all four) with the host tool
# built for each platform: identity, 610 parameters, finite and audible output for a sine, the editor
# opening in a window, and a state handed on from build to build (VST2 into VST3, 64-bit into 32-bit and back, Linux into Windows and back).
# Windows files are also checked for their architecture, exports and system-only DLL imports.
# Runs under a virtual X display; called by deliverables.sh and ci-windows-smoke.sh after their builds.
#   smoke-deliverables.sh [TARGET ...]
set -euo pipefail
source "$(dirname "$0")/lib/deliverables.sh"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(linux-x86_64 linux-i386 windows-x64 windows-x86)

states="$qv_work/smoke-states"
rm -rf "$states"
mkdir -p "$states"
failures=0
passes=0
skipped=()

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { passes=$((passes + 1)); }

# A path as the host tool of a target sees it (wine maps the Linux root to drive Z:).
host_path() {
    case "$1" in
        windows-*) local p="Z:$2"; echo "${p//\//\\}" ;;
        *) echo "$2" ;;
    esac
}

# run_smoke TARGET PLUGIN [qvhost smoke options...]; options naming files take Linux paths.
run_smoke() {
    local target="$1" plugin="$2" args=() cmd
    shift 2
    while [ $# -gt 0 ]; do
        case "$1" in
            --state-in|--state-out) args+=("$1" "$(host_path "$target" "$2")"); shift 2 ;;
            *) args+=("$1"); shift ;;
        esac
    done
    read -r -a cmd <<< "$(qv_host_command "$target")"
    echo "== $target: $(basename "$plugin") ${args[*]}"
    # wine ends lines with CR; the checks are read from the tool's output.
    if ! "${cmd[@]}" smoke "$(host_path "$target" "$plugin")" "${args[@]}" 2>&1 | tr -d '\r' \
            | grep -v -e '^X connection' -e 'fixme:' | tee "$states/last.log"; then
        :
    fi
    if grep -q '^FAIL' "$states/last.log" || ! grep -q '^ok    audible output' "$states/last.log"; then
        fail "$target $(basename "$plugin")"
        return 1
    fi
    pass
}

# Architecture, exports and imports of a Windows file; only DLLs that come with Windows may be imported.
check_windows_file() {
    local file="$1" format="$2" exports="$3" dump dll export before=$failures
    dump="$(x86_64-w64-mingw32-objdump -p "$file" 2>/dev/null)" || { fail "cannot read $file"; return; }
    grep -q "file format $format" <<< "$dump" || fail "$(basename "$file") is not $format"
    for export in $exports; do
        grep -qE "^\s+\[ *[0-9]+\] $export\$" <<< "$dump" || fail "$(basename "$file") does not export $export"
    done
    for dll in $(sed -n 's/^\s*DLL Name: //p' <<< "$dump" | tr 'A-Z' 'a-z'); do
        case "$dll" in
            kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|ole32.dll|oleaut32.dll|comdlg32.dll|\
            imm32.dll|shlwapi.dll|version.dll|wininet.dll|winmm.dll|ws2_32.dll|wsock32.dll|dxgi.dll|msvcrt.dll|\
            rpcrt4.dll|comctl32.dll|d2d1.dll|dwrite.dll|uxtheme.dll|dwmapi.dll) ;;
            *) fail "$(basename "$file") needs $dll, which Windows does not provide" ;;
        esac
    done
    [ $failures -eq $before ] || return 0
    echo "ok    $(basename "$file"): $format, exports $exports, system DLLs only"
    pass
}

has() { local t; for t in "${targets[@]}"; do [ "$t" = "$1" ] && return 0; done; return 1; }

if has windows-x64; then
    check_windows_file "$qv_out/windows/QV-Tarvex(x64).vst3" pei-x86-64 "GetPluginFactory InitDll ExitDll"
    check_windows_file "$qv_out/windows/QV-Tarvex(x64).dll" pei-x86-64 "VSTPluginMain"
fi
if has windows-x86; then
    check_windows_file "$qv_out/windows/QV-Tarvex.vst3" pei-i386 "GetPluginFactory InitDll ExitDll"
    check_windows_file "$qv_out/windows/QV-Tarvex.dll" pei-i386 "VSTPluginMain main"
fi

if has windows-x64 || has windows-x86; then
    qv_wine_env
fi

# The runnable targets, in the order the state travels.
chain=()
for target in linux-x86_64 linux-i386 windows-x64 windows-x86; do
    has "$target" || continue
    if [ "$target" = windows-x86 ] && ! qv_runs_i386_natively; then
        # 32-bit wine needs a kernel that runs 32-bit processes; the file checks above still apply.
        skipped+=("$target (this machine's kernel runs no 32-bit processes, which 32-bit wine needs)")
        continue
    fi
    chain+=("$target")
done

# Each build loads the state the previous one saved, checks the value set there, sets a new one and
# saves. The VST2 saves a plain chunk, the VST3 its own state with the chunk inside a VST2 bank.
step=0
previous=""
run_chain_step() {
    local target="$1" plugin="$2" extra=()
    step=$((step + 1))
    local value="0.$((10 + step * 7))"
    if [ -n "$previous" ]; then
        extra+=(--state-in "$states/$previous.state" --expect "rndrg_f=$(cat "$states/$previous.value")")
    fi
    if run_smoke "$target" "$plugin" "${extra[@]}" --editor --set "rndrg_f=$value" --state-out "$states/$step.state"; then
        echo "$value" > "$states/$step.value"
        previous=$step
    fi
}

for target in "${chain[@]}"; do
    mapfile -t files < <(qv_deliverables "$target")
    if [ "$target" = linux-x86_64 ]; then
        run_chain_step "$target" "${files[1]}"
        run_chain_step "$target" "${files[0]}"
    else
        run_chain_step "$target" "${files[0]}"
        run_chain_step "$target" "${files[1]}"
    fi
done

# Back to the first build: a state from the last one (Windows, where it ran) loads on Linux.
if [ ${#chain[@]} -gt 1 ]; then
    mapfile -t files < <(qv_deliverables "${chain[0]}")
    run_chain_step "${chain[0]}" "${files[0]}"
fi

# Hosts of the 32-bit VST2 may call "main" instead of "VSTPluginMain".
for target in "${chain[@]}"; do
    case "$target" in
        windows-x86) mapfile -t files < <(qv_deliverables "$target")
                     run_smoke "$target" "${files[1]}" --vst2-entry main || true ;;
    esac
done

# Ends the wine server this run started for its own prefix.
if [ -n "${WINEPREFIX:-}" ]; then
    /usr/lib/wine/wineserver -k 2>/dev/null || true
fi

for s in "${skipped[@]}"; do
    echo "NOT RUN: $s"
done

echo "smoke tests of ${chain[*]}:"
echo "smoke: $passes passed, $failures failed"
[ $failures -eq 0 ]
