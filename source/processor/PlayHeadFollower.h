#pragma once

#include "AutoWalkClock.h"

#include <array>

// Follows the host's play head from block to block. Hosts automate the tempo (it changes
// inside blocks, while each block reports only the tempo at its start), report positions
// that wobble by milliseconds, sometimes report no tempo or no position at all, and move
// the play head for loops and jumps. Only the last is a relocation; everything else is the
// transport playing on, and the grid must follow it without a doubled or a skipped line.
namespace velloran
{
/** How far hosts' reported positions wobble from block to block (latency compensation,
    rounding) without the play head having moved. */
constexpr double playHeadWobbleSeconds = 0.02;

/** True when a block starting at `startPpq` continues the previous one, which started at
    `previousStartPpq` and lasted `previousSeconds`: the host may have played it at any
    tempo between `slowestBpm` and `fastestBpm`, and its positions may wobble. */
bool playHeadContinues (double previousStartPpq, double previousSeconds, double slowestBpm, double fastestBpm,
                        double startPpq) noexcept;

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
    };

    /** How the auto walk's clock runs through one block. */
    struct Block
    {
        bool synced = false;         // playing with a position: ticks fall on the host's grid
        SyncedBlock span;            // the positions the block covers, when synced
        double bpm = 120.0;          // the tempo the block plays at
        bool continues = false;      // synced, and the previous block was synced and led here
        bool relocated = false;      // synced after a synced block, but the host moved the play head
        double jumpQuarters = 0.0;   // the move, from where the previous block's end was put

        /** Quarter notes per sample at this block's tempo. */
        double quartersPerSample (double sampleRate) const noexcept { return bpm / 60.0 / sampleRate; }
    };

    Block begin (const Report& report, int numSamples, double sampleRate) noexcept;

    /** The last tempo the host reported, or the one measured from its positions when it
        reports none; 120 until either is known. */
    double tempo() const noexcept { return bpm; }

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
    double previousStart = 0.0, previousEnd = 0.0, previousSeconds = 0.0, previousBpm = 120.0;
    double bpm = 120.0;
};
} // namespace velloran
