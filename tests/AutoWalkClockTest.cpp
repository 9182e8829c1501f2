#include "processor/AutoWalkClock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velloran;

namespace
{
std::vector<int> positionsOf (const TickList& ticks)
{
    return { ticks.positions.begin(), ticks.positions.begin() + ticks.count };
}
} // namespace

TEST (AutoWalkClock, TickLengthFromSpeedAndUnit)
{
    struct Case { int speed, unit; double quarters; };
    const Case cases[] {
        { 0, 0, 4.0 }, { 2, 0, 1.0 }, { 5, 0, 0.125 },
        { 2, 1, 1.5 }, { 3, 2, 1.0 / 3.0 }, { 3, 7, 0.5 },
        { -4, 0, 4.0 }, { 9, 0, 0.125 },
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (tickLengthInQuarters (c.speed, c.unit), c.quarters) << c.speed << "/" << c.unit;
}

TEST (AutoWalkClock, SyncedTicksFallOnTheGrid)
{
    // 8th triplets at 120 bpm, 48 kHz: one tick every 8000 samples.
    SyncedPhase phase;
    std::vector<int> absolute;
    const double quartersPerSample = 2.0 / 48000.0;

    for (int block = 0; block < 100; ++block)
    {
        const double start = block * 512 * quartersPerSample;
        const SyncedBlock span { start, start + 512 * quartersPerSample, 512 };
        for (int position : positionsOf (syncedTicks (phase, span, 0, 512, 1.0 / 3.0)))
            absolute.push_back (block * 512 + position);
    }

    ASSERT_EQ (absolute.size(), 6u);   // 8000 … 48000 lie within the 51200 samples
    for (size_t i = 0; i < absolute.size(); ++i)
        EXPECT_NEAR (absolute[i], 8000 * (int) (i + 1), 1);
}

TEST (AutoWalkClock, SyncedTicksInPartsOfABlockCountFromTheirStart)
{
    // Quarter ticks, a block of 4800 samples spanning quarters 0 … 2.
    const SyncedBlock block { 0.0, 2.0, 4800 };

    // Seeded at sample 1200 (quarter 0.5): the first tick is half a tick later or more.
    SyncedPhase phase;
    EXPECT_EQ (positionsOf (syncedTicks (phase, block, 1200, 2000, 1.0)), std::vector<int> {});
    EXPECT_DOUBLE_EQ (phase.lastTickPpq, 0.5);
    EXPECT_EQ (positionsOf (syncedTicks (phase, block, 2000, 3000, 1.0)), std::vector<int> { 2400 });
    EXPECT_EQ (positionsOf (syncedTicks (phase, block, 3000, 4800, 1.0)), std::vector<int> {}) << "quarter 2 is the next block's";
    EXPECT_DOUBLE_EQ (phase.lastTickPpq, 1.0);

    // A budget caps the ticks of a part.
    SyncedPhase busy;
    busy.seedAt (-0.01);
    EXPECT_EQ (syncedTicks (busy, block, 0, 4800, 0.125, 3).count, 3);
}

TEST (AutoWalkClock, RelocationContinuesOnTheGrid)
{
    struct Case { double expected, start; bool relocated; };
    const Case cases[] {
        { 4.0, 4.0, false }, { 4.0, 4.009, false }, { 4.0, 3.995, false },   // tempo drift
        { 4.0, 0.0, true }, { 4.0, 68.0, true }, { 4.0, 4.02, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isRelocation (c.expected, c.start), c.relocated) << c.expected << " → " << c.start;

    // Back to a loop start on a grid line: the line itself is the next tick.
    SyncedPhase phase;
    phase.seedAt (3.5);
    phase.relocateTo (0.0, 0.5);
    EXPECT_EQ (positionsOf (syncedTicks (phase, { 0.0, 0.25, 600 }, 0, 600, 0.5)), std::vector<int> { 0 });

    // Forward between lines: the next line after the new position, nothing jumped over.
    phase.relocateTo (64.3, 0.25);
    EXPECT_EQ (positionsOf (syncedTicks (phase, { 64.3, 64.6, 600 }, 0, 600, 0.25)), std::vector<int> { 400 });

    // A hair past a line (the host's rounding) counts as on it.
    phase.relocateTo (8.0000000001, 1.0);
    EXPECT_EQ (positionsOf (syncedTicks (phase, { 8.0000000001, 8.5, 600 }, 0, 600, 1.0)), std::vector<int> { 0 });
}

TEST (AutoWalkClock, FreeRunningCarriesItsPhaseAcrossBlocks)
{
    double since = 0.0;
    std::vector<int> absolute;
    int start = 0;

    for (int size : { 512, 1000, 333, 20000, 7, 30000, 4096 })
    {
        for (int position : positionsOf (freeRunningTicks (since, 24000.0, size)))
            absolute.push_back (start + position);
        start += size;
    }

    EXPECT_EQ (absolute, (std::vector<int> { 24000, 48000 }));
    EXPECT_DOUBLE_EQ (since, start - 48000.0);

    // A period shorter than a sample caps at 16 ticks and continues from the last one.
    since = 0.0;
    const auto burst = freeRunningTicks (since, 0.5, 64);
    EXPECT_EQ (burst.count, maxTicksPerBlock);
    EXPECT_DOUBLE_EQ (since, 64.0 - 8.0);

    // An empty block plays nothing and keeps the phase.
    since = 100.0;
    EXPECT_EQ (freeRunningTicks (since, 24000.0, 0).count, 0);
    EXPECT_DOUBLE_EQ (since, 100.0);
}

TEST (AutoWalkClock, PitchWheelAddsUpToAnOctaveOfKeys)
{
    struct Case { int wheel, keys, offset; };
    const Case cases[] {
        { 8192, 7, 0 }, { 16383, 7, 7 }, { 0, 7, -7 }, { 0, 0, -1 },
        { 8192 + 585, 7, 0 },    // 0.49999 keys
        { 8192 + 586, 7, 1 },    // just over half a key
        { 8192 - 586, 7, -1 },   // halves round away from zero
        { 12288, 1, 1 },         // exactly +0.5 key rounds up
        { 4096, 1, -1 },         // exactly −0.5 key rounds down
    };

    for (const auto& c : cases)
        EXPECT_EQ (pitchWheelStepOffset (c.wheel, c.keys), c.offset) << c.wheel << " with " << c.keys << " keys";
}
