#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace velloran::test
{
/** Hands our state to a hosted Velloran inside the host's own state format, as a project
    recall does: our bytes in the "IComponent" entry of a VST3 host state, or in the
    plug-in's state property of an LV2 host state (lilv's Turtle, taken from the instance
    itself so that everything around our bytes is what the host would store). */
void restoreOurState (juce::AudioPluginInstance& plugin, const juce::XmlElement& ours);

/** Our own state bytes as they sit inside the LV2 host's state of a hosted LV2 Velloran. */
juce::MemoryBlock ourStateInsideLv2 (juce::AudioPluginInstance& plugin);
} // namespace velloran::test
