# Walks the demo file through the built VST3 and the built LV2 with the host tool: both load,
# the LV2 names itself by its URI, and the two walked MIDI files are the same bytes.
set(ENV{VELLORAN_SETTINGS_DIR} "${OUT}/settings")

foreach(format VST3 LV2)
    file(MAKE_DIRECTORY "${OUT}/${format}")
    execute_process(
        COMMAND "${HOST}" "${${format}}" --midi "${MIDI}"
            --out-midi "${OUT}/${format}/walked.mid" --out-wav "${OUT}/${format}/walked.wav"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors)
    message("${format}:\n${output}${errors}")

    if(NOT result EQUAL 0)
        message(FATAL_ERROR "velloran-host failed on the ${format} with ${result}")
    endif()

    foreach(expected "name:       Velloran" "vendor:     Quillmere" "format:     ${format}")
        string(FIND "${output}" "${expected}" found)
        if(found EQUAL -1)
            message(FATAL_ERROR "missing '${expected}' in the ${format}'s identity")
        endif()
    endforeach()

    string(REGEX MATCH "peak ([0-9.e-]+)" peakMatch "${output}")
    if(NOT CMAKE_MATCH_1 OR CMAKE_MATCH_1 LESS 0.05)
        message(FATAL_ERROR "the ${format}'s test tone is not audible (peak '${CMAKE_MATCH_1}')")
    endif()
endforeach()

file(SHA256 "${OUT}/VST3/walked.mid" vst3Midi)
file(SHA256 "${OUT}/LV2/walked.mid" lv2Midi)
if(NOT vst3Midi STREQUAL lv2Midi)
    message(FATAL_ERROR "the LV2 walked the demo file differently from the VST3: compare ${OUT}/VST3/walked.mid and ${OUT}/LV2/walked.mid")
endif()
