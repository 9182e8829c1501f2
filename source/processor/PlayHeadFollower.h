#pragma once

#include "AutoWalkClock.h"

#include <array>

// Follows the host's play head from block to block. Hosts automate the tempo (it changes
// inside blocks, while each block reports only the tempo at its start), report positions
// that wobble by milliseconds, sometimes report no tempo or no position at all, stand
// still while they count in, and move the play head for loops and jumps. Only the last is
// a relocation; everything else is the transport playing on, and the grid must follow it
// without a doubled or a skipped line.
namespace velloran
{
/** How far hosts' reported positions wobble from block to block (latency compensation,
    rounding) without the play head having moved. */
constexpr double playHeadWobbleSeconds = 0.02;

/** True when a block starting at `startPpq` continues the previous one, which the clock
    expected to end at `expectedEndPpq` after `previousSeconds` at `previousBpm`: the host
    may have played it at any tempo between `slowestBpm` and `fastestBpm`, and its
    positions may wobble. */
bool playHeadContinues (double expectedEndPpq, double previousSeconds, double previousBpm, double slowestBpm,
                        double fastestBpm, double startPpq) noexcept;

class PlayHeadFollower
{
public:
    /** What the host's play head says at the start of a block. */
    struct Report
    {
        bool playing = false;
        bool hasPpq = false;
        double ppq = 0.0;
        bool hasBpm = false;
        double bpm = 0.0;
        bool looping = false;   // with the loop's start and end, when the host reports them
        double loopStart = 0.0, loopEnd = 0.0;
        // Positions estimated from a MIDI clock's pulses: they wobble with the pulses'
        // jitter, and a clock that slows down holds its position until its next pulse.
        bool fromMidiClock = false;
    };

    enum class Motion
    {
        continues,   // the previous block led here (or both ran on the clock's own time)
        relocated,   // synced after a synced block, but the host moved the play head
        resumed,     // back on the host's positions after running on the clock's own time
        standing     // playing, but the position has not moved since the previous block
    };

    /** How the auto walk's clock runs through one block. The timeline is the host's quarter
        notes while it plays and reports a position (synced), the clock's own otherwise,
        going on from where the last block ended at the last tempo known. */
    struct Block
    {
        bool synced = false;
        Motion motion = Motion::continues;
        double startPpq = 0.0;            // the timeline at the block's first sample
        double quartersPerSample = 0.0;   // at the block's tempo
        double bpm = 120.0;
        double jumpQuarters = 0.0;        // relocated or resumed: the move, from where the previous block's end was put
        HostLoop loop;                              // the loop the host tells (length 0: none)
        bool wrapsInside = false;                   // the host wraps that loop inside this block
        double endPpq = 0.0;                        // where the timeline is expected after the block
        bool wrappedToLoopStart = false;   // relocated by the loop the host tells: from its end to its start
        double unwrapQuarters = 0.0;   // the host did not wrap inside the previous block as expected (its tempo fell): the loop lengths to add back
        bool positionsWobble = false;  // the host's positions have been seen to wobble (or come from a MIDI clock)
    };

    /** A host's loop shorter than this many samples cannot be played: it counts as none. */
    static constexpr double shortestLoopSamples = 2.0;

    Block begin (const Report& report, int numSamples, double sampleRate) noexcept;

private:
    void measureTempo (double startPpq) noexcept;
    void remember (double startPpq) noexcept;

    // Positions of the current continuous stretch, for hosts that report no tempo: the
    // tempo is measured over up to a second, so that wobbling positions hardly move it.
    struct Point
    {
        double ppq = 0.0, seconds = 0.0;
    };
    static constexpr double pointSpacingSeconds = 0.125;
    static constexpr double shortestMeasurementSeconds = 0.5;   // 10 ms of wobble: 2 % at most
    std::array<Point, 8> history {};
    int historyCount = 0;

    double elapsedSeconds = 0.0;   // counted by this follower, across every block
    bool previousSynced = false;
    double previousStart = 0.0, previousEnd = 0.0, previousSeconds = 0.0;
    double previousUnwrappedEnd = 0.0;   // where the previous block ended had the host not wrapped its loop
    double bpm = 120.0;   // the host's last reported tempo, or one measured from its positions
    bool wobbleSeen = false;   // a block at an unchanged tempo began off where the previous one led
};
} // namespace velloran
