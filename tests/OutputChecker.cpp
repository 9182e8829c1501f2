#include "OutputChecker.h"

namespace velloran::test
{
std::string OutputChecker::addBlock (const juce::MidiBuffer& midi, int numSamples)
{
    for (const auto event : midi)
    {
        const auto* d = event.data;
        const int size = event.numBytes;
        const int status = d[0];

        if (event.samplePosition < 0 || (numSamples > 0 && event.samplePosition >= numSamples))
            return "event outside the block at " + std::to_string (event.samplePosition);

        if (status == 0xf0)
            continue;

        // System messages a clock sends (Song Position, the real-time ones) pass through.
        if ((status == 0xf2 && size == 3) || (status >= 0xf8 && size == 1))
            continue;

        const int expectedSize = (status & 0xf0) == 0xc0 || (status & 0xf0) == 0xd0 ? 2 : 3;

        if (status < 0x80 || status >= 0xf0 || size != expectedSize)
            return "malformed message with status " + std::to_string (status) + " and size " + std::to_string (size);

        for (int i = 1; i < size; ++i)
            if (d[i] >= 0x80)
                return "data byte out of range in status " + std::to_string (status);

        auto& channelNotes = sounding[(size_t) (status & 0x0f)];
        const auto where = " key " + std::to_string (d[1]) + " channel " + std::to_string ((status & 0x0f) + 1)
                         + " at " + std::to_string (event.samplePosition);

        if ((status & 0xf0) == 0x90 && d[2] > 0)
        {
            if (channelNotes[d[1]])
                return "note-on for a sounding" + where;

            channelNotes[d[1]] = true;
            ++noteOns;
        }
        else if ((status & 0xf0) == 0x80 || (status & 0xf0) == 0x90)
        {
            if (! channelNotes[d[1]])
                return "note-off for a silent" + where;

            channelNotes[d[1]] = false;
        }
    }

    return {};
}

std::vector<std::string> OutputChecker::hangingNotes() const
{
    std::vector<std::string> result;
    for (int channel = 0; channel < 16; ++channel)
        for (int note = 0; note < 128; ++note)
            if (sounding[(size_t) channel][(size_t) note])
                result.push_back (std::to_string (note) + "/" + std::to_string (channel + 1));
    return result;
}
} // namespace velloran::test
