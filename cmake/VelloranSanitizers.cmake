# Sanitizer builds compile only test executables: the VST3 module itself links with
# --no-undefined, which sanitizer runtimes cannot satisfy.
if(VELLORAN_SANITIZE STREQUAL "thread")
    set(VELLORAN_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer -g)
elseif(VELLORAN_SANITIZE STREQUAL "address")
    set(VELLORAN_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -g)
elseif(VELLORAN_SANITIZE STREQUAL "fuzzer")
    # clang only: everything instrumented for libFuzzer; the fuzz targets add the driver.
    set(VELLORAN_SANITIZER_FLAGS -fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer -g)
elseif(NOT VELLORAN_SANITIZE STREQUAL "")
    message(FATAL_ERROR "VELLORAN_SANITIZE must be thread, address, fuzzer or empty")
endif()

if(VELLORAN_SANITIZER_FLAGS)
    set(VELLORAN_BUILD_PLUGIN OFF CACHE BOOL "" FORCE)
    add_compile_options(${VELLORAN_SANITIZER_FLAGS})
    add_link_options(${VELLORAN_SANITIZER_FLAGS})
endif()
