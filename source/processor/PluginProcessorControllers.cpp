// The controller pass runs over the block's MIDI before the notes, so a learned transpose
// controller and the mod wheel act on the notes of the same block. The sustain pedal is
// handled in the main pass instead, in time order with the keys it holds.

#include "PluginProcessor.h"

void PluginProcessor::handleControllers (const juce::MidiBuffer& midi)
{
    for (const auto metadata : midi)
    {
        const auto* data = metadata.data;

        if (metadata.numBytes >= 3 && (data[0] & 0xf0) == 0xb0)
            handleController (data[1] & 0x7f, data[2] & 0x7f);
    }
}

void PluginProcessor::handleController (int controller, int value)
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
        modWheelValue = value;
}

void PluginProcessor::handleSustainPedal (int value, int position)
{
    if (value >= 64)
    {
        if (pedalHoldsAnchor)
            sustainDown = true;
    }
    else if (sustainDown)
    {
        // Also when the option was switched off while the pedal held an anchor: the pedal
        // coming up is the only thing that can still let go of it.
        sustainDown = false;

        if (pendingAnchorRelease >= 0)
            releaseAnchorAfterPedal (position);
    }
}

void PluginProcessor::releaseAnchorAfterPedal (int position)
{
    const int anchor = pendingAnchorTransposed;
    pendingAnchorRelease = -1;
    pendingAnchorTransposed = -1;
    bool nothingHeld;

    {
        const std::lock_guard<std::mutex> lock (heldNotesLock);
        removeHeldWalkingNote (anchor);
        nothingHeld = heldInputOrder.empty();

        // Unlike a plain key release, the pedal hands the anchor to the newest held note,
        // unless the anchor's key is down again itself.
        if (! nothingHeld && ! heldInputNotes.contains (anchor))
        {
            firstNote = heldInputOrder.back();
            firstInputNote = firstNote - getTranspose();
        }
    }

    if (nothingHeld)
        endWalk (position);
}
