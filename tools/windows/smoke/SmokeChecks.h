#pragma once

#include "SmokeReport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace velloran::smoke
{
/** The sample rate of every check: the worked walk example's note-off delay of 2 ms is
    88 samples at 44.1 kHz. */
constexpr double sampleRate = 44100.0;
constexpr int maxBlockSize = 512;

/** What the checks work on: the DLL inside the bundle (JUCE 7's Windows hosting does not
    resolve bundle folders) and a folder for files worth looking at afterwards. */
struct SmokeTarget
{
    juce::File plugin;
    juce::File outputFolder;
};

/** One instance of the plug-in from the DLL inside the bundle, prepared at `sampleRate`;
    nullptr (and a failed check) when it does not load. */
std::unique_ptr<juce::AudioPluginInstance> loadInstance (const juce::File& plugin, SmokeReport& report);

// Each check group records its checks in the report; a group that cannot continue (no
// instance) records the failure and returns.
void checkIdentity (const SmokeTarget&, SmokeReport&);
void checkWalk (const SmokeTarget&, SmokeReport&);
void checkState (const SmokeTarget&, SmokeReport&);
void checkSettingsLocation (const SmokeTarget&, SmokeReport&);
void checkEditor (const SmokeTarget&, SmokeReport&);
} // namespace velloran::smoke
