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
    double last = -1.0;
    std::vector<int> absolute;
    const double quartersPerSample = 2.0 / 48000.0;

    for (int block = 0; block < 100; ++block)
    {
        const double start = block * 512 * quartersPerSample;
        const auto ticks = syncedTicks (last, start, start + 512 * quartersPerSample, 1.0 / 3.0, 512);
        for (int position : positionsOf (ticks))
            absolute.push_back (block * 512 + position);
    }

    ASSERT_EQ (absolute.size(), 6u);   // 8000 … 48000 lie within the 51200 samples
    for (size_t i = 0; i < absolute.size(); ++i)
        EXPECT_NEAR (absolute[i], 8000 * (int) (i + 1), 1);
}

TEST (AutoWalkClock, SyncedJumpsBurstForwardAndWaitBackward)
{
    double last = 2.0;
    // Forward to quarter 10 with 16th ticks: 31 missed lines, at most 16 now, at sample 0.
    auto ticks = syncedTicks (last, 10.0, 10.02, 0.25, 512);
    EXPECT_EQ (positionsOf (ticks), std::vector<int> (16, 0));
    EXPECT_DOUBLE_EQ (last, 6.0);

    ticks = syncedTicks (last, 10.02, 10.04, 0.25, 512);
    EXPECT_EQ (ticks.count, 16);
    EXPECT_DOUBLE_EQ (last, 10.0);

    // Backward: nothing until the host passes the last tick again.
    ticks = syncedTicks (last, 4.0, 4.5, 0.25, 512);
    EXPECT_EQ (ticks.count, 0);
    ticks = syncedTicks (last, 10.0, 10.5, 0.25, 512);
    EXPECT_EQ (positionsOf (ticks), std::vector<int> { 256 });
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
