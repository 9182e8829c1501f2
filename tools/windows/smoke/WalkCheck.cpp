// The worked walk example through processBlock, as a Windows host plays it.

#include "SmokeChecks.h"

#include "MidiText.h"
#include "OfflineRender.h"

namespace velloran::smoke
{
void checkWalk (const SmokeTarget& target, SmokeReport& report)
{
    // E anchors and sounds. G lies two enabled keys (C major) above the anchor, so the output
    // moves up two keys to G; D lies one below, so it moves down one to F. A replaced note
    // ends 2 ms (88 samples) after its successor starts; releasing D ends F at once.
    juce::MidiMessageSequence input;
    input.addEvent (at (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 10));
    input.addEvent (at (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 100));
    input.addEvent (at (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 200));
    input.addEvent (at (juce::MidiMessage::noteOff (1, 62), 300));

    const juce::String expected = "on64@10 on67@100 off64@188 on65@200 off67@288 off65@300";

    // Block sizes that put the events mid-block (512), exactly on block starts (100), and each
    // delayed note-off into the block after the note-on that replaced its note (64). The delay
    // is carried one block only, so blocks shorter than 2 ms shorten it by design.
    for (const int blockSize : { 512, 100, 64 })
    {
        auto instance = loadInstance (target.plugin, report);

        if (instance == nullptr)
            return;

        host::RenderSettings settings;
        settings.sampleRate = sampleRate;
        settings.blockSize = blockSize;
        settings.totalSamples = 1024;
        settings.transportPlaying = false;

        const auto result = host::renderOffline (*instance, input, settings);
        report.expectEqual ("walked MIDI in blocks of " + juce::String (blockSize), describe (result.midi), expected);
    }
}
} // namespace velloran::smoke
