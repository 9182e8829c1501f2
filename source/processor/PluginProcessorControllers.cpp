// The controller pass: runs over the block's MIDI before the notes, so a learned transpose
// controller, the mod wheel and the sustain pedal act on the notes of the same block.

#include "PluginProcessor.h"

void PluginProcessor::handleControllers (const juce::MidiBuffer& midi)
{
    for (const auto metadata : midi)
    {
        const auto* data = metadata.data;

        if (metadata.numBytes >= 3 && (data[0] & 0xf0) == 0xb0)
            handleController (data[1] & 0x7f, data[2] & 0x7f, metadata.samplePosition);
    }
}

void PluginProcessor::handleController (int controller, int value, int position)
{
    if (midiLearnActive.exchange (false))
    {
        transposeMidiCC = controller;
        learnedControllerToAnnounce = controller;
    }

    const int learned = transposeMidiCC;

    if (learned >= 0 && learned == controller)
        setTranspose (value * 48 / 127 - 24);

    if (controller == 1)
    {
        modWheelValue = value;
    }
    else if (controller == 64 && pedalHoldsAnchor)
    {
        if (value >= 64)
        {
            sustainDown = true;
        }
        else if (sustainDown)
        {
            sustainDown = false;

            if (pendingAnchorRelease >= 0)
                releaseAnchorAfterPedal (position);
        }
    }
}

void PluginProcessor::releaseAnchorAfterPedal (int position)
{
    const int transpose = getTranspose();
    const int anchor = pendingAnchorRelease + transpose;
    pendingAnchorRelease = -1;

    const std::lock_guard<std::mutex> lock (heldNotesLock);
    heldInputNotes.erase (anchor);
    pressedNotes.erase (anchor);
    heldInputOrder.removeFirst (anchor);

    if (heldInputOrder.empty())
    {
        if (soundingNote >= 0)
        {
            sendNoteOff (soundingChannel, soundingNote, position);
            toneNoteOff (soundingNote);
            soundingNote = -1;
            soundingTrigger = -1;
        }

        heldInputNotes.clear();
        heldInputOrder.clear();
        pressedNotes.clear();
        firstNote = -1;
        firstInputNote = -1;
        outputNote = -1;
        displayedOutputNote.exchange (-1);
        lastInterval = 0;
        lastTargetNote = -1;

        if (autoWalkEnabled && autoWalkState != Off)
            releaseAutoWalk();
    }
    else
    {
        // Unlike a plain key release, the pedal hands the anchor to the newest held note.
        firstNote = heldInputOrder.back();
        firstInputNote = firstNote - transpose;
    }
}
