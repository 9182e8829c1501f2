#include "processor/AutoWalkClock.h"
#include "processor/PlayHeadFollower.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velloran;

namespace
{
/** The ticks of a block of `numSamples` covering quarters [start, end), from `from` on. */
std::vector<int> ticks (TickPhase& phase, double tick, double start, double end, int numSamples, int from = 0,
                        int budget = maxTicksPerBlock, double notBefore = -1.0e9, std::vector<int>* lines = nullptr,
                        int to = -1)
{
    std::vector<int> positions;
    const double qps = (end - start) / numSamples;
    forEachTick (phase, { tick, 0.0 }, { start + from * qps, qps, from, to < 0 ? numSamples : to }, notBefore, budget,
                 [&] (int position, int count) {
                     positions.push_back (position);
                     if (lines != nullptr)
                         lines->push_back (count);
                 });
    return positions;
}

TickPhase standingFor (double line)
{
    TickPhase phase;
    phase.standFor (line);
    return phase;
}

PlayHeadFollower::Report playingAt (double ppq, double bpm = 0.0)
{
    PlayHeadFollower::Report report;
    report.playing = true;
    report.hasPpq = true;
    report.ppq = ppq;
    report.hasBpm = bpm > 0.0;
    report.bpm = bpm;
    return report;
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

TEST (AutoWalkClock, TheGridFindsItsLinesWithinTheHostsRounding)
{
    const TickGrid grid { 0.75, 0.0 };
    struct Case { double position, atOrAfter, after, before, nearest; };
    const Case cases[] {
        { 0.0, 0.0, 0.75, -0.75, 0.0 },
        { 1.5 - 1.0e-9, 1.5, 2.25, 0.75, 1.5 },     // a hair short of a line is on it
        { 1.5 + 1.0e-9, 1.5, 2.25, 0.75, 1.5 },
        { 1.6, 2.25, 2.25, 1.5, 1.5 },
        { 1.9, 2.25, 2.25, 1.5, 2.25 },
        { -0.25, 0.0, 0.0, -0.75, 0.0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (grid.lineAtOrAfter (c.position), c.atOrAfter, 1.0e-12) << c.position;
        EXPECT_NEAR (grid.lineAfter (c.position), c.after, 1.0e-12) << c.position;
        EXPECT_NEAR (grid.lineBefore (c.position), c.before, 1.0e-12) << c.position;
        EXPECT_NEAR (grid.lineNearest (c.position), c.nearest, 1.0e-12) << c.position;
    }

    // The clock's own grid starts wherever the walk started.
    EXPECT_NEAR ((TickGrid { 1.0, 0.3 }).lineAfter (0.3), 1.3, 1.0e-12);
}

TEST (AutoWalkClock, TicksFallOnTheGridAcrossBlocks)
{
    // 8th triplets at 120 bpm, 48 kHz: one tick every 8000 samples.
    auto phase = standingFor (0.0);
    std::vector<int> absolute;
    const double quartersPerSample = 2.0 / 48000.0;

    for (int block = 0; block < 100; ++block)
    {
        const double start = block * 512 * quartersPerSample;
        for (int position : ticks (phase, 1.0 / 3.0, start, start + 512 * quartersPerSample, 512))
            absolute.push_back (block * 512 + position);
    }

    ASSERT_EQ (absolute.size(), 6u);   // 8000 … 48000 lie within the 51200 samples
    for (size_t i = 0; i < absolute.size(); ++i)
        EXPECT_NEAR (absolute[i], 8000 * (int) (i + 1), 1);
}

TEST (AutoWalkClock, PartsOfABlockAndTheSafetyBound)
{
    // Quarter ticks, a block of 4800 samples spanning quarters 0 … 2, run in parts.
    auto phase = standingFor (0.0);
    EXPECT_EQ (ticks (phase, 1.0, 0.0, 2.0, 4800, 1200, maxTicksPerBlock, -1.0e9, nullptr, 2000), std::vector<int> {})
        << "quarters 0.5 … 0.83";
    EXPECT_EQ (ticks (phase, 1.0, 0.0, 2.0, 4800, 2000), std::vector<int> { 2400 });
    EXPECT_DOUBLE_EQ (phase.lastLine, 1.0) << "quarter 2 is the next block's";

    // A budget caps the ticks; the lines past it are skipped, not played late.
    auto busy = standingFor (0.0);
    EXPECT_EQ (ticks (busy, 0.125, 0.0, 2.0, 4800, 0, 3), (std::vector<int> { 300, 600, 900 }));
    EXPECT_DOUBLE_EQ (busy.lastLine, 1.875);
    EXPECT_EQ (ticks (busy, 0.125, 2.0, 4.0, 4800).front(), 0) << "quarter 2 comes on its own sample";

    // At the bound itself: a block of 2,000 lines plays the first 1,024 on their own
    // samples, and the next block goes on from its own first line, with no burst.
    auto flood = standingFor (0.0);
    const auto played = ticks (flood, 0.125, 0.0, 250.0, 200000);
    ASSERT_EQ (played.size(), 1024u);
    EXPECT_EQ (played.front(), 100);
    EXPECT_EQ (played.back(), 1024 * 100);
    EXPECT_EQ (ticks (flood, 0.125, 250.0, 251.0, 800), (std::vector<int> { 0, 100, 200, 300, 400, 500, 600, 700 }));
}

TEST (AutoWalkClock, PassedLinesComeFirstAndLinesTooSoonFoldIntoTheNext)
{
    // Quarters, 2400 samples each. The play head ran on past lines 1, 2 and 3 between two
    // blocks (a tempo that rose inside the previous one): they come together at the block's
    // first sample, and line 4, only 240 samples later, goes with the tick of line 5.
    auto phase = standingFor (0.0);
    std::vector<int> lines;
    EXPECT_EQ (ticks (phase, 1.0, 3.9, 5.9, 4800, 0, maxTicksPerBlock, -1.0e9, &lines), (std::vector<int> { 0, 2640 }));
    EXPECT_EQ (lines, (std::vector<int> { 3, 2 })) << "every step is walked";

    // The previous tick was 500 samples before this block: the first line may come no
    // sooner than half a tick (1200 samples) after it.
    auto next = standingFor (9.0);
    lines.clear();
    EXPECT_EQ (ticks (next, 1.0, 9.9, 11.9, 4800, 0, maxTicksPerBlock, -500.0 + 1200.0, &lines), (std::vector<int> { 2640 }));
    EXPECT_EQ (lines, (std::vector<int> { 2 })) << "line 10 was 240 samples into the block, 740 after the last tick";
}

TEST (AutoWalkClock, OnlyAMoveOfThePlayHeadIsARelocation)
{
    // The previous block started at quarter 8 and lasted 0.5 s at 120 bpm: it led to 9.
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
        EXPECT_EQ (playHeadContinues (9.0, 0.5, 120.0, c.slowest, c.fastest, c.start), c.continues) << c.what;
}

TEST (AutoWalkClock, AfterARelocationEveryLineFromTheNewPositionSounds)
{
    struct Case { const char* what; double lastLine, jump, start, tick, span; std::vector<int> positions; };
    const Case cases[] {
        // Blocks of 600 samples covering `span` quarters from `start`.
        { "back to a loop start on a grid line: the line itself", 3.5, -4.0, 0.0, 0.5, 0.25, { 0 } },
        { "a line a quarter of a tick before the loop's end does not hide its start", 3.75, -4.0, 0.0, 0.75, 0.25, { 0 } },
        { "forward between lines: the next line, nothing jumped over", 10.0, 54.0, 64.3, 0.25, 0.3, { 400 } },
        { "a hair past a line (the host's rounding) counts as on it", 3.0, 4.5, 8.0000000001, 1.0, 0.5, { 0 } },
        { "a line the position wobbled past by 10 ms still sounds, at once", 3.0, 4.5, 8.02, 1.0, 0.5, { 0 } },
        { "a line played before the move, counted across it, is not played again", 4.0, -4.0, 0.02, 0.5, 0.25, {} },
    };

    for (const auto& c : cases)
    {
        auto phase = standingFor (c.lastLine);
        phase.relocate ({ c.tick, 0.0 }, c.start, c.jump, 0.04);
        EXPECT_EQ (ticks (phase, c.tick, c.start, c.start + c.span, 600), c.positions) << c.what;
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
        block = follower.begin (playingAt (i * perBlock), 1024, 48000.0);
        EXPECT_NE (block.motion, PlayHeadFollower::Motion::relocated) << "block " << i;
    }

    EXPECT_NEAR (block.bpm, 90.0, 1.0e-6);
    EXPECT_NEAR (block.quartersPerSample * 1024, perBlock, 1.0e-9);

    // A loop back is still a loop back.
    block = follower.begin (playingAt (0.0), 1024, 48000.0);
    EXPECT_EQ (block.motion, PlayHeadFollower::Motion::relocated);
    EXPECT_NEAR (block.jumpQuarters, -100 * perBlock, 1.0e-9);

    // Not playing or no position: the clock's own time at the last tempo, going on from
    // where the last block ended.
    auto stopped = playingAt (0.0, 140.0);
    stopped.hasPpq = false;
    block = follower.begin (stopped, 1024, 48000.0);
    EXPECT_FALSE (block.synced);
    EXPECT_DOUBLE_EQ (block.bpm, 140.0);
    EXPECT_NEAR (block.startPpq, perBlock, 1.0e-9);
}

TEST (AutoWalkClock, TheFollowerTellsAStandingPositionAndAWrapInsideTheBlock)
{
    PlayHeadFollower follower;
    EXPECT_EQ (follower.begin (playingAt (0.0, 120.0), 1024, 48000.0).motion, PlayHeadFollower::Motion::resumed);
    EXPECT_EQ (follower.begin (playingAt (0.0, 120.0), 1024, 48000.0).motion, PlayHeadFollower::Motion::standing);
    EXPECT_EQ (follower.begin (playingAt (0.0, 120.0), 1024, 48000.0).motion, PlayHeadFollower::Motion::standing);
    EXPECT_EQ (follower.begin (playingAt (1024.0 / 24000.0, 120.0), 1024, 48000.0).motion, PlayHeadFollower::Motion::continues);

    // A loop [0, 4) the host wraps inside a block of 0.5 quarters starting at 3.75: the
    // next block starting at 0.25 plays on.
    auto looping = playingAt (3.75, 120.0);
    looping.looping = true;
    looping.loopStart = 0.0;
    looping.loopEnd = 4.0;
    PlayHeadFollower wrapping;
    wrapping.begin (playingAt (3.25, 120.0), 12000, 48000.0);
    const auto block = wrapping.begin (looping, 12000, 48000.0);
    EXPECT_EQ (block.motion, PlayHeadFollower::Motion::continues);
    EXPECT_TRUE (block.wrapsInside);
    EXPECT_EQ (wrapping.begin (playingAt (0.25, 120.0), 12000, 48000.0).motion, PlayHeadFollower::Motion::continues);

    // A block that ends right at the loop's end leaves the wrap to the host's next block.
    looping.ppq = 3.5;
    PlayHeadFollower splitting;
    EXPECT_FALSE (splitting.begin (looping, 12000, 48000.0).wrapsInside);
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
