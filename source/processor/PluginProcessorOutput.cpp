// Everything Velloran sends: walk notes at the MIDI output, mirrored by the test tone.
// Each note-on and note-off passes the sounding-key check here, the one place that keeps
// the output stream balanced.

#include "PluginProcessor.h"

namespace
{
juce::uint8 statusByte (int kind, int channel) noexcept
{
    return (juce::uint8) (kind | juce::jlimit (0, 15, channel - 1));
}
} // namespace

void PluginProcessor::sendNoteOn (int channel, int note, int velocity, int position)
{
    channel = juce::jlimit (1, 16, channel);
    note &= 0x7f;

    // Struck again while it still sounds (a walk back inside the overlap, a re-strike):
    // its own note-off goes first, at the same sample, and leaves the queue.
    if (soundingOutput.isOn (channel, note))
        writeNoteOff (channel, note, position);

    pendingNoteOffs.remove (channel, note);

    const juce::uint8 data[] { statusByte (0x90, channel), (juce::uint8) note, (juce::uint8) juce::jlimit (1, 127, velocity) };
    outputMidi.addEvent (data, 3, position);
    soundingOutput.setOn (channel, note);
    toneNoteOn (channel, note, velocity);
}

void PluginProcessor::sendNoteOff (int channel, int note, int position)
{
    channel = juce::jlimit (1, 16, channel);
    note &= 0x7f;

    // A note-off sent now replaces one still waiting for the same key, which would
    // otherwise end that key's next note early.
    pendingNoteOffs.remove (channel, note);

    if (soundingOutput.isOn (channel, note))
        writeNoteOff (channel, note, position);
}

void PluginProcessor::sendNoteOffAfterOverlap (int channel, int note, int position)
{
    channel = juce::jlimit (1, 16, channel);
    note &= 0x7f;

    if (! soundingOutput.isOn (channel, note))
        return;

    pendingNoteOffs.remove (channel, note);

    // The queue only fills up under absurd note rates; ending the note now beats a hang.
    if (! pendingNoteOffs.push ({ channel, note, position + overlapSamples }))
        writeNoteOff (channel, note, position);
}

void PluginProcessor::writeNoteOff (int channel, int note, int position)
{
    const juce::uint8 data[] { statusByte (0x80, channel), (juce::uint8) note, 0 };
    outputMidi.addEvent (data, 3, position);
    soundingOutput.setOff (channel, note);
    toneNoteOff (channel, note);
}

void PluginProcessor::endEveryOutputNote (int position)
{
    soundingOutput.forEach ([this, position] (int channel, int note) { writeNoteOff (channel, note, position); });
    pendingNoteOffs.clear();
}

void PluginProcessor::sendAllNotesOff (int channel, int position)
{
    const juce::uint8 data[] { statusByte (0xb0, channel), 123, 0 };
    outputMidi.addEvent (data, 3, position);
}

//==============================================================================
// The tone plays each note on the MIDI channel it was sent on, so that the same key on two
// channels (one ending while the other starts) never shares, and cuts, one voice.
void PluginProcessor::toneNoteOn (int channel, int note, int velocity)
{
    if (toneOn)
        synth.noteOn (channel, note, (float) velocity / 127.0f);
}

void PluginProcessor::toneNoteOff (int channel, int note)
{
    if (toneOn)
        synth.noteOff (channel, note, 0.0f, true);
}

void PluginProcessor::renderTestTone (juce::AudioBuffer<float>& buffer)
{
    const bool isAudioUnitMidiEffect = wrapperType == wrapperType_AudioUnit && isMidiEffect();

    if (toneOn && ! isAudioUnitMidiEffect)
        synth.renderNextBlock (buffer, emptyMidi, 0, buffer.getNumSamples());
}
