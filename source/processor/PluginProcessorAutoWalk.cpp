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
    autoWalkState = autoWalkEnabled ? Armed : Off;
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
    lastTickSample = blockStartSample + clockPosition;
    fastestBpmSinceTick = clockBlock.bpm;
}

void PluginProcessor::beginAutoWalkBlock (const PositionInfo& position, int numSamples)
{
    blockStartSample += clockBlockLength;
    clockBlockLength = numSamples;
    clockPosition = 0;
    ticksLeftInBlock = velloran::maxTicksPerBlock;

    velloran::PlayHeadFollower::Report report;

    if (position.hasValue())
    {
        report.playing = position->getIsPlaying();

        if (const auto ppq = position->getPpqPosition(); ppq.hasValue())
        {
            report.hasPpq = true;
            report.ppq = *ppq;
        }

        if (const auto bpm = position->getBpm(); bpm.hasValue())
        {
            report.hasBpm = true;
            report.bpm = *bpm;
        }
    }

    const double sampleRate = getSampleRate();
    clockBlock = playHeadFollower.begin (report, numSamples, sampleRate);
    fastestBpmSinceTick = std::max (fastestBpmSinceTick, clockBlock.bpm);

    if (! clockBlock.synced)
        return;

    const double start = clockBlock.span.startPpq;
    const double wobbleQuarters = velloran::playHeadWobbleSeconds * clockBlock.bpm / 60.0;

    if (clockBlock.relocated && syncedPhase.seeded)
    {
        // A loop or a jump of the play head: the grid continues from where it now stands,
        // instead of waiting for the old position or playing every line jumped over.
        syncedPhase.relocateTo (start, clockBlock.jumpQuarters, tickQuarters(), wobbleQuarters);
    }
    else if (! clockBlock.continues)
    {
        // Back on the host's grid after running free (no position, or stopped): the next
        // tick is the first grid line at or after this block's start, no sooner than half a
        // tick after the last free-running one, and no line of the stretch is played late.
        syncedPhase.seedAt (start - samplesSinceStep * clockBlock.quartersPerSample (sampleRate));
        syncedPhase.relocateTo (start, 0.0, tickQuarters(), wobbleQuarters);
    }
}

double PluginProcessor::tickQuarters() const
{
    return velloran::tickLengthInQuarters (getAutoWalkSpeed(), getAutoWalkUnit());
}

void PluginProcessor::runAutoWalkClock (int fromSample, int toSample)
{
    if (! autoWalkOwnsSteps() || toSample <= fromSample)
        return;

    const double sampleRate = getSampleRate();

    if (sampleRate <= 0.0)
        return;

    // A tick standing for several grid lines walks the steps of all of them.
    const auto playTick = [this] (int position, int lines)
    {
        flushDeferredNoteOffsDueBy (position);
        const int offset = velloran::pitchWheelStepOffset (pitchWheelValue, velloran::countEnabledKeys (currentKeys()));
        playAutoWalkTick ((autoWalkStep + offset) * lines, position);
        lastTickSample = blockStartSample + position;
        fastestBpmSinceTick = clockBlock.bpm;
    };

    const double tickSamples = tickQuarters() / clockBlock.quartersPerSample (sampleRate);

    if (clockBlock.synced)
    {
        // No tick less than half a tick after the previous one, at the fastest tempo played
        // since: after a jump or a wobble the positions alone cannot tell.
        const double fastestTickSamples = tickQuarters() / (fastestBpmSinceTick / 60.0 / sampleRate);
        const double notBefore = (double) (lastTickSample - blockStartSample) + fastestTickSamples / 2.0;
        velloran::forEachSyncedTick (syncedPhase, clockBlock.span, fromSample, toSample, tickQuarters(), ticksLeftInBlock,
                                     notBefore, playTick);
        return;
    }

    velloran::forEachFreeRunningTick (samplesSinceStep, tickSamples, toSample - fromSample, ticksLeftInBlock,
                                      [&playTick, fromSample] (int position) { playTick (fromSample + position, 1); });
}

void PluginProcessor::finishAutoWalkBlock()
{
    // The free clock's phase follows the synced one, for a stretch without a position; a
    // line played late (passed between blocks) counts from when it sounded.
    if (clockBlock.synced && syncedPhase.seeded && getSampleRate() > 0.0)
        samplesSinceStep = std::min ((clockBlock.span.endPpq - syncedPhase.lastTickPpq) / clockBlock.quartersPerSample (getSampleRate()),
                                     (double) (blockStartSample + clockBlockLength - lastTickSample));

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
