# What the LV2 bundle needs on top of juce_add_plugin with Debian's JUCE 7.0.5.
#
# The URI: Debian's JUCE defines JucePlugin_LV2URI as the product name before the LV2
# wrapper reads the LV2URI given to juce_add_plugin, so the bundle would name its plug-in
# "Velloran", a relative URI hosts reject. The LV2 target gets the URI itself; no other
# format reads it, so the VST3 and the app are untouched.
#
# The TTL files: JUCE 7.0.5 writes the scale points of stepped parameters as normalised
# values next to a range in the parameter's own units (the units the wrapper reads back),
# marks no parameter as integer, and writes a few statements lv2_validate rejects. Nothing
# in the parameter definitions can change that without changing the VST3, so the files are
# finished after JUCE's helper has written them (tools/lv2/finish-ttl.py says what changes).
function(velloran_finish_lv2 target shared_code_target)
    target_compile_definitions(${target} PRIVATE
        "JucePlugin_LV2URI=\"$<TARGET_PROPERTY:${shared_code_target},JUCE_LV2URI>\"")

    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    # Runs after JUCE's own post-build step, which writes the TTL files.
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/lv2/finish-ttl.py "$<TARGET_FILE_DIR:${target}>"
        VERBATIM)
endfunction()
