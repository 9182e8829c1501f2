#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <string>
#include <vector>

namespace velloran::test
{
/** Tracks every note-on/note-off (per channel and note) of a stream of output blocks and
    checks, block by block, that each message is well-formed and that the stream stays
    balanced: no note-on for a key already sounding, no note-off for a silent key. An
    all-notes-off is only a safety net: it ends nothing here, every note needs its own. */
class OutputChecker
{
public:
    /** Returns a description of the first malformed or unbalanced message, or an empty string. */
    std::string addBlock (const juce::MidiBuffer& midi, int numSamples);

    /** Notes still sounding, as "note/channel". */
    std::vector<std::string> hangingNotes() const;

    int noteOnsSeen() const noexcept { return noteOns; }

private:
    int noteOns = 0;
    std::array<std::array<bool, 128>, 16> sounding {};
};
} // namespace velloran::test
