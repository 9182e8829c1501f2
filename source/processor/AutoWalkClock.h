#pragma once

#include <array>
#include <cstddef>

// Tick arithmetic of the auto walk: how long a tick is and where in a block ticks fall,
// either on the host's beat grid or free-running. Pure functions over plain numbers.
namespace velloran
{
/** At most this many ticks are played in one block; the rest follow in the next. */
constexpr int maxTicksPerBlock = 16;

/** A play head further than this from where the previous block's end put it has been moved
    by the host (a loop, a jump, a locate). Tempo changes inside a block stay well below it. */
constexpr double relocationToleranceQuarters = 0.01;

/** Sample positions of the ticks due in one block, in order. */
struct TickList
{
    std::array<int, maxTicksPerBlock> positions {};
    int count = 0;

    bool isFull() const noexcept { return count >= maxTicksPerBlock; }
    void add (int position) noexcept { positions[(std::size_t) count++] = position; }
};

/** The synced clock's phase: the grid line of the last tick played, once there is one. */
struct SyncedPhase
{
    double lastTickPpq = 0.0;
    bool seeded = false;

    void clear() noexcept { seeded = false; }

    /** Continues from `ppq`: the first tick comes half a tick or more after it. */
    void seedAt (double ppq) noexcept { lastTickPpq = ppq; seeded = true; }

    /** Continues on the grid from a new play-head position: the first grid line at or after
        `ppq` is the next tick. */
    void relocateTo (double ppq, double tickQuarters) noexcept;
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

/** True when a block starting at `blockStartPpq` does not continue the previous block that
    ended at `expectedStartPpq`. */
bool isRelocation (double expectedStartPpq, double blockStartPpq) noexcept;

/** Ticks on the host grid in samples [fromSample, toSample) of a block. An unseeded phase
    is seeded at the position of `fromSample`; the phase then advances to every tick played.
    At most `maxTicks` ticks (and never more than maxTicksPerBlock) are returned. */
TickList syncedTicks (SyncedPhase& phase, const SyncedBlock& block, int fromSample, int toSample,
                      double tickQuarters, int maxTicks = maxTicksPerBlock) noexcept;

/** Ticks of a free-running clock with `periodSamples` per tick over `numSamples` samples,
    positions counted from the first of them. `samplesSinceStep` is the phase carried
    across calls: samples from the last tick to the end of the span. */
TickList freeRunningTicks (double& samplesSinceStep, double periodSamples, int numSamples,
                           int maxTicks = maxTicksPerBlock) noexcept;

/** Enabled keys the pitch wheel adds to every tick's step: a full bend is one octave of
    the enabled keys (halves rounded away from zero). */
int pitchWheelStepOffset (int pitchWheelValue, int enabledKeyCount) noexcept;
} // namespace velloran
