// The walk itself: what every incoming message does inside processBlock's main pass.

#include "PluginProcessor.h"

namespace
{
bool isMidiNote (int note) noexcept { return note >= 0 && note <= 127; }
} // namespace

PluginProcessor::HeldKey& PluginProcessor::heldKey (int channel, int note) noexcept
{
    return heldKeys[(std::size_t) (juce::jlimit (1, 16, channel) - 1) * 128 + (std::size_t) (note & 0x7f)];
}

void PluginProcessor::handleMessage (const juce::MidiMessageMetadata& event)
{
    // Works on the raw bytes: building a juce::MidiMessage for a long (sysex) event would
    // allocate on the audio thread.
    const auto* data = event.data;
    const int size = event.numBytes;
    const int position = event.samplePosition;
    const int status = size > 0 ? (data[0] & 0xf0) : 0;
    const int channel = size > 0 ? (data[0] & 0x0f) + 1 : 1;

    if (size >= 3 && status == 0x90 && data[2] > 0)
    {
        noteOnReceived (data[1] & 0x7f, data[2] & 0x7f, channel, position);
        return;
    }

    if (size >= 3 && (status == 0x80 || status == 0x90))
    {
        noteOffReceived (data[1] & 0x7f, channel, position);
        return;
    }

    if (size >= 3 && status == 0xb0)
    {
        handleController (data[1] & 0x7f, data[2] & 0x7f, position);

        // The pedal acts in time order: a key let go before the pedal came down is not held.
        if (data[1] == 64)
            handleSustainPedal (data[2] & 0x7f, position);
    }

    if (size >= 3 && status == 0xe0)
    {
        pitchWheelValue = (data[1] & 0x7f) | ((data[2] & 0x7f) << 7);
        pitchWheelFromEditor = false;
    }

    if (size > 0 && data[0] >= 0xf0)
        followMidiClockMessage (data, size, position, true);

    handleWheel (data, size, position);
    followWheels (position);
}

bool PluginProcessor::walkHoldsPitchWheel() const noexcept
{
    return autoWalkOwnsSteps();
}

bool PluginProcessor::walkHoldsModWheel() const noexcept
{
    // The mod wheel steers only the walk's velocity, so only with VEL on.
    return autoWalkOwnsSteps() && modWheelToVel;
}

void PluginProcessor::handleWheel (const juce::uint8* data, int size, int position)
{
    using velloran::SynthWheels;
    const int status = size > 0 ? (data[0] & 0xf0) : 0;
    const int channel = size > 0 ? (data[0] & 0x0f) + 1 : 1;
    const bool isPitchWheel = size >= 3 && status == 0xe0;
    const bool isModWheel = size >= 3 && status == 0xb0 && data[1] == 1;
    const bool kept = (isPitchWheel && walkHoldsPitchWheel()) || (isModWheel && walkHoldsModWheel());

    if (isPitchWheel)
        synthWheels.received (SynthWheels::pitch, channel, (data[1] & 0x7f) | ((data[2] & 0x7f) << 7), ! kept);
    else if (isModWheel)
        synthWheels.received (SynthWheels::mod, channel, data[2] & 0x7f, ! kept);
    else if (size >= 3 && status == 0xb0 && data[1] == 121)
    {
        // Reset-all-controllers passes on: the synth puts its wheels back itself.
        synthWheels.received (SynthWheels::pitch, channel, SynthWheels::restValue (SynthWheels::pitch), true);
        synthWheels.received (SynthWheels::mod, channel, SynthWheels::restValue (SynthWheels::mod), true);
    }

    if (! kept)
        outputMidi.addEvent (data, size, position);
}

void PluginProcessor::followWheels (int position)
{
    synthWheels.follow (walkHoldsPitchWheel(), walkHoldsModWheel(), [this, position] (auto wheel, int channel, int value) {
        const auto status = (juce::uint8) ((wheel == velloran::SynthWheels::pitch ? 0xe0 : 0xb0) | (channel - 1));
        const juce::uint8 pitch[] { status, (juce::uint8) (value & 0x7f), (juce::uint8) ((value >> 7) & 0x7f) };
        const juce::uint8 mod[] { status, 1, (juce::uint8) (value & 0x7f) };
        outputMidi.addEvent (wheel == velloran::SynthWheels::pitch ? pitch : mod, 3, position);
    });
}

void PluginProcessor::noteOnReceived (int note, int velocity, int channel, int position)
{
    panicHandledAt = -1;
    auto& key = heldKey (channel, note);

    // Struck again without a note-off in between: the earlier press ends here.
    if (key.kind != HeldKey::up)
        noteOffReceived (note, channel, position);

    if (note < keySnapStart || note > keySnapEnd)
    {
        key = { HeldKey::teaching, note };
        teachKey (note, velocity);
        return;
    }

    const int transposed = note + getTranspose();
    key = { HeldKey::walking, transposed };
    bool nothingHeld;

    {
        const std::lock_guard<std::mutex> lock (heldNotesLock);
        nothingHeld = heldInputOrder.empty();
    }

    if (nothingHeld)
        startAnchor (transposed, note, velocity, channel, position);
    else
        walkToNote (transposed, note, velocity, channel, position);
}

void PluginProcessor::teachKey (int note, int velocity)
{
    {
        const std::lock_guard<std::mutex> lock (heldNotesLock);
        pressedNotes.insert (note);
    }

    teachingChordHeld = true;

    // The first note of a fresh chord replaces the key set, unless teaching adds.
    if (snapChordNotes.empty() && ! keySnapAdditive)
        for (auto& key : keyStates)
            key = false;

    const auto pc = (size_t) velloran::pitchClassOf (note);
    keyStates[pc] = true;
    notifyKeyStatesChanged();

    snapChordNotes.insert (note);
    keySnapVelocity[pc] = velocity;
}

void PluginProcessor::startAnchor (int transposed, int note, int velocity, int channel, int position)
{
    const auto keys = currentKeys();

    firstNote = transposed;
    firstInputNote = note;

    const int cursor = velloran::snapToKeyClass (keys, transposed);
    walkCursor = cursor;
    const int output = isMidiNote (cursor) ? cursor : velloran::snapToNearestKey (keys, transposed);

    displayedOutputNote.exchange (output);
    outputNote = output;
    soundingNote = output;
    soundingChannel = channel;
    soundingTrigger = transposed;

    // The auto walk takes the wheels with its anchor: the synth rests before it sounds.
    autoWalkAnchorStarted (output, velocity, channel);
    followWheels (position);
    sendNoteOn (channel, output, velocity, position);

    const std::lock_guard<std::mutex> lock (heldNotesLock);
    heldInputNotes.insert (transposed);
    heldInputOrder.append (transposed);
    pressedNotes.insert (transposed);
}

void PluginProcessor::walkToNote (int transposed, int note, int velocity, int channel, int position)
{
    const auto keys = currentKeys();

    // Steps are counted in enabled keys between the anchor (as played, snapped) and this
    // note; the direction always follows the transposed interval from the anchor.
    const int snappedAnchor = velloran::snapToNearestKey (keys, firstNote - getTranspose());
    const int interval = transposed - firstNote;
    int steps = velloran::keyDistance (keys, snappedAnchor, note);

    if (interval > 0 && steps <= 0)
        steps = 1;
    else if (interval < 0 && steps >= 0)
        steps = -1;
    else if (interval == 0 && steps == 0)
        steps = 1;

    lastInterval = interval;
    lastTargetNote = transposed;

    const bool stepNow = ! autoWalkOwnsSteps();

    if (stepNow)
    {
        const int previous = soundingNote;
        const int previousChannel = soundingChannel;

        const int cursor = velloran::stepByKeys (keys, walkCursor, steps);
        walkCursor = cursor;
        const int output = isMidiNote (cursor) ? cursor : outputNote.load();

        displayedOutputNote.exchange (output);
        outputNote = output;
        soundingNote = output;
        soundingChannel = channel;
        soundingTrigger = transposed;

        if (previous >= 0)
        {
            if (output != previous && overlapNotes)
                sendNoteOffAfterOverlap (previousChannel, previous, position);
            else
                sendNoteOff (previousChannel, previous, position);
        }

        sendNoteOn (channel, output, velocity, position);
    }

    autoWalkNoteAdded (steps, velocity, channel, stepNow);

    const std::lock_guard<std::mutex> lock (heldNotesLock);
    heldInputNotes.insert (transposed);
    pressedNotes.insert (transposed);
    heldInputOrder.append (transposed);
}

//==============================================================================
void PluginProcessor::noteOffReceived (int note, int channel, int position)
{
    // A note-off undoes what its own note-on did, even if the range or the transpose
    // have moved since; a key that is not down (forgotten by a reset) does nothing.
    const auto key = std::exchange (heldKey (channel, note), HeldKey {});

    if (key.kind == HeldKey::teaching)
        releaseTeachingKey (note);
    else if (key.kind == HeldKey::walking)
        releaseWalkingKey (note, key.transposed, position);
    else if (key.kind == HeldKey::raw)
        sendNoteOff (channel, note, position);
}

void PluginProcessor::releaseTeachingKey (int note)
{
    snapChordNotes.erase (note);
    teachingChordChanged();

    const std::lock_guard<std::mutex> lock (heldNotesLock);
    pressedNotes.erase (note);
}

void PluginProcessor::releaseWalkingKey (int note, int transposed, int position)
{
    if (pedalHoldsAnchor && sustainDown && transposed == firstNote)
    {
        // The pedal takes over the anchor from the last key holding it, and lets go of it
        // only when it comes up. Any other key holding the same note (struck again, or on
        // another channel) is let go of here.
        const std::lock_guard<std::mutex> lock (heldNotesLock);

        if (pendingAnchorRelease >= 0 || heldInputOrder.countOf (transposed) > 1)
        {
            removeHeldWalkingNote (transposed);
        }
        else
        {
            pendingAnchorRelease = note;
            pendingAnchorTransposed = transposed;
        }

        return;
    }

    bool release;
    int stillHeld;

    {
        const std::lock_guard<std::mutex> lock (heldNotesLock);
        removeHeldWalkingNote (transposed);

        release = releaseMode != 0 ? transposed == soundingTrigger : heldInputOrder.empty();

        if (transposed == firstNote && ! heldInputNotes.contains (transposed) && ! heldInputOrder.empty())
        {
            firstNote = heldInputOrder.front();
            firstInputNote = firstNote - getTranspose();
        }

        if (transposed == lastTargetNote)
        {
            lastInterval = 0;
            lastTargetNote = -1;
        }

        stillHeld = heldInputNotes.size();
    }

    if (stillHeld == 0)
    {
        endWalk (position);
        return;
    }

    if (autoWalkKeyReleased (release, stillHeld) && soundingNote >= 0)
    {
        sendNoteOff (soundingChannel, soundingNote, position);
        soundingNote = -1;
        soundingTrigger = -1;
    }
}

void PluginProcessor::removeHeldWalkingNote (int transposed)
{
    // Caller holds heldNotesLock. The set holds what the press order still lists, so the
    // two can never disagree about whether anything is held.
    heldInputOrder.removeFirst (transposed);

    if (heldInputOrder.countOf (transposed) == 0)
    {
        heldInputNotes.erase (transposed);
        pressedNotes.erase (transposed);
    }
}

void PluginProcessor::endWalk (int position)
{
    // The one way a walk ends: the last key let go, the pedal let go of the last anchor,
    // or a reset. The walk note ends and nothing of the walk stays held.
    if (soundingNote >= 0)
        sendNoteOff (soundingChannel, soundingNote, position);

    soundingNote = -1;
    soundingTrigger = -1;

    {
        const std::lock_guard<std::mutex> lock (heldNotesLock);

        while (! heldInputOrder.empty())
            removeHeldWalkingNote (heldInputOrder.front());

        heldInputNotes.clear();
    }

    firstNote = -1;
    firstInputNote = -1;
    outputNote = -1;
    displayedOutputNote.exchange (-1);
    lastInterval = 0;
    lastTargetNote = -1;
    pendingAnchorRelease = -1;
    pendingAnchorTransposed = -1;

    if (autoWalkEnabled && autoWalkState != Off)
        releaseAutoWalk();
}
