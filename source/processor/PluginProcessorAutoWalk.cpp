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
    // The clock has been run up to the note that starts or steps the walk. That note stands
    // for the grid line nearest it, so the next tick is the line after; the clock's own
    // grid (no position reported) starts at the note. A count-in standing still is no
    // musical time: the first line the position moves onto still sounds.
    lastNoteSample = blockStartSample + clockPosition;
    fastestBpmSinceNote = clockBlock.bpm;
    const double here = clockPpqAt (clockPosition);

    if (clockBlock.motion == velloran::PlayHeadFollower::Motion::standing)
    {
        tickPhase.standFor (tickGrid().lineBefore (here));
        lastNoteSample = longAgo;
    }
    else if (clockBlock.synced)
    {
        tickPhase.standFor (tickGrid().lineNearest (here));
    }
    else
    {
        freeGridOrigin = here;
        tickPhase.standFor (here);
    }
}

void PluginProcessor::beginAutoWalkBlock (const PositionInfo& position, int numSamples)
{
    blockStartSample += clockBlockLength;
    clockBlockLength = numSamples;
    clockPosition = 0;
    ticksLeftInBlock = velloran::maxTicksPerBlock;

    velloran::PlayHeadFollower::Report report;
    report.fromMidiClock = positionFromMidiClock;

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

        if (const auto loop = position->getLoopPoints(); loop.hasValue() && position->getIsLooping())
        {
            report.looping = true;
            report.loopStart = loop->ppqStart;
            report.loopEnd = loop->ppqEnd;
        }
    }

    // A sample of the previous block: where it ended is known to within one.
    const double previousSample = clockBlock.quartersPerSample;
    clockBlock = playHeadFollower.begin (report, numSamples, getSampleRate());
    fastestBpmSinceNote = std::max (fastestBpmSinceNote, clockBlock.bpm);
    pieceStartPpq = clockBlock.startPpq;
    pieceStartSample = 0;

    if (! clockBlock.synced)
        return;

    freeGridOrigin = 0.0;   // should the position go, the clock's own time goes on on the host's grid
    const auto grid = tickGrid();
    // A line the reported position may have wobbled past, up to half a tick, may not have
    // been reached yet: where positions wobble. Exact ones (an LV2 host's, run on from the
    // last it sent; most VST3 hosts') put a line before the position behind it.
    const double wobbleQuarters = clockBlock.positionsWobble
                                    ? std::min (velloran::playHeadWobbleSeconds * clockBlock.bpm / 60.0, grid.tickQuarters / 2.0)
                                    : 0.0;
    using Motion = velloran::PlayHeadFollower::Motion;

    switch (clockBlock.motion)
    {
        case Motion::continues:
            // The host's tempo fell before it reached the loop's end: the lines after the
            // wrap came early, as any line does when the tempo falls, and are not played
            // again when the host gets there.
            tickPhase.lastLine += clockBlock.unwrapQuarters;
            break;

        case Motion::relocated:
            // A loop or a jump: the grid goes on from where the play head now stands, with
            // every line from there, however soon after the last tick before the move.
            if (clockBlock.wrappedToLoopStart)
                tickPhase.relocate (grid, clockBlock.loop.start, -clockBlock.loop.length, 0.0, previousSample);
            else
                tickPhase.relocate (grid, clockBlock.startPpq, clockBlock.jumpQuarters, wobbleQuarters, previousSample);
            lastNoteSample = longAgo;
            break;

        case Motion::resumed:
            // Back on the host's positions after running on the clock's own time: the last
            // tick stands for the host's line nearest it, so no line comes twice, and the
            // next is the first at or after the position (less its wobble): the clock's own
            // time was a guess, and no line of it is played late.
            if (tickPhase.known)
                tickPhase.standFor (std::max (grid.lineNearest (tickPhase.lastLine + clockBlock.jumpQuarters),
                                              grid.lineBeforeResuming (clockBlock.startPpq, wobbleQuarters)));
            break;

        case Motion::standing:
            tickPhase.standFor (grid.lineBefore (clockBlock.startPpq));
            break;
    }
}

double PluginProcessor::tickQuarters() const
{
    return velloran::tickLengthInQuarters (getAutoWalkSpeed(), getAutoWalkUnit());
}

velloran::TickGrid PluginProcessor::tickGrid() const
{
    return { tickQuarters(), clockBlock.synced ? 0.0 : freeGridOrigin };
}

double PluginProcessor::clockPpqAt (int sample) const noexcept
{
    return pieceStartPpq + (sample - pieceStartSample) * clockBlock.quartersPerSample;
}

void PluginProcessor::wrapLoopAt (int sample)
{
    // The host plays the loop from this sample on, its start included, however far past
    // the start the sample lies: a relocation inside the block.
    pieceStartPpq = clockBlock.loop.wrapped (clockPpqAt (sample));
    pieceStartSample = sample;

    // A hair short of the end is the start (rounding), so that the next wrap lies a sample on.
    if (pieceStartPpq > clockBlock.loop.end() - velloran::TickGrid::tolerance)
        pieceStartPpq -= clockBlock.loop.length;
    tickPhase.relocate (tickGrid(), clockBlock.loop.start, -clockBlock.loop.length, 0.0);
    lastNoteSample = longAgo;
}

void PluginProcessor::runAutoWalkClock (int fromSample, int toSample)
{
    const double qps = clockBlock.quartersPerSample;

    if (toSample <= fromSample || ! (qps > 0.0))
        return;

    // The timeline follows the host's loop whether or not the walk ticks, so that a walk
    // starting later in the block starts on the right line.
    const bool ticking = autoWalkOwnsSteps() && clockBlock.motion != velloran::PlayHeadFollower::Motion::standing;

    // A tick standing for several grid lines walks the steps of all of them.
    const auto playTick = [this] (int position, int lines)
    {
        flushDeferredNoteOffsDueBy (position);
        const int offset = velloran::pitchWheelStepOffset (pitchWheelValue, velloran::countEnabledKeys (currentKeys()));
        playAutoWalkTick ((autoWalkStep + offset) * lines, position);
        lastNoteSample = blockStartSample + position;
        fastestBpmSinceNote = clockBlock.bpm;
    };

    while (fromSample < toSample)
    {
        int pieceEnd = toSample;
        bool wraps = false;
        double wrapPpq = std::numeric_limits<double>::infinity();

        if (const auto& loop = clockBlock.loop; loop.exists() && clockPpqAt (fromSample) < loop.end())
        {
            // The loop's end is the next pass's start, not a line of this one, also where
            // the host splits the block there.
            wrapPpq = loop.end() - velloran::TickGrid::tolerance;
            // (Loops are at least two samples long, so a wrap always moves the block on.)
            const double untilWrap = loop.samplesToEnd (clockPpqAt (fromSample), qps);

            if (clockBlock.wrapsInside && untilWrap < (double) (toSample - fromSample))
            {
                pieceEnd = fromSample + (int) untilWrap;
                wraps = true;
            }
        }

        // Following a MIDI clock, no line sounds before the pulse it falls on has come.
        if (positionFromMidiClock && clockBlock.synced)
            wrapPpq = std::min (wrapPpq, midiClockCeiling - velloran::TickGrid::tolerance);

        // The guard: half a tick after the walk's last note, at the fastest tempo played
        // since (the tempo may have fallen between two blocks).
        const auto grid = tickGrid();
        const double notBefore = (double) (lastNoteSample - blockStartSample)
                               + grid.tickQuarters / 2.0 / (fastestBpmSinceNote / 60.0 / getSampleRate());
        if (ticking)
            velloran::forEachTick (tickPhase, grid, { clockPpqAt (fromSample), qps, fromSample, pieceEnd, wrapPpq }, notBefore,
                                   ticksLeftInBlock, playTick);

        if (wraps)
            wrapLoopAt (pieceEnd);

        fromSample = pieceEnd;
    }
}

void PluginProcessor::finishAutoWalkBlock()
{
    // A wrap right at the block's end (within rounding) is the last of the block's wraps
    // when the follower expects the next block on the loop's side of it.
    if (const double end = clockPpqAt (clockBlockLength);
        clockBlock.wrapsInside && std::abs (end - clockBlock.loop.length - clockBlock.endPpq) < std::abs (end - clockBlock.endPpq))
        wrapLoopAt (clockBlockLength);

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
    followWheels (position);   // VEL may have been switched on since
    sendNoteOn (autoWalkChannel, output, velocity, position);

    if (autoWalkNote >= 0 && overlap)
        sendNoteOffAfterOverlap (previousChannel, autoWalkNote, position);

    autoWalkNote = output;
    soundingNote = output;
    soundingChannel = autoWalkChannel;
    displayedOutputNote.exchange (output);
}
