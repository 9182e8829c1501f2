#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace velloran
{
/** The host's time position for hosts that send it only when it changes. An LV2 host sends
    a time:Position when the transport starts, stops, jumps or changes tempo, and nothing
    while it plays on; JUCE's LV2 wrapper then reports no position at all for the block. The
    last position sent holds until the next one: while it says the transport plays, it runs
    on at its tempo, so every block has the position a host reporting each block would give. */
class TimePositionHold
{
public:
    using PositionInfo = juce::Optional<juce::AudioPlayHead::PositionInfo>;

    /** The position at the start of a block of `numSamples`: the host's when it sent one,
        else the last one sent, moved on by the samples played since. Allocates nothing. */
    PositionInfo next (const PositionInfo& fromHost, int numSamples, double sampleRate) noexcept;

    /** Forgets the last position (a new rate or a restart: the host sends a fresh one). */
    void reset() noexcept;

private:
    PositionInfo last;
    juce::int64 samplesSinceLast = 0;
};
} // namespace velloran
