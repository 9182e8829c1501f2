#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace velloran::host
{
/** Loads the first plug-in of a .vst3 bundle through JUCE's VST3 hosting, exactly as a
    host does, and prepares it. Returns nullptr and fills `error` on failure. */
std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::File& bundle, double sampleRate, int blockSize,
                                                     juce::String& error);

/** Which buses a host switches on: every one, or only those on by default (a host that
    connects only the ports it must). */
enum class Buses
{
    all,
    onlyDefault
};

/** Creates the plug-in a description names, with its buses as asked, prepared as a host
    prepares it. Returns nullptr and fills `error` on failure. */
std::unique_ptr<juce::AudioPluginInstance> instantiate (juce::AudioPluginFormat& format, const juce::PluginDescription& description,
                                                        double sampleRate, int blockSize, juce::String& error,
                                                        Buses buses = Buses::all);

/** The description the VST3 factory gives of the first plug-in in the bundle. */
bool describeVst3 (const juce::File& bundle, juce::PluginDescription& description);

/** A .vst3 or, where the host core hosts LV2, a .lv2 bundle, by its extension. */
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle, double sampleRate, int blockSize,
                                                       juce::String& error);
bool describePlugin (const juce::File& bundle, juce::PluginDescription& description, juce::String& error);

/** A host parameter by its display name, or nullptr (VST3 hosts also see JUCE's hidden
    MIDI-controller parameters, so ours are found by name). */
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name);

/** A multi-line human-readable identity: name, vendor, version, category, buses, parameters. */
juce::String describeIdentity (juce::AudioPluginInstance& plugin, const juce::PluginDescription& description);
} // namespace velloran::host
