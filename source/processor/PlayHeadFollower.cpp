#include "PlayHeadFollower.h"

#include <algorithm>
#include <cmath>

namespace velloran
{
namespace
{
// Measured tempos are kept within what any host can play.
constexpr double slowestMeasuredBpm = 1.0, fastestMeasuredBpm = 10000.0;

/** A host that tells its loop and comes back to the loop's start from its end has wrapped,
    even when a whole pass fitted in the previous block (its start then repeats). */
bool wrapsToLoopStart (const PlayHeadFollower::Report& report, double start, double previousEnd, double wobble) noexcept
{
    return report.looping && report.loopEnd > report.loopStart && std::abs (start - report.loopStart) <= wobble
        && previousEnd >= report.loopEnd - wobble && std::abs (start - report.loopStart) < std::abs (start - previousEnd);
}
} // namespace

bool playHeadContinues (double expectedEndPpq, double previousSeconds, double previousBpm, double slowestBpm,
                        double fastestBpm, double startPpq) noexcept
{
    const double wobble = playHeadWobbleSeconds * fastestBpm / 60.0;
    const double earliest = expectedEndPpq - previousSeconds * (previousBpm - slowestBpm) / 60.0 - wobble;
    const double latest = expectedEndPpq + previousSeconds * (fastestBpm - previousBpm) / 60.0 + wobble;
    return startPpq >= earliest && startPpq <= latest;
}

PlayHeadFollower::Block PlayHeadFollower::begin (const Report& reported, int numSamples, double sampleRate) noexcept
{
    Report report = reported;
    const bool known = sampleRate > 0.0 && numSamples > 0;
    const double seconds = known ? (double) numSamples / sampleRate : 0.0;
    const bool reportsBpm = report.hasBpm && report.bpm > 0.0;   // a sane tempo: the processor passes no other
    const double previousBpm = bpm;

    // The host's tempo counts whenever it reports one, playing or stopped.
    if (reportsBpm)
        bpm = report.bpm;

    // Loop points a rounding error apart (or reversed) make no loop a host can play.
    if (! (known && report.loopEnd - report.loopStart >= shortestLoopSamples * bpm / 60.0 / sampleRate))
        report.looping = false;

    Block block;
    block.synced = known && report.playing && report.hasPpq;
    block.startPpq = previousEnd;

    if (block.synced)
    {
        // The previous block played at its tempo or, where the host automates it, at any
        // tempo on the way to this block's. A host that reports none may play anywhere from
        // half to twice the tempo measured so far.
        // A MIDI clock's position may hold still until a late pulse comes.
        const double slowest = report.fromMidiClock ? 0.0 : reportsBpm ? std::min (previousBpm, report.bpm) : previousBpm / 2.0;
        const double fastest = reportsBpm ? std::max (previousBpm, report.bpm) : previousBpm * 2.0;
        const double wobble = playHeadWobbleSeconds * fastest / 60.0;

        const double start = report.ppq;
        block.startPpq = start;
        const auto continuesFrom = [&] (double end)
        { return playHeadContinues (end, previousSeconds, previousBpm, slowest, fastest, start); };

        if (! previousSynced)
        {
            block.motion = Motion::resumed;
        }
        else if (wrapsToLoopStart (report, start, previousEnd, wobble))
        {
            // Told apart from playing on and from standing still even when the loop is
            // shorter than the positions' wobble or a whole pass fitted in one block.
            block.motion = Motion::relocated;
            block.wrappedToLoopStart = true;
        }
        else if (! report.fromMidiClock && start == previousStart && previousSeconds > 0.0 && std::abs (start - previousEnd) > 1.0e-9)
        {
            // (A told loop whose pass the previous block played whole, wrapping inside it,
            // also comes back to the same start: but there, where the clock expected.)
            block.motion = Motion::standing;
        }
        else
        {
            if (continuesFrom (previousEnd))
            {
                block.motion = Motion::continues;
            }
            else if (previousUnwrappedEnd != previousEnd && continuesFrom (previousUnwrappedEnd))
            {
                block.motion = Motion::continues;
                block.unwrapQuarters = previousUnwrappedEnd - previousEnd;
            }
            else
            {
                block.motion = Motion::relocated;
            }
        }

        // A host whose position, at a tempo it reports unchanged, is not where the previous
        // block led (by more than a sample) wobbles; until one does, its positions are taken
        // as exact, and a line before a position it jumps to is not its to play.
        if (block.motion == Motion::continues && reportsBpm && report.bpm == previousBpm && known
            && std::abs (start - previousEnd) > bpm / 60.0 / sampleRate)
            wobbleSeen = true;

        if (block.motion == Motion::continues && ! reportsBpm)
            measureTempo (start);
        else
            historyCount = 0;

        remember (start);
        block.jumpQuarters = start - previousEnd;
    }
    else
    {
        historyCount = 0;
    }

    block.positionsWobble = wobbleSeen || report.fromMidiClock;
    block.bpm = bpm;
    block.quartersPerSample = known ? bpm / 60.0 / sampleRate : 0.0;

    double end = block.startPpq + seconds * bpm / 60.0;
    previousUnwrappedEnd = end;

    // A host that reports its loop wraps the play head at the loop's end, inside the block
    // when it does not split the block there: from the first sample at or past the end on.
    if (block.synced && report.looping)
    {
        block.loop = { report.loopStart, report.loopEnd - report.loopStart };
        block.wrapsInside = block.startPpq < block.loop.end()
                         && block.loop.samplesToEnd (block.startPpq, block.quartersPerSample) <= numSamples - 1;

        if (block.wrapsInside)
            end = block.loop.wrapped (end);
    }

    block.endPpq = end;
    previousSynced = block.synced;
    previousStart = block.startPpq;
    previousEnd = end;
    previousSeconds = seconds;
    elapsedSeconds += seconds;
    return block;
}

void PlayHeadFollower::measureTempo (double startPpq) noexcept
{
    if (historyCount == 0)
        return;

    const auto& oldest = history[0];
    const double seconds = elapsedSeconds - oldest.seconds;

    if (seconds >= shortestMeasurementSeconds && startPpq > oldest.ppq)
        bpm = std::clamp ((startPpq - oldest.ppq) / seconds * 60.0, slowestMeasuredBpm, fastestMeasuredBpm);
}

void PlayHeadFollower::remember (double startPpq) noexcept
{
    if (historyCount > 0 && elapsedSeconds - history[(size_t) historyCount - 1].seconds < pointSpacingSeconds)
        return;

    if (historyCount == (int) history.size())
    {
        std::move (history.begin() + 1, history.end(), history.begin());
        --historyCount;
    }

    history[(size_t) historyCount++] = { startPpq, elapsedSeconds };
}
} // namespace velloran
