#pragma once

#include "EngineHarness.h"
#include "OutputChecker.h"

#include <array>

namespace velloran::test
{
/** A seeded, busy and careless player in a busy host: all sixteen channels, overlapping
    and repeated note-ons, keys struck again right after their release, teaching chords,
    pedal, wheels, a learned controller, transpose automation, auto walk and test-tone
    toggling, project recalls that move the range and switch modes, transport starts, tempo
    changes between and inside blocks, wobbling positions, stretches without a position or a
    tempo, loops and jumps of the play head, the host's panic. Writes straight into a MidiBuffer the caller
    has sized, so it allocates nothing itself. */
class RandomPerformer
{
public:
    explicit RandomPerformer (juce::int64 seed);

    /** Fills `midi` with the events of one block and nudges the processor and transport. */
    void nextBlock (juce::MidiBuffer& midi, int numSamples, PluginProcessor& processor, ManualPlayHead& playHead);

    /** Note-offs for every note still held and the pedal up on every channel. */
    void releaseEverything (juce::MidiBuffer& midi);

private:
    void add (juce::MidiBuffer& midi, int position, int status, int data1, int data2 = -1);

    void recallAProject (PluginProcessor& processor);

    juce::Random random;
    std::array<std::array<bool, 128>, 16> held {};
    double ppq = 0.0;
    double loopStart = 0.0, loopEnd = -1.0;   // no loop while loopEnd < loopStart
    int lastReleasedNote = 60, lastReleasedChannel = 0;
    int positionlessBlocks = 0;
};

} // namespace velloran::test
