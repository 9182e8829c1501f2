// Controllers act in time order with the notes around them: a learned transpose
// controller resets the walk at its own sample and the notes after it walk at the new
// transpose; the host's panic (all-sound-off, all-notes-off) ends everything Velloran holds
// and sounds there; reset-all-controllers puts the wheels and the pedal back.

#include "PluginProcessor.h"

namespace
{
constexpr int bankSelect = 0, modWheel = 1, bankSelectFine = 32, sustainPedal = 64;
constexpr int allSoundOff = 120, resetAllControllers = 121, allNotesOff = 123;

/** Controllers that MIDI learn waits past: bank select comes from hosts before program
    changes, channel mode messages from their stop and panic, and the sustain pedal has its
    own job here and is easily touched while reaching for a knob. */
bool isLearnable (int controller) noexcept
{
    return controller != bankSelect && controller != bankSelectFine && controller != sustainPedal
        && controller < allSoundOff;
}
} // namespace

void PluginProcessor::handleController (int controller, int value, int position)
{
    if (isLearnable (controller) && midiLearnActive.exchange (false))
    {
        transposeMidiCC = controller;
        learnedControllerToAnnounce = controller;
    }

    const int learned = transposeMidiCC;

    if (learned >= 0 && learned == controller)
    {
        setTranspose (value * 48 / 127 - 24);

        if (const int transpose = getTranspose(); transpose != lastTranspose)
        {
            lastTranspose = transpose;
            resetWalk (position);
        }
    }

    if (controller == modWheel)
        modWheelValue = value;
    else if ((controller == allSoundOff || controller == allNotesOff) && panicHandledAt != position)
    {
        // A host's panic sends these on all sixteen channels at once: the walk ends once,
        // and what the host sent passes on as the all-notes-off.
        resetWalk (position, false);
        panicHandledAt = position;
    }
    else if (controller == resetAllControllers)
        resetControllers (position);
}

void PluginProcessor::resetControllers (int position)
{
    pitchWheelValue = 8192;
    pitchWheelFromEditor = false;
    modWheelValue = 0;
    handleSustainPedal (0, position);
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
