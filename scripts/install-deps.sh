#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need (clang, its sanitizer and fuzzer
# runtimes, lld and llvm-symbolizer for scripts/fuzz.sh). Safe to run again.
set -euo pipefail
source "$(dirname "$0")/lib/apt.sh"

packages=(
    build-essential cmake ninja-build ccache pkg-config
    juce-modules-source juce-tools fst-dev
    libgtest-dev libbenchmark-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
    libxcursor-dev libxext-dev libgl-dev libcurl4-openssl-dev libgtk-3-dev libwebkit2gtk-4.0-dev
    libpng-dev libjpeg-dev
    xvfb xauth
    clang-14 libclang-rt-14-dev lld-14 llvm-14
    fonts-roboto-unhinted fonts-sil-doulos
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    qv_apt_get update -qq
    qv_apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
