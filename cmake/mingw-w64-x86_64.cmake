# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix).
#
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DVELLORAN_WINDOWS_DEPS=<prefix from tools/windows/build-deps.sh>
#
# tools/windows/build.sh does all of it. Also used to cross-build libpng and libjpeg-turbo.
#
# The -posix compilers are used because JUCE relies on std::thread and std::mutex, which the
# -win32 threading model of GCC 12 does not provide.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELLORAN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${VELLORAN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELLORAN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER  ${VELLORAN_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW sysroot Debian's packages install (zlib from
# libz-mingw-w64-dev) plus any prefix the caller adds, never from the Linux system.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${VELLORAN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# BOTH, because JUCE's CMake package lives in the Linux library folder: it is plain CMake
# and host tools (juceaide), so the Linux copy serves the cross build too.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# JUCE's CMake package from Debian's juce-modules-source: the cross toolchain does not
# search the Linux library folders on its own.
if(NOT DEFINED JUCE_DIR AND EXISTS /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5)
    set(JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "JUCE's CMake package")
endif()

# Static libgcc, libstdc++ and winpthread: the plug-in DLL and the tools then import only
# Windows system DLLs, so nothing else has to be shipped next to them.
# Release binaries are stripped (Windows keeps symbols out of shipped DLLs; without this the
# static runtime's symbols and debug sections nearly double the plug-in's size).
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
    set(CMAKE_${kind}_LINKER_FLAGS_RELEASE_INIT "-s")
endforeach()
