# Shared part of the MinGW-w64 toolchains: the including file sets QV_MINGW_TRIPLE first.
# Debian's posix-thread compilers are used because JUCE needs std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER   ${QV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${QV_MINGW_TRIPLE}-windres)
set(CMAKE_AR           ${QV_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB       ${QV_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries built for this target by scripts/deliverables.sh (png, jpeg) live under QV_DEPS_PREFIX;
# zlib comes from Debian's libz-mingw-w64-dev in the MinGW root.
set(CMAKE_FIND_ROOT_PATH /usr/${QV_MINGW_TRIPLE})
if(DEFINED QV_DEPS_PREFIX)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${QV_DEPS_PREFIX}")
    list(APPEND CMAKE_PREFIX_PATH "${QV_DEPS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Plug-ins and tools depend on system DLLs only: the compiler's runtime and winpthread are linked in;
# symbols are stripped as in any release of a Windows plug-in.
set(CMAKE_EXE_LINKER_FLAGS_INIT    "-static -static-libgcc -static-libstdc++ -s")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -s")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -s")
