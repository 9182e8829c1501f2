#pragma once

#include "EngineHarness.h"

#include <array>

namespace velloran::test
{
/** A seeded, busy and careless player: all sixteen channels, overlapping and repeated
    note-ons, teaching chords, pedal, wheels, a learned controller, transpose automation,
    auto walk toggling, transport starts and tempo jumps. Writes straight into a MidiBuffer
    the caller has sized, so it allocates nothing itself. */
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

    juce::Random random;
    std::array<std::array<bool, 128>, 16> held {};
    double ppq = 0.0;
};

/** Tracks every note-on/note-off (per channel and note) of a stream of output blocks and
    checks that each message is well-formed. */
class OutputChecker
{
public:
    /** Returns a description of the first malformed message, or an empty string. */
    std::string addBlock (const juce::MidiBuffer& midi, int numSamples);

    /** Notes still sounding, as "note/channel". */
    std::vector<std::string> hangingNotes() const;

    int noteOnsSeen() const noexcept { return noteOns; }

private:
    int noteOns = 0;
    std::array<std::array<bool, 128>, 16> sounding {};
};
} // namespace velloran::test
