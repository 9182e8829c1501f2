#pragma once

#include <array>
#include <cstddef>

// Tick arithmetic of the auto walk: how long a tick is and where in a block ticks fall,
// either on the host's beat grid or free-running. Pure functions over plain numbers.
namespace velloran
{
/** At most this many ticks are played in one block; the rest follow in the next. */
constexpr int maxTicksPerBlock = 16;

/** Sample positions of the ticks due in one block, in order. */
struct TickList
{
    std::array<int, maxTicksPerBlock> positions {};
    int count = 0;

    bool isFull() const noexcept { return count >= maxTicksPerBlock; }
    void add (int position) noexcept { positions[(std::size_t) count++] = position; }
};

/** Tick length in quarter notes for the "autoWalkSpeed" (0 Whole … 5 32nd, clamped) and
    "autoWalkUnit" (1 Dotted, 2 Triplet, anything else Straight) values. */
double tickLengthInQuarters (int speed, int unit) noexcept;

/** Ticks on the host grid for a block of `numSamples` running from quarter position
    `blockStartPpq` to `blockEndPpq`. `lastStepPpq` is the grid phase: set to the block
    start when negative, advanced to every tick played. */
TickList syncedTicks (double& lastStepPpq, double blockStartPpq, double blockEndPpq,
                      double tickQuarters, int numSamples) noexcept;

/** Ticks of a free-running clock with `periodSamples` per tick. `samplesSinceStep` is the
    phase carried across blocks: samples from the last tick to the block's end. */
TickList freeRunningTicks (double& samplesSinceStep, double periodSamples, int numSamples) noexcept;

/** Enabled keys the pitch wheel adds to every tick's step: a full bend is one octave of
    the enabled keys (halves rounded away from zero). */
int pitchWheelStepOffset (int pitchWheelValue, int enabledKeyCount) noexcept;
} // namespace velloran
