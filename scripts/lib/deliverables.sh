# Functions shared by deliverables.sh, smoke-deliverables.sh and ci-windows-smoke.sh (sourced, not run).
# Targets: linux-x86_64 (the main build), linux-i386, windows-x64, windows-x86.

qv_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
qv_work="${QV_DELIVERABLES_DIR:-$qv_root/build-deliverables}"
qv_out="$qv_work/out"
qv_jobs="${QV_JOBS:-$(nproc)}"

# The build folder of a target; QV_LINUX_BUILD_DIR lets the main build's folder stand for linux-x86_64.
qv_build_dir() {
    if [ "$1" = linux-x86_64 ] && [ -n "${QV_LINUX_BUILD_DIR:-}" ]; then
        echo "$QV_LINUX_BUILD_DIR"
    else
        echo "$qv_work/$1"
    fi
}

qv_toolchain_args() {
    case "$1" in
        linux-x86_64) ;;
        linux-i386)   echo "-DCMAKE_TOOLCHAIN_FILE=$qv_root/cmake/toolchain-linux-i386.cmake" ;;
        windows-x64)  echo "-DCMAKE_TOOLCHAIN_FILE=$qv_root/cmake/toolchain-windows-x64.cmake -DQV_DEPS_PREFIX=$qv_work/deps/windows-x64" ;;
        windows-x86)  echo "-DCMAKE_TOOLCHAIN_FILE=$qv_root/cmake/toolchain-windows-x86.cmake -DQV_DEPS_PREFIX=$qv_work/deps/windows-x86" ;;
        *) echo "unknown target $1" >&2; return 1 ;;
    esac
}

# Configures and builds the plug-ins and the host tool of one target.
qv_build_target() {
    local target="$1" dir
    dir="$(qv_build_dir "$target")"

    case "$target" in
        windows-*) "$qv_root/scripts/build-mingw-deps.sh" "${target#windows-}" "$qv_work/deps/$target" ;;
    esac

    # shellcheck disable=SC2046
    cmake -S "$qv_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF \
        $(qv_toolchain_args "$target") >/dev/null
    cmake --build "$dir" -j "$qv_jobs" --target QvTarvex_VST3 QvTarvex_VST qvhost
}

# Copies one target's plug-ins into the output folder under their shipping names.
qv_collect_target() {
    local target="$1" artefacts
    artefacts="$(qv_build_dir "$target")/QvTarvex_artefacts/Release"

    case "$target" in
        linux-*)
            rm -rf "${qv_out:?}/$target"
            mkdir -p "$qv_out/$target"
            cp -r "$artefacts/VST3/QV-Tarvex.vst3" "$qv_out/$target/"
            cp "$artefacts/VST/QV-Tarvex.so" "$qv_out/$target/"
            ;;
        windows-x64|windows-x86)
            # Shipped as single files: the module, not JUCE's bundle folder around it.
            local suffix="" arch_folder=x86-win
            [ "$target" = windows-x64 ] && suffix="(x64)" && arch_folder=x86_64-win
            mkdir -p "$qv_out/windows"
            cp "$artefacts/VST3/QV-Tarvex.vst3/Contents/$arch_folder/QV-Tarvex.vst3" "$qv_out/windows/QV-Tarvex$suffix.vst3"
            cp "$artefacts/VST/QV-Tarvex.dll" "$qv_out/windows/QV-Tarvex$suffix.dll"
            ;;
    esac
}

# The deliverables of a target, one per line, VST3 first.
qv_deliverables() {
    case "$1" in
        linux-*)     printf '%s\n' "$qv_out/$1/QV-Tarvex.vst3" "$qv_out/$1/QV-Tarvex.so" ;;
        windows-x64) printf '%s\n' "$qv_out/windows/QV-Tarvex(x64).vst3" "$qv_out/windows/QV-Tarvex(x64).dll" ;;
        windows-x86) printf '%s\n' "$qv_out/windows/QV-Tarvex.vst3" "$qv_out/windows/QV-Tarvex.dll" ;;
    esac
}

# True when this machine runs 32-bit x86 Linux programs itself (some kernels run only 64-bit ones).
qv_runs_i386_natively() {
    local probe
    probe="$(qv_build_dir linux-i386)/host/qvhost"
    [ -x "$probe" ] || probe=/usr/lib/wine/wine
    [ -x "$probe" ] || return 1
    "$probe" >/dev/null 2>&1
    [ $? -ne 126 ]
}

qv_wine_env() {
    export WINEPREFIX="$qv_work/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
    fi
}

# Prints the command that runs a target's host tool on this machine.
qv_host_command() {
    local target="$1" dir
    dir="$(qv_build_dir "$target")"

    case "$target" in
        linux-x86_64) echo "$dir/host/qvhost" ;;
        linux-i386)
            if qv_runs_i386_natively; then echo "$dir/host/qvhost"
            else echo "qemu-i386 -L / $dir/host/qvhost"; fi ;;
        windows-x64) echo "/usr/lib/wine/wine64 $dir/host/qvhost.exe" ;;
        windows-x86) echo "/usr/lib/wine/wine $dir/host/qvhost.exe" ;;
    esac
}
