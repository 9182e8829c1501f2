#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace velloran::test
{
/** Counts what a DAW listens for to mark its project modified: a change to the plug-in's
    state that is not a host parameter. */
struct ProjectChangeCounter final : public juce::AudioProcessorListener
{
    int told = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++told;
    }
};
} // namespace velloran::test
