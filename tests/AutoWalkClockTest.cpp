#include "processor/AutoWalkClock.h"
#include "processor/PlayHeadFollower.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velloran;

namespace
{
std::vector<int> syncedTicks (SyncedPhase& phase, const SyncedBlock& block, int from, int to, double tick,
                              int budget = maxTicksPerBlock, double notBefore = -1.0e9, std::vector<int>* lines = nullptr)
{
    std::vector<int> positions;
    forEachSyncedTick (phase, block, from, to, tick, budget, notBefore, [&] (int position, int count) {
        positions.push_back (position);
        if (lines != nullptr)
            lines->push_back (count);
    });
    return positions;
}

std::vector<int> freeRunningTicks (double& since, double period, int numSamples, int budget = maxTicksPerBlock)
{
    std::vector<int> positions;
    forEachFreeRunningTick (since, period, numSamples, budget, [&] (int position) { positions.push_back (position); });
    return positions;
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
        for (int position : syncedTicks (phase, span, 0, 512, 1.0 / 3.0))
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
    EXPECT_EQ ((syncedTicks (phase, block, 1200, 2000, 1.0)), std::vector<int> {});
    EXPECT_DOUBLE_EQ (phase.lastTickPpq, 0.5);
    EXPECT_EQ ((syncedTicks (phase, block, 2000, 3000, 1.0)), std::vector<int> { 2400 });
    EXPECT_EQ ((syncedTicks (phase, block, 3000, 4800, 1.0)), std::vector<int> {}) << "quarter 2 is the next block's";
    EXPECT_DOUBLE_EQ (phase.lastTickPpq, 1.0);

    // A budget caps the ticks of a part; the lines past it are skipped, not played late.
    SyncedPhase busy;
    busy.seedAt (-0.01);
    EXPECT_EQ (syncedTicks (busy, block, 0, 4800, 0.125, 3), (std::vector<int> { 300, 600, 900 }));
    EXPECT_DOUBLE_EQ (busy.lastTickPpq, 1.875);
    EXPECT_EQ (syncedTicks (busy, { 2.0, 4.0, 4800 }, 0, 4800, 0.125).front(), 0) << "quarter 2 comes on its own sample";

    // At the safety bound itself: a block of 2,000 lines (far beyond any rate a musician
    // can set) plays the first 1,024 on their own samples, and the next block goes on from
    // its own first line, not with a burst of the rest.
    SyncedPhase flood;
    flood.seedAt (-0.01);
    const auto played = syncedTicks (flood, { 0.0, 250.0, 200000 }, 0, 200000, 0.125);
    ASSERT_EQ (played.size(), 1024u);
    EXPECT_EQ (played.front(), 100);
    EXPECT_EQ (played.back(), 1024 * 100);
    EXPECT_EQ (syncedTicks (flood, { 250.0, 251.0, 800 }, 0, 800, 0.125), (std::vector<int> { 0, 100, 200, 300, 400, 500, 600, 700 }));
}

TEST (AutoWalkClock, LinesTooSoonAfterTheLastTickFoldIntoTheNext)
{
    // Quarters, 2400 samples each. The play head ran on past lines 1, 2 and 3 between two
    // blocks (a tempo that rose inside the previous one): line 1 comes at the block's first
    // sample, and lines 2, 3 and 4, too soon after it, go with the tick of line 5.
    SyncedPhase phase;
    phase.seedAt (0.0);
    std::vector<int> lines;
    EXPECT_EQ (syncedTicks (phase, { 3.9, 5.9, 4800 }, 0, 4800, 1.0, maxTicksPerBlock, -1.0e9, &lines), (std::vector<int> { 0, 2640 }));
    EXPECT_EQ (lines, (std::vector<int> { 1, 4 }));

    // The previous tick was 500 samples before this block: the first line may come no
    // sooner than half a tick (1200 samples) after it.
    SyncedPhase next;
    next.seedAt (9.0);
    lines.clear();
    EXPECT_EQ (syncedTicks (next, { 9.9, 11.9, 4800 }, 0, 4800, 1.0, maxTicksPerBlock, -500.0 + 1200.0, &lines), (std::vector<int> { 2640 }));
    EXPECT_EQ (lines, (std::vector<int> { 2 })) << "line 10 was 240 samples into the block, 740 after the last tick";
}

TEST (AutoWalkClock, OnlyAMoveOfThePlayHeadIsARelocation)
{
    // The previous block started at quarter 8 and lasted 0.5 s: at 120 bpm it led to 9.
    struct Case { const char* what; double slowest, fastest, start; bool continues; };
    const Case cases[] {
        { "played on", 120, 120, 9.0, true },
        { "wobbled 15 ms late", 120, 120, 9.03, true },
        { "wobbled 15 ms early", 120, 120, 8.97, true },
        { "tempo automated to 60 inside the block", 60, 120, 8.5, true },
        { "tempo automated to 180 inside the block", 120, 180, 9.5, true },
        { "a quarter of a beat ahead", 120, 120, 9.25, false },
        { "a tenth of a beat behind", 120, 120, 8.9, false },
        { "looped back to 0", 60, 180, 0.0, false },
        { "jumped four bars ahead", 60, 180, 25.0, false },
        { "past anything the tempi allow", 60, 120, 9.1, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (playHeadContinues (8.0, 0.5, c.slowest, c.fastest, c.start), c.continues) << c.what;
}

TEST (AutoWalkClock, RelocationContinuesOnTheGrid)
{
    struct Case { const char* what; double lastTick, jump, start, tick, span; std::vector<int> positions; };
    const Case cases[] {
        // Blocks of 600 samples covering `span` quarters from `start`.
        { "back to a loop start on a grid line: the line itself", 3.5, -4.0, 0.0, 0.5, 0.25, { 0 } },
        { "forward between lines: the next line, nothing jumped over", 10.0, 54.0, 64.3, 0.25, 0.3, { 400 } },
        { "a hair past a line (the host's rounding) counts as on it", 3.0, 4.5, 8.0000000001, 1.0, 0.5, { 0 } },
        { "a tick just before the loop end is not struck again at its start", 3.96, -4.0, 0.0, 0.5, 0.6, { 500 } },
        { "an anchor struck at the end of the block before a jump waits half a tick", 10.3125, 0.4375, 10.75, 0.25, 0.5, { 300 } },
        { "a tick placed ahead of a host that slowed down counts from the jump, not beyond it", 8.75, 3.0, 11.6, 0.25, 0.5, { 180, 480 } },
    };

    for (const auto& c : cases)
    {
        SyncedPhase phase;
        phase.seedAt (c.lastTick);
        phase.relocateTo (c.start, c.jump, c.tick);
        EXPECT_EQ (syncedTicks (phase, { c.start, c.start + c.span, 600 }, 0, 600, c.tick), c.positions) << c.what;
    }
}

TEST (AutoWalkClock, TheFollowerMeasuresATempoTheHostDoesNotReport)
{
    // 90 bpm, 1024-sample blocks at 48 kHz, positions without a tempo.
    PlayHeadFollower follower;
    const double perBlock = 1024.0 / 48000.0 * 1.5;
    PlayHeadFollower::Block block;

    for (int i = 0; i < 100; ++i)
    {
        block = follower.begin ({ true, true, i * perBlock, false, 0.0 }, 1024, 48000.0);
        EXPECT_FALSE (block.relocated) << "block " << i;
    }

    EXPECT_NEAR (follower.tempo(), 90.0, 1.0e-6);
    EXPECT_NEAR (block.span.endPpq - block.span.startPpq, perBlock, 1.0e-9);

    // A loop back is still a loop back.
    block = follower.begin ({ true, true, 0.0, false, 0.0 }, 1024, 48000.0);
    EXPECT_TRUE (block.relocated);
    EXPECT_NEAR (block.jumpQuarters, -100 * perBlock, 1.0e-9);

    // Not playing or no position: free running at the last tempo.
    block = follower.begin ({ true, false, 0.0, true, 140.0 }, 1024, 48000.0);
    EXPECT_FALSE (block.synced);
    EXPECT_DOUBLE_EQ (block.bpm, 140.0);
}

TEST (AutoWalkClock, FreeRunningCarriesItsPhaseAcrossBlocks)
{
    double since = 0.0;
    std::vector<int> absolute;
    int start = 0;

    for (int size : { 512, 1000, 333, 20000, 7, 30000, 4096 })
    {
        for (int position : freeRunningTicks (since, 24000.0, size))
            absolute.push_back (start + position);
        start += size;
    }

    EXPECT_EQ (absolute, (std::vector<int> { 24000, 48000 }));
    EXPECT_DOUBLE_EQ (since, start - 48000.0);

    // A period shorter than a sample stops at the budget and carries on as if every tick
    // had been played, instead of bursting at the start of the next block.
    since = 0.0;
    EXPECT_EQ (freeRunningTicks (since, 0.5, 64, 8).size(), 8u);
    EXPECT_DOUBLE_EQ (since, 0.5);
    EXPECT_EQ (freeRunningTicks (since, 24000.0, 64, 0).size(), 0u);

    // The tempo rose while the last tick was nearly a period ago at the old one: the
    // overdue tick comes at the first sample, the next a whole new period later.
    since = 6854.0;
    EXPECT_EQ (freeRunningTicks (since, 3973.0, 5607), (std::vector<int> { 0, 3973 }));

    // An empty block plays nothing and keeps the phase.
    since = 100.0;
    EXPECT_EQ (freeRunningTicks (since, 24000.0, 0).size(), 0u);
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
