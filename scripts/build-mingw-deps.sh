#!/usr/bin/env bash
# Builds libpng and libjpeg as static libraries for one MinGW-w64 target from Debian's source packages
# (Debian's JUCE uses the system's image libraries, and Debian packages none for MinGW).
#   build-mingw-deps.sh x64|x86 PREFIX
# Installs into PREFIX/include and PREFIX/lib; does nothing when PREFIX is complete.
set -euo pipefail
source "$(dirname "$0")/lib/apt.sh"
root="$(cd "$(dirname "$0")/.." && pwd)"
arch="$1"
prefix="$2"
jobs="${QV_JOBS:-$(nproc)}"
toolchain="$root/cmake/toolchain-windows-$arch.cmake"
[ -f "$toolchain" ] || { echo "unknown Windows architecture '$arch'" >&2; exit 1; }

if [ -f "$prefix/lib/libpng16.a" ] && [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/include/png.h" ] \
   && [ -f "$prefix/include/jpegint.h" ]; then
    exit 0
fi

sources="$(dirname "$prefix")/sources"
mkdir -p "$sources"

# apt-get source needs deb-src entries; they are added beside the machine's own entries when missing.
ensure_deb_src() {
    if grep -rqs '^[[:space:]]*\(deb-src\|Types:.*deb-src\)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    local sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            | $sudo_cmd tee /etc/apt/sources.list.d/qv-deb-src.sources >/dev/null
    else
        grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
            | $sudo_cmd tee /etc/apt/sources.list.d/qv-deb-src.list >/dev/null
    fi
    qv_apt_get update -qq >&2
}

# Unpacks a Debian source package once; prints its folder. Tries each version the source lists offer,
# newest first, since a mirror may lack the newest one.
unpack_source() {
    local package="$1" folder version
    folder="$(find "$sources" -maxdepth 1 -mindepth 1 -type d -name "$2-*" | head -n 1)"
    if [ -z "$folder" ]; then
        ensure_deb_src
        for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -r -V); do
            if (cd "$sources" && apt-get source -qq "$package=$version") >&2; then
                break
            fi
        done
        folder="$(find "$sources" -maxdepth 1 -mindepth 1 -type d -name "$2-*" | head -n 1)"
        [ -n "$folder" ] || { echo "cannot fetch the source package $package" >&2; exit 1; }
    fi
    echo "$folder"
}

png_src="$(unpack_source libpng1.6 libpng1.6)"
jpeg_src="$(unpack_source libjpeg-turbo libjpeg-turbo)"

work="$(dirname "$prefix")/build-$arch"
rm -rf "$work"
mkdir -p "$work"

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain"
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=ON)

cmake -S "$jpeg_src" -B "$work/jpeg" "${common[@]}" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=ON >/dev/null
cmake --build "$work/jpeg" -j "$jobs" --target jpeg-static >/dev/null
mkdir -p "$prefix/lib" "$prefix/include"
cp "$work/jpeg/libjpeg.a" "$prefix/lib/libjpeg.a"
cp "$jpeg_src/jpeglib.h" "$jpeg_src/jpegint.h" "$jpeg_src/jmorecfg.h" "$jpeg_src/jerror.h" "$work/jpeg/jconfig.h" "$prefix/include/"

cmake -S "$png_src" -B "$work/png" "${common[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON >/dev/null
cmake --build "$work/png" -j "$jobs" --target png_static >/dev/null
cp "$work/png/libpng16.a" "$prefix/lib/libpng16.a"
cp "$png_src/png.h" "$png_src/pngconf.h" "$work/png/pnglibconf.h" "$prefix/include/"

rm -rf "$work"
echo "built libpng and libjpeg for Windows $arch into $prefix"
