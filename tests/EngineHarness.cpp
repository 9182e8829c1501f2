/*
 * Drives a PluginProcessor one block at a time for tests. process turns timestamped MIDI messages
 * into a MidiBuffer, runs the processor's normal or bypassed path over a cleared stereo buffer,
 * and returns what the processor left in that buffer, stamped with positions within the block. run
 * and runFor build on process, and runFor adds samplesProcessed to give absolute times. The free
 * helpers make timestamped messages, turn output into compact strings and list notes left
 * sounding, while setKeys and prepareAutoWalk set up processor state directly.
 */
#include "EngineHarness.h"

#include <map>

namespace velloran::test
{
EngineHarness::EngineHarness (double sampleRate, int size) : blockSize (size)
{
    // The rate and block size are handed to the processor before prepareToPlay, the same order a
    // host uses.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

std::vector<juce::MidiMessage> EngineHarness::process (const std::vector<juce::MidiMessage>& events, int numSamples)
{
    // A negative count, the default, means one block of the harness's own size; zero stays zero
    // and processes an empty block.
    if (numSamples < 0)
        numSamples = blockSize;

    juce::MidiBuffer midi;
    for (const auto& event : events)
        midi.addEvent (event, (int) event.getTimeStamp());

    // Two channels, old content dropped and existing memory reused where it fits; clear() then
    // zeroes the samples so every block starts silent.
    audio.setSize (2, numSamples, false, false, true);
    audio.clear();
    if (bypassed)
        processor.processBlockBypassed (audio, midi);
    else
        processor.processBlock (audio, midi);
    // Totals every block since construction, whichever method ran it, so runFor's absolute times
    // count from the harness's first block.
    samplesProcessed += numSamples;

    std::vector<juce::MidiMessage> out;
    // The processor writes its output into the same MidiBuffer, so this reads its output rather
    // than the input events, each stamped with its position inside this block.
    for (const auto metadata : midi)
    {
        auto message = metadata.getMessage();
        message.setTimeStamp (metadata.samplePosition);
        out.push_back (message);
    }
    return out;
}

std::vector<std::string> EngineHarness::run (const std::vector<juce::MidiMessage>& events, int numSamples)
{
    return describe (process (events, numSamples));
}

std::vector<juce::MidiMessage> EngineHarness::runFor (int totalSamples, int size)
{
    std::vector<juce::MidiMessage> all;

    for (int done = 0; done < totalSamples; done += size)
    {
        const auto blockStart = (double) samplesProcessed;
        // The last block is cut short to land exactly on totalSamples: 1000 samples in blocks of
        // 256 run as 256, 256, 256 and 232.
        for (auto message : process ({}, std::min (size, totalSamples - done)))
        {
            message.setTimeStamp (blockStart + message.getTimeStamp());
            all.push_back (message);
        }
    }

    return all;
}

juce::MidiMessage noteOn (int note, int position, int channel, int velocity)
{
    auto message = juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
    message.setTimeStamp (position);
    return message;
}

juce::MidiMessage noteOff (int note, int position, int channel)
{
    auto message = juce::MidiMessage::noteOff (channel, note);
    message.setTimeStamp (position);
    return message;
}

juce::MidiMessage controller (int number, int value, int position, int channel)
{
    auto message = juce::MidiMessage::controllerEvent (channel, number, value);
    message.setTimeStamp (position);
    return message;
}

juce::MidiMessage pitchWheel (int value, int position, int channel)
{
    auto message = juce::MidiMessage::pitchWheel (channel, value);
    message.setTimeStamp (position);
    return message;
}

std::string describe (const juce::MidiMessage& message)
{
    std::string text;

    // A note-on with velocity 0 fails JUCE's isNoteOn by default and is caught by isNoteOff, so it
    // reads as off; noteOn (64, 10, 2) reads "on64/2@10".
    if (message.isNoteOn())
        text = "on" + std::to_string (message.getNoteNumber());
    else if (message.isNoteOff())
        text = "off" + std::to_string (message.getNoteNumber());
    else if (message.isController())
        text = "cc" + std::to_string (message.getControllerNumber()) + "=" + std::to_string (message.getControllerValue());
    else if (message.isPitchWheel())
        text = "pb" + std::to_string (message.getPitchWheelValue());
    else if (message.isAftertouch())
        text = "at" + std::to_string (message.getNoteNumber());
    else if (message.isProgramChange())
        text = "pc" + std::to_string (message.getProgramChangeNumber());
    else
        text = message.getDescription().toStdString();

    if (message.getChannel() > 1)
        text += "/" + std::to_string (message.getChannel());

    // The timestamp is truncated to a whole number of samples.
    return text + "@" + std::to_string ((long long) message.getTimeStamp());
}

std::vector<std::string> describe (const std::vector<juce::MidiMessage>& messages)
{
    std::vector<std::string> result;
    for (const auto& message : messages)
        result.push_back (describe (message));
    return result;
}

std::vector<std::string> hangingNotes (const std::vector<juce::MidiMessage>& messages)
{
    // Counts note-ons per (channel, note); one note-off clears the count however many note-ons
    // came before, so two ons and one off leave nothing hanging, and an all-notes-off clears every
    // note of its channel.
    std::map<std::pair<int, int>, int> onCount;

    for (const auto& message : messages)
    {
        const auto key = std::make_pair (message.getChannel(), message.getNoteNumber());

        if (message.isNoteOn())
            ++onCount[key];
        else if (message.isNoteOff())
            onCount[key] = 0;
        else if (message.isAllNotesOff())
            for (auto& [k, count] : onCount)
                if (k.first == message.getChannel())
                    count = 0;
    }

    std::vector<std::string> hanging;
    // The map orders results by channel, then by note.
    for (const auto& [key, count] : onCount)
        if (count > 0)
            hanging.push_back (std::to_string (key.second) + "/" + std::to_string (key.first));
    return hanging;
}

void setKeys (PluginProcessor& processor, std::initializer_list<int> pitchClasses)
{
    // Every key is cleared first, so the list is the whole new set rather than an addition; each
    // pitch class must be a valid index into keyStates.
    for (auto& key : processor.keyStates)
        key = false;
    for (int pc : pitchClasses)
        processor.keyStates[(size_t) pc] = true;
}
void prepareAutoWalk (PluginProcessor& processor, double sampleRate, int maximumBlock, int speed, int unit)
{
    processor.setRateAndBufferSizeDetails (sampleRate, maximumBlock);
    processor.prepareToPlay (sampleRate, maximumBlock);
    // The test tone is switched off and the auto walk on, with speed and unit written straight
    // into the parameters' values.
    processor.synthEnabled = false;
    processor.autoWalkEnabled = true;
    *processor.autoWalkSpeedParam = speed;
    *processor.autoWalkUnitParam = unit;
}
} // namespace velloran::test
