// The auto walk: state updates from the note handlers and the clock that steps or
// re-strikes the walk note on the tempo grid while keys are held.

#include "PluginProcessor.h"

#include "AutoWalkClock.h"

bool PluginProcessor::autoWalkOwnsSteps() const noexcept
{
    return autoWalkEnabled && (autoWalkState == AnchorHeld || autoWalkState == Walking);
}

void PluginProcessor::autoWalkAnchorStarted (int outputNoteNumber, int velocity, int channel)
{
    if (! autoWalkEnabled)
        return;

    autoWalkState = AnchorHeld;
    autoWalkStep = 0;
    autoWalkVelocity = velocity;
    autoWalkNote = outputNoteNumber;
    autoWalkChannel = channel;
    samplesSinceStep = 0.0;
    lastStepPpq = -1.0;
}

void PluginProcessor::autoWalkNoteAdded (int steps, int velocity, int channel, bool steppedNow)
{
    if (! autoWalkEnabled)
        return;

    autoWalkState = Walking;
    autoWalkStep = steps;
    autoWalkVelocity = velocity;
    autoWalkChannel = channel;

    if (steppedNow)
    {
        autoWalkNote = soundingNote;
        samplesSinceStep = 0.0;
        lastStepPpq = -1.0;
    }
}

bool PluginProcessor::autoWalkKeyReleased (bool release, int keysStillHeld)
{
    if (! autoWalkEnabled || autoWalkState == Off)
        return release;

    if (keysStillHeld >= 2)
        return false;

    if (keysStillHeld == 1)
    {
        if (autoWalkState == Walking)
        {
            autoWalkState = AnchorHeld;
            autoWalkStep = 0;
        }

        return false;
    }

    releaseAutoWalk();
    return true;
}

void PluginProcessor::releaseAutoWalk()
{
    autoWalkState = Armed;
    autoWalkStep = 0;
    autoWalkNote = -1;
    pitchWheelValue = 8192;
}

void PluginProcessor::runAutoWalkClock (const PositionInfo& position, int numSamples)
{
    if (autoWalkOwnsSteps())
    {
        const double tickQuarters = velloran::tickLengthInQuarters (getAutoWalkSpeed(), getAutoWalkUnit());
        const double sampleRate = getSampleRate();

        if (sampleRate > 0.0 && numSamples > 0)
        {
            const bool synced = position.hasValue() && position->getIsPlaying() && position->getPpqPosition().hasValue();
            velloran::TickList ticks;

            if (synced)
            {
                const double blockStart = *position->getPpqPosition();
                const double bpm = position->getBpm().orFallback (lastBpm);
                lastBpm = bpm;
                const double blockEnd = blockStart + ((double) numSamples / sampleRate) * (bpm / 60.0);
                ticks = velloran::syncedTicks (lastStepPpq, blockStart, blockEnd, tickQuarters, numSamples);
            }
            else
            {
                if (lastStepPpq < 0.0)
                    lastStepPpq = 0.0;

                const double tempo = lastBpm > 0.0 ? lastBpm : 120.0;
                ticks = velloran::freeRunningTicks (samplesSinceStep, tickQuarters * sampleRate * 60.0 / tempo, numSamples);
            }

            if (ticks.count > 0)
            {
                const auto keys = currentKeys();
                const int step = autoWalkStep + velloran::pitchWheelStepOffset (pitchWheelValue, velloran::countEnabledKeys (keys));

                for (int i = 0; i < ticks.count; ++i)
                    playAutoWalkTick (step, ticks.positions[(size_t) i], numSamples);
            }
        }
    }

    if (! autoWalkEnabled && autoWalkState != Off)
    {
        autoWalkState = Off;
        autoWalkStep = 0;
        lastStepPpq = -1.0;
        samplesSinceStep = 0.0;
    }
}

void PluginProcessor::playAutoWalkTick (int step, int position, int numSamples)
{
    // The keys may have changed since the last tick.
    const auto keys = currentKeys();
    outputNote = velloran::snapToNearestKey (keys, outputNote);
    walkCursor = velloran::snapToKeyClass (keys, walkCursor);

    int output = outputNote;

    if (step != 0)
    {
        walkCursor = velloran::stepByKeys (keys, walkCursor, step);

        if (walkCursor >= 0 && walkCursor <= 127)
            output = walkCursor;

        outputNote = output;
    }

    const bool overlap = output != autoWalkNote && overlapNotes;
    // The previous tick's note was sent on the channel recorded with it, which a walking
    // note from another channel may since have changed in autoWalkChannel.
    const int previousChannel = soundingChannel;

    if (autoWalkNote >= 0 && ! overlap)
    {
        sendNoteOff (previousChannel, autoWalkNote, position);
        toneNoteOff (autoWalkNote);
    }

    const int velocity = juce::jlimit (1, 127, modWheelToVel && modWheelValue >= 1 ? modWheelValue.load() : autoWalkVelocity);
    sendNoteOn (autoWalkChannel, output, velocity, position);
    toneNoteOn (output, velocity);

    if (autoWalkNote >= 0 && overlap)
        sendNoteOffAfterOverlap (previousChannel, autoWalkNote, position, numSamples);

    autoWalkNote = output;
    soundingNote = output;
    soundingChannel = autoWalkChannel;
    displayedOutputNote.exchange (output);
}
