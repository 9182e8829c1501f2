// The host's bypass. Hosts switch it on and off in the middle of a phrase, so both edges
// keep the output balanced: switching on ends everything Velloran sounds, and every key's
// note-off goes where its note-on went, whichever side of the switch it comes on.

#include "PluginProcessor.h"

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();
    transportStarted (positionForBlock (numSamples));

    keyboardState.processNextMidiBuffer (midi, 0, numSamples, true);
    outputMidi.ensureSize (midiBufferReserveBytes);
    outputMidi.clear();

    if (! bypassed && numSamples > 0)
    {
        // As a transport start would: the walk, its waiting note-offs and the auto walk end
        // at the first sample, and the test tone stops at once.
        resetWalk (0);
        synth.allNotesOff (0, false);
        toneOn = false;
        bypassed = true;

        // A walk that steered with the wheels kept them from the synth: the player's wheels
        // go back to it now, as they stand.
        followWheels (0);
    }

    if (bypassed)
        for (const auto event : midi)
            passThroughWhileBypassed (event);

    finishMidiClockBlock (numSamples);
    midi.swapWith (outputMidi);
    buffer.clear();
}

void PluginProcessor::passThroughWhileBypassed (const juce::MidiMessageMetadata& event)
{
    const auto* data = event.data;
    const int status = event.numBytes > 0 ? (data[0] & 0xf0) : 0;
    const int channel = (data[0] & 0x0f) + 1;
    const int position = event.samplePosition;

    if (event.numBytes < 3 || (status != 0x80 && status != 0x90))
    {
        if (event.numBytes > 0 && data[0] >= 0xf0)
            followMidiClockMessage (data, event.numBytes, position, false);

        handleWheel (data, event.numBytes, position);   // passes it on, and remembers a wheel the synth got
        return;
    }

    const int note = data[1] & 0x7f;
    auto& key = heldKey (channel, note);
    const auto before = std::exchange (key, HeldKey {});

    // The note-off of a key the walk took (before this bypass) has nothing left to end.
    if (before.kind == HeldKey::up || before.kind == HeldKey::raw)
        sendNoteOff (channel, note, position);

    if (status == 0x90 && data[2] > 0)
    {
        sendNoteOn (channel, note, data[2], position);
        key = { HeldKey::raw, note };
    }
}
