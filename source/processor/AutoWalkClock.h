#pragma once

#include <algorithm>
#include <cmath>

// Tick arithmetic of the auto walk: how long a tick is and where in a block ticks fall,
// either on the host's beat grid or free-running. Pure functions over plain numbers.
namespace velloran
{
/** A safety bound on the ticks of one block, far above anything a musician can set: 32nd
    triplets at 999 bpm in a 65,536-sample block at 44.1 kHz are about 300 ticks. Lines past
    it are skipped, not carried into the next block, so the clock never bursts. */
constexpr int maxTicksPerBlock = 1024;

/** The synced clock's phase: the grid line of the last tick played, once there is one. */
struct SyncedPhase
{
    double lastTickPpq = 0.0;
    bool seeded = false;
    int foldedLines = 0;   // lines passed over since the last tick, whose steps go with the next

    void clear() noexcept { seeded = false; foldedLines = 0; }

    /** Continues from `ppq`: the first tick comes half a tick or more after it. */
    void seedAt (double ppq) noexcept
    {
        lastTickPpq = ppq;
        seeded = true;
        foldedLines = 0;
    }

    /** Continues on the grid after the host moved the play head by `jumpQuarters` (from
        where the previous block's end put it to `ppq`): the next tick is the first grid
        line at or after `ppq`, less the position's possible wobble, and never less than
        half a tick after the last one, counted across the jump, so a tick just before a
        loop's end is not struck again at its start. */
    void relocateTo (double ppq, double jumpQuarters, double tickQuarters, double wobbleQuarters = 0.0) noexcept;
};

/** The host's play head across one block. */
struct SyncedBlock
{
    double startPpq = 0.0, endPpq = 0.0;
    int numSamples = 0;

    double ppqAt (int sample) const noexcept
    {
        return startPpq + (endPpq - startPpq) * (double) sample / (double) numSamples;
    }
};

/** Tick length in quarter notes for the "autoWalkSpeed" (0 Whole … 5 32nd, clamped) and
    "autoWalkUnit" (1 Dotted, 2 Triplet, anything else Straight) values. */
double tickLengthInQuarters (int speed, int unit) noexcept;

/** Calls `onTick (samplePosition, lines)` for the grid lines the host plays in samples
    [fromSample, toSample) of a block, in order, at most `budget` times; `budget` is reduced
    by the ticks played. An unseeded phase is seeded at the position of `fromSample`.

    Each line comes at its own sample, unless that is less than half a tick after the
    previous tick (`notBefore`, counted from the block's start, is the first sample allowed
    for the next one): the play head went on faster than the previous block's tempo said,
    or its position wobbled. Such a line is folded into the next tick, which then stands
    for `lines` grid lines, so the walk keeps its place on the grid without a burst. A line
    the play head passed between two blocks comes at the first sample of the block, or is
    folded likewise. The phase always advances to the last line of the span, so lines
    beyond the budget are skipped rather than played late. */
template <typename OnTick>
void forEachSyncedTick (SyncedPhase& phase, const SyncedBlock& block, int fromSample, int toSample,
                        double tickQuarters, int& budget, double notBefore, OnTick&& onTick)
{
    const int n = block.numSamples;
    fromSample = std::clamp (fromSample, 0, std::max (n, 0));
    toSample = std::clamp (toSample, fromSample, std::max (n, 0));

    if (n <= 0 || toSample <= fromSample || tickQuarters <= 0.0 || ! (block.endPpq > block.startPpq))
        return;

    if (! phase.seeded)
        phase.seedAt (block.ppqAt (fromSample));

    const double spanEnd = block.ppqAt (toSample);
    const double samplesPerQuarter = (double) n / (block.endPpq - block.startPpq);
    const double halfTickSamples = tickQuarters / 2.0 * samplesPerQuarter;

    // The first grid line at least half a tick after the last tick: a tick that came a
    // little early (the host's tempo or position moved since) is not played twice.
    const double firstLine = tickQuarters * std::ceil ((phase.lastTickPpq + tickQuarters / 2.0) / tickQuarters);

    for (double index = 0.0;; index += 1.0)
    {
        const double line = firstLine + index * tickQuarters;

        if (! (line < spanEnd))
            break;

        if (budget <= 0)
        {
            phase.lastTickPpq = line + tickQuarters * (std::ceil ((spanEnd - line) / tickQuarters) - 1.0);
            phase.foldedLines = 0;
            break;
        }

        // The sample whose span holds the line; a line a rounding error short of a sample
        // boundary belongs to the later sample.
        const auto ownSample = (int) std::floor ((line - block.startPpq) * samplesPerQuarter + 1.0e-6);
        const int position = std::clamp (ownSample, fromSample, toSample - 1);
        phase.lastTickPpq = line;

        if ((double) position < notBefore)
        {
            ++phase.foldedLines;
            continue;
        }

        const int lines = 1 + phase.foldedLines;
        phase.foldedLines = 0;
        --budget;
        notBefore = (double) position + halfTickSamples;
        onTick (position, lines);
    }
}

/** Calls `onTick (position)` for every tick of a free-running clock with `periodSamples`
    per tick over `numSamples` samples, positions counted from the first of them, at most
    `budget` times (reduced by the ticks played). `samplesSinceStep` is the phase carried
    across calls: samples from the last tick, played or skipped, to the end of the span. */
template <typename OnTick>
void forEachFreeRunningTick (double& samplesSinceStep, double periodSamples, int numSamples, int& budget, OnTick&& onTick)
{
    if (periodSamples <= 0.0 || numSamples <= 0)
        return;

    // A tick overdue since the tempo rose (or since a long stretch) comes at the first
    // sample, once: the ones after it follow a whole period apart, never in a burst.
    double next = std::max (periodSamples - samplesSinceStep, 0.0);

    while (next < (double) numSamples)
    {
        if (budget <= 0)
        {
            next += periodSamples * std::ceil (((double) numSamples - next) / periodSamples);
            break;
        }

        --budget;
        onTick (std::min ((int) std::max (next, 0.0), numSamples - 1));
        next += periodSamples;
    }

    samplesSinceStep = (double) numSamples - (next - periodSamples);
}

/** Enabled keys the pitch wheel adds to every tick's step: a full bend is one octave of
    the enabled keys (halves rounded away from zero). */
int pitchWheelStepOffset (int pitchWheelValue, int enabledKeyCount) noexcept;
} // namespace velloran
