# Windows (MinGW-w64 cross build) only: supplies what Debian's JUCE leaves to the system on
# Linux. Included from the top-level CMakeLists after find_package(JUCE).
#
# Debian removed JUCE's bundled zlib, libpng and libjpeg. On Linux pkg-config finds the
# system copies; for Windows zlib comes from libz-mingw-w64-dev and the other two from the
# prefix tools/windows/build-deps.sh writes.

set(VELLORAN_WINDOWS_DEPS "" CACHE PATH
    "Prefix holding the cross-built libpng and libjpeg (written by tools/windows/build-deps.sh)")

if(NOT EXISTS "${VELLORAN_WINDOWS_DEPS}/lib/libpng16.a" OR NOT EXISTS "${VELLORAN_WINDOWS_DEPS}/lib/libjpeg.a")
    message(FATAL_ERROR "VELLORAN_WINDOWS_DEPS='${VELLORAN_WINDOWS_DEPS}' holds no libpng16.a/libjpeg.a: "
                        "run tools/windows/build-deps.sh <folder> and pass <folder>/prefix")
endif()

# Static archives by file name, so a libz.dll.a import library can never be picked instead.
find_library(VELLORAN_ZLIB_STATIC NAMES libz.a REQUIRED)

add_library(VelloranWindowsImageLibs INTERFACE)
target_include_directories(VelloranWindowsImageLibs SYSTEM INTERFACE "${VELLORAN_WINDOWS_DEPS}/include")
target_link_libraries(VelloranWindowsImageLibs INTERFACE
    "${VELLORAN_WINDOWS_DEPS}/lib/libpng16.a"
    "${VELLORAN_WINDOWS_DEPS}/lib/libjpeg.a"
    "${VELLORAN_ZLIB_STATIC}")

# Every target using JUCE's graphics (the plug-in, the host tool, the smoke test) gets them;
# juce_core needs zlib on its own for its GZIP streams.
target_link_libraries(juce_graphics INTERFACE VelloranWindowsImageLibs)
target_link_libraries(juce_core INTERFACE "${VELLORAN_ZLIB_STATIC}")

# The unit tests need GoogleTest and the Linux test tools; on Windows the Wine smoke test
# (tools/windows) checks the built bundle instead.
if(VELLORAN_BUILD_TESTS)
    message(STATUS "Cross-compiling for Windows: the unit tests are not built")
    set(VELLORAN_BUILD_TESTS OFF CACHE BOOL "Build the unit and end-to-end tests" FORCE)
endif()
