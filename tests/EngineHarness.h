#pragma once

#include "processor/PluginProcessor.h"

#include <string>
#include <vector>

namespace velloran::test
{
/** A transport the tests move by hand. */
class ManualPlayHead final : public juce::AudioPlayHead
{
public:
    bool playing = false;
    double bpm = 120.0;
    bool reportsBpm = true;   // some hosts report a position but no tempo
    juce::Optional<double> ppq;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        if (reportsBpm)
            info.setBpm (bpm);
        info.setPpqPosition (ppq);
        return info;
    }
};

/** Drives a PluginProcessor headless: feed MIDI events into a block, read exactly what
    comes out. Output events are described as "on64@10" / "off64@98" (channel shown as
    "/2" when not 1), "cc123@0", "pb8192@5", etc. */
class EngineHarness
{
public:
    explicit EngineHarness (double sampleRate = 44100.0, int blockSize = 512);

    /** Processes one block; `events` carry their sample positions as timestamps. */
    std::vector<juce::MidiMessage> process (const std::vector<juce::MidiMessage>& events, int numSamples = -1);

    /** The same, described as strings. */
    std::vector<std::string> run (const std::vector<juce::MidiMessage>& events, int numSamples = -1);

    /** Runs empty blocks until `totalSamples` have passed, returning every output event
        with its absolute sample time as timestamp. */
    std::vector<juce::MidiMessage> runFor (int totalSamples, int blockSize);

    void attachPlayHead() { processor.setPlayHead (&playHead); }

    PluginProcessor processor;
    ManualPlayHead playHead;
    bool bypassed = false;   // blocks go through the host's bypassed path
    juce::AudioBuffer<float> audio;
    int blockSize;
    juce::int64 samplesProcessed = 0;
};

juce::MidiMessage noteOn (int note, int position, int channel = 1, int velocity = 100);
juce::MidiMessage noteOff (int note, int position, int channel = 1);
juce::MidiMessage controller (int number, int value, int position, int channel = 1);
juce::MidiMessage pitchWheel (int value, int position, int channel = 1);

std::string describe (const juce::MidiMessage& message);
std::vector<std::string> describe (const std::vector<juce::MidiMessage>& messages);

/** Notes switched on and never switched off again (per channel), described "note/channel". */
std::vector<std::string> hangingNotes (const std::vector<juce::MidiMessage>& messages);

void setKeys (PluginProcessor& processor, std::initializer_list<int> pitchClasses);

/** Prepares a processor as a host does, test tone off, with the auto walk on at a speed and
    unit ("autoWalkSpeed" 0 Whole … 5 32nd, "autoWalkUnit" 0 Straight, 1 Dotted, 2 Triplet). */
void prepareAutoWalk (PluginProcessor& processor, double sampleRate, int maximumBlock, int speed, int unit);
} // namespace velloran::test
