// The walk itself: what every incoming message does inside processBlock's main pass.

#include "PluginProcessor.h"

namespace
{
bool isMidiNote (int note) noexcept { return note >= 0 && note <= 127; }
} // namespace

void PluginProcessor::handleMessage (const juce::MidiMessageMetadata& event, int numSamples)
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
        noteOnReceived (data[1] & 0x7f, data[2] & 0x7f, channel, position, numSamples);
        return;
    }

    if (size >= 3 && (status == 0x80 || status == 0x90))
    {
        noteOffReceived (data[1] & 0x7f, position);
        return;
    }

    const bool isPitchWheel = size >= 3 && status == 0xe0;
    const bool isModWheel = size >= 3 && status == 0xb0 && data[1] == 1;

    if (isPitchWheel)
    {
        pitchWheelValue = (data[1] & 0x7f) | ((data[2] & 0x7f) << 7);
        pitchWheelFromEditor = false;
    }

    if (! (autoWalkOwnsSteps() && (isPitchWheel || isModWheel)))
        outputMidi.addEvent (data, size, position);
}

void PluginProcessor::noteOnReceived (int note, int velocity, int channel, int position, int numSamples)
{
    if (note < keySnapStart || note > keySnapEnd)
    {
        teachKey (note, velocity);
        return;
    }

    const int transposed = note + getTranspose();
    bool nothingHeld;

    {
        const std::lock_guard<std::mutex> lock (heldNotesLock);
        nothingHeld = heldInputNotes.empty();
    }

    if (nothingHeld)
        startAnchor (transposed, note, velocity, channel, position);
    else
        walkToNote (transposed, note, velocity, channel, position, numSamples);
}

void PluginProcessor::teachKey (int note, int velocity)
{
    {
        const std::lock_guard<std::mutex> lock (heldNotesLock);
        pressedNotes.insert (note);
    }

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

    sendNoteOn (channel, output, velocity, position);
    toneNoteOn (output, velocity);

    autoWalkAnchorStarted (output, velocity, channel);

    const std::lock_guard<std::mutex> lock (heldNotesLock);
    heldInputNotes.insert (transposed);
    heldInputOrder.append (transposed);
    pressedNotes.insert (transposed);
}

void PluginProcessor::walkToNote (int transposed, int note, int velocity, int channel, int position, int numSamples)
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
            {
                sendNoteOffAfterOverlap (previousChannel, previous, position, numSamples);
            }
            else
            {
                sendNoteOff (previousChannel, previous, position);
                toneNoteOff (previous);
            }
        }

        sendNoteOn (channel, output, velocity, position);
        toneNoteOn (output, velocity);
    }

    autoWalkNoteAdded (steps, velocity, channel, stepNow);

    const std::lock_guard<std::mutex> lock (heldNotesLock);
    heldInputNotes.insert (transposed);
    pressedNotes.insert (transposed);
    heldInputOrder.append (transposed);
}

void PluginProcessor::noteOffReceived (int note, int position)
{
    if (note < keySnapStart || note > keySnapEnd)
    {
        snapChordNotes.erase (note);

        const std::lock_guard<std::mutex> lock (heldNotesLock);
        pressedNotes.erase (note);
        return;
    }

    const int transpose = getTranspose();
    const int transposed = note + transpose;

    if (pedalHoldsAnchor && sustainDown && transposed == firstNote)
    {
        pendingAnchorRelease = note;
        return;
    }

    bool release;
    bool nothingHeld;
    int stillHeld;

    {
        const std::lock_guard<std::mutex> lock (heldNotesLock);
        heldInputNotes.erase (transposed);
        pressedNotes.erase (transposed);
        heldInputOrder.removeFirst (transposed);

        release = releaseMode != 0 ? transposed == soundingTrigger : heldInputNotes.empty();

        if (transposed == firstNote && ! heldInputOrder.empty())
        {
            firstNote = heldInputOrder.front();
            firstInputNote = firstNote - transpose;
        }

        if (transposed == lastTargetNote)
        {
            lastInterval = 0;
            lastTargetNote = -1;
        }

        stillHeld = heldInputNotes.size();
        nothingHeld = stillHeld == 0;

        if (nothingHeld)
            heldInputOrder.clear();
    }

    release = autoWalkKeyReleased (release, stillHeld);

    // Once no in-range key is held, no later key-up could end the walk note, so the last
    // one always does (its trigger may have gone up while the auto walk or pedal held on).
    if (nothingHeld)
        release = true;

    if (release && soundingNote >= 0)
    {
        sendNoteOff (soundingChannel, soundingNote, position);
        toneNoteOff (soundingNote);
        soundingNote = -1;
        soundingTrigger = -1;
    }

    if (nothingHeld)
    {
        displayedOutputNote.exchange (-1);
        outputNote = -1;
        soundingTrigger = -1;
        firstNote = -1;
        firstInputNote = -1;
    }
}
