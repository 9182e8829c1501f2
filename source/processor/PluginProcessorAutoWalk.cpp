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
    resetAutoWalkPhase();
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
        resetAutoWalkPhase();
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

void PluginProcessor::resetAutoWalkPhase()
{
    // The clock has been run up to the note that starts or steps the walk, so both phases
    // count from that note's own sample: no tick can come before it.
    syncedPhase.clear();
    samplesSinceStep = 0.0;
}

void PluginProcessor::beginAutoWalkBlock (const PositionInfo& position, int numSamples)
{
    clockPosition = 0;
    ticksLeftInBlock = velloran::maxTicksPerBlock;

    // The host's tempo counts whenever it reports one, playing or stopped.
    if (position.hasValue())
        if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 0.0)
            lastBpm = *bpm;

    const double sampleRate = getSampleRate();
    clockSynced = position.hasValue() && position->getIsPlaying() && position->getPpqPosition().hasValue()
                  && sampleRate > 0.0 && numSamples > 0;

    if (! clockSynced)
    {
        hasExpectedBlockStart = false;
        return;
    }

    const double start = *position->getPpqPosition();
    clockBlock = { start, start + ((double) numSamples / sampleRate) * (lastBpm / 60.0), numSamples };

    // A loop or a jump of the play head: the grid continues from where it now stands,
    // instead of waiting for the old position or playing every line jumped over.
    if (hasExpectedBlockStart && syncedPhase.seeded && velloran::isRelocation (expectedBlockStartPpq, start))
        syncedPhase.relocateTo (start, velloran::tickLengthInQuarters (getAutoWalkSpeed(), getAutoWalkUnit()));

    expectedBlockStartPpq = clockBlock.endPpq;
    hasExpectedBlockStart = true;
}

void PluginProcessor::runAutoWalkClock (int fromSample, int toSample)
{
    if (! autoWalkOwnsSteps() || toSample <= fromSample || ticksLeftInBlock <= 0)
        return;

    const double sampleRate = getSampleRate();

    if (sampleRate <= 0.0)
        return;

    const double tickQuarters = velloran::tickLengthInQuarters (getAutoWalkSpeed(), getAutoWalkUnit());
    velloran::TickList ticks;

    if (clockSynced)
    {
        ticks = velloran::syncedTicks (syncedPhase, clockBlock, fromSample, toSample, tickQuarters, ticksLeftInBlock);
    }
    else
    {
        const double tempo = lastBpm > 0.0 ? lastBpm : 120.0;
        ticks = velloran::freeRunningTicks (samplesSinceStep, tickQuarters * sampleRate * 60.0 / tempo,
                                            toSample - fromSample, ticksLeftInBlock);

        for (int i = 0; i < ticks.count; ++i)
            ticks.positions[(size_t) i] += fromSample;
    }

    ticksLeftInBlock -= ticks.count;

    for (int i = 0; i < ticks.count; ++i)
    {
        const int position = ticks.positions[(size_t) i];
        flushDeferredNoteOffsDueBy (position);

        const auto keys = currentKeys();
        const int step = autoWalkStep + velloran::pitchWheelStepOffset (pitchWheelValue, velloran::countEnabledKeys (keys));
        playAutoWalkTick (step, position);
    }
}

void PluginProcessor::finishAutoWalkBlock()
{
    if (! autoWalkEnabled && autoWalkState != Off)
    {
        autoWalkState = Off;
        autoWalkStep = 0;
        resetAutoWalkPhase();
    }
}

void PluginProcessor::playAutoWalkTick (int step, int position)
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
        sendNoteOff (previousChannel, autoWalkNote, position);

    const int velocity = juce::jlimit (1, 127, modWheelToVel && modWheelValue >= 1 ? modWheelValue.load() : autoWalkVelocity);
    sendNoteOn (autoWalkChannel, output, velocity, position);

    if (autoWalkNote >= 0 && overlap)
        sendNoteOffAfterOverlap (previousChannel, autoWalkNote, position);

    autoWalkNote = output;
    soundingNote = output;
    soundingChannel = autoWalkChannel;
    displayedOutputNote.exchange (output);
}
