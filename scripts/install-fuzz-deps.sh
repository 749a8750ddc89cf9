#!/usr/bin/env bash
# Installs the Debian 12 packages the fuzzing build needs on top of install-deps.sh: clang 14, its
# runtime libraries (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer), lld to link the targets
# and llvm-symbolizer for readable reports. Safe to run again.
set -euo pipefail

packages=(clang-14 libclang-rt-14-dev lld-14 llvm-14 xvfb xauth)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo_cmd apt-get update -qq
    $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
