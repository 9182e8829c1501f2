#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

// Tick arithmetic of the auto walk: where the grid lines are, which the walk has sounded,
// and at which samples of a stretch of a block the next ones fall. Pure functions over
// plain numbers; the processor decides what a block is (PlayHeadFollower).
namespace velloran
{
/** A safety bound on the ticks of one block, far above anything a musician can set: 32nd
    triplets at 999 bpm in a 65,536-sample block at 44.1 kHz are about 300 ticks. Lines past
    it are skipped, not carried into the next block, so the clock never bursts. */
constexpr int maxTicksPerBlock = 1024;

/** A time a rounding error short of a sample boundary is on it (in samples). */
constexpr double sampleRounding = 1.0e-6;

/** Tick length in quarter notes for the "autoWalkSpeed" (0 Whole … 5 32nd, clamped) and
    "autoWalkUnit" (1 Dotted, 2 Triplet, anything else Straight) values. */
double tickLengthInQuarters (int speed, int unit) noexcept;

/** The lines the auto walk ticks on: origin + k × tickQuarters, on the clock's timeline
    (the host's quarter notes, or the clock's own while no position is reported). Positions
    within a hair of a line (host rounding) count as on it. */
struct TickGrid
{
    double tickQuarters = 0.5;
    double origin = 0.0;

    double lineAtOrAfter (double position) const noexcept;
    double lineAfter (double position) const noexcept;
    double lineBefore (double position) const noexcept { return lineAtOrAfter (position) - tickQuarters; }
    /** The line a note played at `position` stands for: the nearest one. */
    double lineNearest (double position) const noexcept { return lineAtOrAfter (position + tickQuarters / 2.0) - tickQuarters; }

    /** The line before the first that sounds once the timeline stands at `position` after a
        move: the first at or after it, or one up to `leeway` (at most half a tick) before it
        (a line the reported position may have wobbled past). */
    double lineBeforeResuming (double position, double leeway) const noexcept
    {
        return lineBefore (position - std::clamp (leeway, 0.0, tickQuarters / 2.0));
    }

    /** How near a line a position counts as on it, in quarter notes (hosts' rounding). */
    static constexpr double tolerance = 1.0e-6;
};

/** A loop the host tells, on the clock's timeline: the host plays `start` again from the
    first sample at or past `start + length` (the end, which is no line of the pass). A
    length of 0 is no loop. */
struct HostLoop
{
    double start = 0.0, length = 0.0;

    bool exists() const noexcept { return length > 0.0; }
    double end() const noexcept { return start + length; }

    /** Samples from one at `position`, before the end, to the first at or past it. */
    double samplesToEnd (double position, double quartersPerSample) const noexcept
    {
        return std::ceil ((end() - position) / quartersPerSample - sampleRounding);
    }

    /** Where the host plays from after wrapping at `position`, at or past the end: as far
        into the loop as the position lies past the end. */
    double wrapped (double position) const noexcept { return start + std::fmod (position - start, length); }
};

/** Where the walk stands on the grid: the last line it sounded or that a played note stood
    for, and the lines since passed over by the guard, whose steps go with the next tick. */
struct TickPhase
{
    double lastLine = 0.0;
    bool known = false;
    int foldedLines = 0;

    void forget() noexcept { known = false; foldedLines = 0; }
    void standFor (double line) noexcept { lastLine = line; known = true; foldedLines = 0; }

    /** The host moved the play head by `jumpQuarters` to `position` (a loop's wrap, a jump):
        every line from there on sounds, the first at or after `position`, or up to `leeway`
        before it (a line the reported position may have wobbled past), but none the walk
        already sounded before the move, counted across it (to within `aSample` quarters). */
    void relocate (const TickGrid& grid, double position, double jumpQuarters, double leeway, double aSample = 0.0) noexcept;
};

/** A stretch of samples [fromSample, toSample) of a block with `startPpq` at fromSample,
    ending at `wrapPpq` when the host wraps a loop there (the loop's end is not its line) or
    the timeline may not pass it yet (a MIDI clock's next pulse). */
struct ClockSpan
{
    double startPpq = 0.0, quartersPerSample = 0.0;
    int fromSample = 0, toSample = 0;
    double wrapPpq = std::numeric_limits<double>::infinity();

    double endPpq() const noexcept { return std::min (startPpq + quartersPerSample * (toSample - fromSample), wrapPpq); }
};

/** Calls `onTick (sample, lines)` for the grid lines after the phase's last line within the
    span, in order, at most `budget` times (reduced by the ticks played). A line comes at
    the sample whose span holds it; lines before the span (the play head ran on past them
    between two blocks) come together at its first sample.

    The one guard: no tick comes before `notBefore` (a sample of this block, half a tick
    after the previous one while the transport plays on), nor less than half a tick after
    another tick of the span. A line that would is folded into the next tick, which then
    walks its step too: the walk keeps its place on the grid without a doubled or a burst
    of notes. Lines beyond the budget are skipped, not played late. */
template <typename OnTick>
void forEachTick (TickPhase& phase, const TickGrid& grid, const ClockSpan& span, double notBefore, int& budget,
                  OnTick&& onTick)
{
    const double tick = grid.tickQuarters;
    const double qps = span.quartersPerSample;

    if (span.toSample <= span.fromSample || tick <= 0.0 || ! (qps > 0.0))
        return;

    if (! phase.known)
        phase.standFor (grid.lineBefore (span.startPpq));

    const double halfTickSamples = tick / 2.0 / qps;
    const double end = span.endPpq();

    const auto offer = [&] (int sample, int lines)
    {
        if (budget <= 0)
        {
            phase.foldedLines = 0;
            return;
        }

        if ((double) sample < notBefore)
        {
            phase.foldedLines += lines;
            return;
        }

        lines += phase.foldedLines;
        phase.foldedLines = 0;
        --budget;
        notBefore = (double) sample + halfTickSamples;
        onTick (sample, lines);
    };

    double line = grid.lineAfter (phase.lastLine);
    // Passed lines too end where the span ends (a timeline that ran on past where it may).
    const double reached = std::min (span.startPpq, end);

    if (line < reached - TickGrid::tolerance)
    {
        const double passed = std::floor ((reached - TickGrid::tolerance - line) / tick) + 1.0;
        line += passed * tick;
        phase.lastLine = line - tick;
        offer (span.fromSample, (int) std::min (passed, 1.0e6));
    }

    for (; line < end; line += tick)
    {
        if (budget <= 0)
        {
            // Past the bound: the phase goes on to the span's last line.
            phase.lastLine = line + tick * std::floor ((end - line - TickGrid::tolerance) / tick);
            phase.foldedLines = 0;
            break;
        }

        // A line a rounding error short of a sample boundary belongs to the later sample.
        const double offset = std::max ((line - span.startPpq) / qps, 0.0);
        const int sample = std::min (span.fromSample + (int) std::floor (offset + sampleRounding), span.toSample - 1);
        phase.lastLine = line;
        offer (sample, 1);
    }
}

/** Enabled keys the pitch wheel adds to every tick's step: a full bend is one octave of
    the enabled keys (halves rounded away from zero). */
int pitchWheelStepOffset (int pitchWheelValue, int enabledKeyCount) noexcept;
} // namespace velloran
