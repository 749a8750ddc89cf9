# Settings for the MinGW-w64 builds of the plug-ins and the host tool.

# Debian's JUCE leaves zlib, libpng and libjpeg out of its modules; on Linux it takes them from the
# system, on Windows they are linked statically: zlib from libz-mingw-w64-dev, png and jpeg built for
# the target by scripts/build-mingw-deps.sh.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
find_path(QV_PNG_INCLUDE_DIR png.h REQUIRED)
find_path(QV_JPEG_INCLUDE_DIR jpeglib.h REQUIRED)
find_path(QV_ZLIB_INCLUDE_DIR zlib.h REQUIRED)
find_library(QV_PNG_LIBRARY NAMES png16 png REQUIRED)
find_library(QV_JPEG_LIBRARY NAMES jpeg REQUIRED)
find_library(QV_ZLIB_LIBRARY NAMES z zlib REQUIRED)

add_library(qv_windows_image_libs INTERFACE)
target_include_directories(qv_windows_image_libs INTERFACE
    "${QV_PNG_INCLUDE_DIR}" "${QV_JPEG_INCLUDE_DIR}" "${QV_ZLIB_INCLUDE_DIR}")
target_link_libraries(qv_windows_image_libs INTERFACE
    "${QV_PNG_LIBRARY}" "${QV_JPEG_LIBRARY}" "${QV_ZLIB_LIBRARY}")

function(qv_windows_plugin_settings)
    target_link_libraries(QvTarvex PUBLIC qv_windows_image_libs)

    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        # The 32-bit VST3 factory is a stdcall function; hosts look it up undecorated.
        target_link_options(QvTarvex_VST3 PRIVATE "-Wl,--kill-at")

        # Older 32-bit VST2 hosts look for the entry point under the name "main"; JUCE only exports it
        # when built with MSVC.
        target_sources(QvTarvex_VST PRIVATE "${PROJECT_SOURCE_DIR}/cmake/windows/QvTarvex_VST2_x86.def")
    endif()
endfunction()
