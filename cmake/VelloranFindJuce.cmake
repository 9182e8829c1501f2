# Finds JUCE 7.0.5 or any later release.
#
# JUCE's package version file accepts only the exact version asked for, so asking for
# 7.0.5 would turn away JUCE 8 and asking for 8 would turn away Debian's 7.0.5. JUCE is
# therefore found without a version and the lowest one Velloran builds with is checked here.
set(VELLORAN_MINIMUM_JUCE_VERSION 7.0.5)

find_package(JUCE CONFIG REQUIRED)

if(NOT DEFINED JUCE_VERSION OR JUCE_VERSION STREQUAL "")
    message(FATAL_ERROR
        "The JUCE found at ${JUCE_DIR} does not say which version it is; "
        "Velloran needs JUCE ${VELLORAN_MINIMUM_JUCE_VERSION} or later.")
endif()

if(JUCE_VERSION VERSION_LESS VELLORAN_MINIMUM_JUCE_VERSION)
    message(FATAL_ERROR
        "Velloran needs JUCE ${VELLORAN_MINIMUM_JUCE_VERSION} or later, but the JUCE found at "
        "${JUCE_DIR} is ${JUCE_VERSION}. Point JUCE_DIR at a newer installation "
        "(for example -DJUCE_DIR=<prefix>/lib/cmake/JUCE-<version>).")
endif()

message(STATUS "Velloran: building with JUCE ${JUCE_VERSION} from ${JUCE_DIR}")
