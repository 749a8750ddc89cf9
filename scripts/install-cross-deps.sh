#!/usr/bin/env bash
# Installs the Debian 12 packages the cross builds and their smoke tests need, on top of install-deps.sh:
# MinGW-w64 (posix threads) with zlib, the i386 libraries for 32-bit Linux, wine to run the Windows
# builds, qemu-user to run 32-bit Linux programs where the kernel runs no 32-bit processes, and the
# tools that fetch and build Debian source packages. Safe to run again.
#   install-cross-deps.sh [windows-x64|windows-x86|linux-i386 ...]   (default: all)
set -euo pipefail
source "$(dirname "$0")/lib/apt.sh"

targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(windows-x64 windows-x86 linux-i386)

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

packages=(dpkg-dev patch xvfb xauth)
needs_i386=0
for t in "${targets[@]}"; do
    case "$t" in
        windows-x64) packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64) ;;
        windows-x86) packages+=(g++-mingw-w64-i686-posix libz-mingw-w64-dev wine wine64 wine32:i386 qemu-user)
                     needs_i386=1 ;;
        linux-i386)  packages+=(g++-multilib qemu-user libfreetype-dev:i386 libfontconfig1-dev:i386 libx11-dev:i386
                                libxrandr-dev:i386 libxinerama-dev:i386 libxcursor-dev:i386 libxext-dev:i386
                                libasound2-dev:i386 libgl-dev:i386 libpng-dev:i386 libjpeg-dev:i386)
                     needs_i386=1 ;;
        *) echo "unknown target $t" >&2; exit 1 ;;
    esac
done

updated=0
if [ $needs_i386 -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo_cmd dpkg --add-architecture i386
    qv_apt_get update -qq
    updated=1
fi

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    [ $updated -eq 1 ] || qv_apt_get update -qq
    qv_apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
