# Walks the demo file through the real bundle with the host tool and checks what it wrote.
file(MAKE_DIRECTORY "${OUT}")
# The tool keeps its settings file beside its outputs, not in the user's folder.
set(ENV{VELLORAN_SETTINGS_DIR} "${OUT}/settings")
execute_process(
    COMMAND "${HOST}" "${BUNDLE}" --midi "${MIDI}" --out-midi "${OUT}/walked.mid" --out-wav "${OUT}/walked.wav"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
message("${output}${errors}")

if(NOT result EQUAL 0)
    message(FATAL_ERROR "velloran-host failed with ${result}")
endif()

foreach(expected "name:       Velloran" "vendor:     Quillmere" "version:    ${VERSION}" "category:   Instrument|Synth")
    string(FIND "${output}" "${expected}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "missing '${expected}' in the identity")
    endif()
endforeach()

file(SIZE "${OUT}/walked.wav" wavSize)
file(SIZE "${OUT}/walked.mid" midiSize)
if(wavSize LESS 10000 OR midiSize LESS 40)
    message(FATAL_ERROR "outputs too small: wav ${wavSize}, midi ${midiSize}")
endif()

string(REGEX MATCH "peak ([0-9.e-]+)" peakMatch "${output}")
if(NOT CMAKE_MATCH_1 OR CMAKE_MATCH_1 LESS 0.05)
    message(FATAL_ERROR "the test tone is not audible in the WAV (peak '${CMAKE_MATCH_1}')")
endif()
