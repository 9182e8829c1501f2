#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "HostedPlugin.h"

#include <memory>

namespace velloran::host
{
/** The URI of the plug-in a .lv2 bundle's manifest declares, or an empty string. */
juce::String lv2PluginUri (const juce::File& bundle);

/** The description JUCE's LV2 hosting (lilv) gives of the plug-in in the bundle. Fails, with
    the reason in `error`, when another bundle on the LV2 path declares the same URI: lilv
    keeps the first one it finds, so the copy asked for would not be the one loaded. */
bool describeLv2 (const juce::File& bundle, juce::PluginDescription& description, juce::String& error);

/** Loads the plug-in of a .lv2 bundle through JUCE's LV2 hosting, exactly as a host does, and
    prepares it. Returns nullptr and fills `error` on failure. */
std::unique_ptr<juce::AudioPluginInstance> loadLv2 (const juce::File& bundle, double sampleRate, int blockSize,
                                                    juce::String& error, Buses buses = Buses::all);
} // namespace velloran::host
