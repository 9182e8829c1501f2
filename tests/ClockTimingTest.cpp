// The auto walk against a host timeline as hosts really play one: tempo steps and ramps
// inside blocks, reported positions that wobble by up to 5 ms, stretches without a
// position or without a tempo, jumps, blocks of 1 to 65,536 samples (loops and count-ins
// have their own sessions, in LoopTimingTest.cpp). An anchor
// and a walking key are held throughout, so every tick is a note-on. What must hold:
//  - the stream stays balanced;
//  - while the play head plays on, every grid line sounds
//    exactly once, none is skipped;
//  - each tick sounds within one sample of where the block's reported position and tempo
//    put its line, or at the block's first sample for a line the play head passed between
//    two blocks (a tempo that rose inside the previous block);
//  - after a jump nothing jumped over is played, and the grid goes on from the new position;
//  - no two ticks come closer than half a step, apart from such a passed line and the
//    first tick after a jump (every line from the new position sounds);
//  - coming back from a stretch without a position, no burst.
// VELLORAN_CLOCK_BLOCKS sets the length (blocks in all, 5,000 a session, one seed each);
// VELLORAN_CLOCK_SEED replays one session, VELLORAN_CLOCK_TRACE=<block> prints it from there.

#include "EngineHarness.h"
#include "OutputChecker.h"
#include "SeededSessions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

using namespace velloran::test;

namespace
{
/** What the host reports for the next block. */
struct TimelinePlayHead final : public juce::AudioPlayHead
{
    bool hasPosition = true, hasTempo = true;
    double ppq = 0.0, bpm = 120.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        if (hasPosition)
            info.setPpqPosition (ppq);
        if (hasTempo)
            info.setBpm (bpm);
        return info;
    }
};

/** The host's musical time: an unrolled position that only jumps when the test says so, a
    tempo that steps or ramps at any sample. */
class HostTimeline
{
public:
    HostTimeline (juce::Random& r, double rate, double tick) : random (r), sampleRate (rate), tickQuarters (tick) {}

    double unrolled = 0.0;   // quarters played since the start
    double jumpedBy = 0.0;   // reported position minus unrolled, from jumps
    double tempo = 120.0;

    double reportedAt (double u) const { return u + jumpedBy; }

    /** Plays `n` samples with a tempo change inside them now and then; returns the fastest
        tempo played. */
    double play (int n, bool tempoMayChange)
    {
        double fastest = tempo;
        tempoChanged = false;
        int stepAt = -1, rampFrom = -1;
        double target = tempo;

        if (tempoMayChange && random.nextInt (4) == 0)
        {
            target = 40.0 + random.nextInt (260);
            (random.nextBool() ? stepAt : rampFrom) = random.nextInt (std::max (1, n));
            tempoChanged = true;
        }

        // Whole runs between changes are integrated at once; a ramp sample by sample in
        // chunks, which is close enough for a tempo that moves by a few bpm per chunk.
        int done = 0;
        while (done < n)
        {
            int chunk = n - done;
            if (stepAt > done)
                chunk = stepAt - done;
            else if (stepAt == done)
            {
                tempo = target;
                stepAt = -1;
            }
            if (rampFrom >= 0 && done >= rampFrom)
            {
                chunk = std::min (chunk, 64);
                tempo += (target - tempo) * std::min (1.0, chunk / 4096.0);
            }
            else if (rampFrom > done)
                chunk = std::min (chunk, rampFrom - done);

            unrolled += chunk / sampleRate * tempo / 60.0;
            fastest = std::max (fastest, tempo);
            done += chunk;
        }
        return fastest;
    }

    juce::Random& random;
    double sampleRate, tickQuarters;
    bool tempoChanged = false;   // inside the last block played
};

struct TickRecord
{
    juce::int64 sample = 0;
    bool passedLine = false;
};

/** One session; returns a description of the first fault, or an empty string. */
std::string playSession (juce::int64 seed, juce::int64 blocks, juce::int64& ticksHeard)
{
    juce::Random random (seed);
    const double rates[] { 44100.0, 48000.0, 96000.0 };
    const double sampleRate = rates[random.nextInt (3)];
    const int speed = 2 + random.nextInt (4), unit = random.nextInt (3);
    const double tick = velloran::tickLengthInQuarters (speed, unit);
    const bool wobbles = random.nextBool();

    PluginProcessor processor;
    prepareAutoWalk (processor, sampleRate, 65536, speed, unit);

    TimelinePlayHead playHead;
    processor.setPlayHead (&playHead);
    HostTimeline host (random, sampleRate, tick);
    host.tempo = 60.0 + random.nextInt (180);

    juce::AudioBuffer<float> audio (2, 65536);
    juce::MidiBuffer midi;
    OutputChecker checker;

    juce::int64 lastLine = 0;   // the unrolled grid line of the stretch's last tick
    bool stretchHasLines = false;
    double stretchStart = 0.0;                 // reported position where the stretch began
    double gridShift = 0.0;   // where the stretch's grid lines lie in unrolled quarters, less whole lines
    bool stretchAfterJump = false;
    bool hadPosition = true;
    bool jumpedSinceTick = false;   // no tick since the last jump: the guard does not reach across it
    double previousReportedStart = 0.0, previousReportedBpm = 120.0, previousSeconds = 0.0;
    bool stretchMayStartLate = false;
    TickRecord previousTick;
    bool anyTick = false;
    double fastestSincePreviousTick = host.tempo, slowestSincePreviousTick = host.tempo;
    int positionlessBlocks = 0, tempolessBlocks = 0;
    juce::int64 sample = 0;

    std::ostringstream where;
    const auto fault = [&] (juce::int64 block, const std::string& what) {
        where << "seed " << seed << ", block " << block << " (sample " << sample << ", rate " << sampleRate
              << ", tick " << tick << " quarters): " << what;
        return where.str();
    };

    for (juce::int64 block = 0; block < blocks; ++block)
    {
        const int kind = random.nextInt (100);
        const int n = kind < 3 ? 1 + random.nextInt (16)
                    : kind < 60 ? 1 + random.nextInt (1024)
                    : kind < 85 ? 1024 + random.nextInt (7169)
                    : kind < 97 ? 8192 + random.nextInt (57345)
                    : 65536;

        // What the host does before this block. A host that reports no tempo is judged
        // against half to twice the tempo measured from its positions, so a short jump
        // there looks like playing on: jumps come from hosts that report a tempo, out of the
        // block before a tempo change, by more than the positions wobble.
        const bool steady = ! host.tempoChanged && tempolessBlocks == 0 && block > 0;
        bool jumped = false;
        if (positionlessBlocks == 0 && random.nextInt (300) == 0)
            positionlessBlocks = 1 + random.nextInt (40);
        if (steady && random.nextInt (200) == 0)
            tempolessBlocks = 1 + random.nextInt (200);
        if (steady && tempolessBlocks == 0 && random.nextInt (400) == 0)
        {
            const double by = random.nextInt ({ -8, 40 }) + random.nextDouble();
            host.jumpedBy += std::abs (by) < 0.25 ? by + 0.5 : by;
            jumped = true;
        }

        jumpedSinceTick = jumpedSinceTick || jumped;
        const bool hasPosition = positionlessBlocks == 0;
        const bool hasTempo = tempolessBlocks == 0;
        // Without a reported tempo the positions are all there is to measure one from, so
        // a host that wobbles is one that reports its tempo.
        const double wobble = wobbles && hasPosition && hasTempo ? (random.nextDouble() * 2.0 - 1.0) * 0.005 : 0.0;
        const double trueStart = host.reportedAt (host.unrolled);
        playHead.hasPosition = hasPosition;
        playHead.hasTempo = hasTempo;
        playHead.ppq = trueStart + wobble * host.tempo / 60.0;
        playHead.bpm = host.tempo;
        const double reportedStart = playHead.ppq, reportedBpm = host.tempo;
        const double unrolledStart = host.unrolled;

        // A new stretch of following the grid starts at a jump or after a stretch without a position.
        if (hasPosition && (jumped || ! hadPosition))
        {
            stretchHasLines = false;
            stretchStart = reportedStart;
            // A jump by a fraction of a line moves the grid against the unrolled quarters.
            const double offset = host.unrolled - trueStart;
            gridShift = offset - tick * std::round (offset / tick);
            stretchAfterJump = jumped;
            // A jump that playing on at a tempo between the two blocks' could explain, give
            // or take the wobble, cannot be told from it: the grid may then go on late, or
            // with the line the play head seems to have passed on the way.
            const double slowest = std::min (previousReportedBpm, reportedBpm), fastest = std::max (previousReportedBpm, reportedBpm);
            stretchMayStartLate = hadPosition
                               && reportedStart >= previousReportedStart + previousSeconds * slowest / 60.0 - 0.02 * fastest / 60.0
                               && reportedStart <= previousReportedStart + previousSeconds * fastest / 60.0 + 0.02 * fastest / 60.0;
        }
        if (! hasPosition)
            stretchHasLines = false;

        midi.clear();
        if (block == 0)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 0);
        }

        audio.setSize (2, n, false, false, true);
        processor.processBlock (audio, midi);
        if (std::getenv ("VELLORAN_CLOCK_TRACE") != nullptr && block > std::atoll (std::getenv ("VELLORAN_CLOCK_TRACE")))
        {
            std::cout << "block " << block << " n " << n << " start " << playHead.ppq << " bpm " << playHead.bpm << (hasPosition ? "" : " nopos")
                      << (hasTempo ? "" : " notempo") << (jumped ? " JUMPED" : "") << " last " << processor.tickPhase.lastLine << " ticks:";
            for (const auto event : midi)
                if ((event.data[0] & 0xf0) == 0x90)
                    std::cout << " " << event.samplePosition << "(" << (int) event.data[1] << ")";
            std::cout << std::endl;
        }
        if (auto problem = checker.addBlock (midi, n); ! problem.empty())
            return fault (block, problem);

        slowestSincePreviousTick = std::min (slowestSincePreviousTick, reportedBpm);
        const double fastest = host.play (n, hasTempo);
        fastestSincePreviousTick = std::max (fastestSincePreviousTick, fastest);

        for (const auto event : midi)
        {
            if (event.numBytes < 3 || (event.data[0] & 0xf0) != 0x90 || event.data[2] == 0)
                continue;
            if (block == 0 && event.samplePosition == 0 && ! anyTick)
            {
                anyTick = true;   // the anchor itself
                previousTick = { sample, true };
                continue;
            }

            ++ticksHeard;
            const int x = event.samplePosition;
            TickRecord now { sample + x, false };
            // The guard against a doubled line holds while the transport plays on; across a
            // jump every line from the new position sounds, however soon after the last tick.
            const bool firstAfterJump = jumpedSinceTick;
            jumpedSinceTick = false;

            if (hasPosition)
            {
                // Where the block's report puts this sample.
                const double bpm = hasTempo ? reportedBpm : host.tempo;
                const double quartersPerSample = bpm / 60.0 / sampleRate;
                const double at = reportedStart + x * quartersPerSample;
                const double unrolledOffset = unrolledStart - trueStart;
                const auto reportedLine = [&] (juce::int64 k) { return (double) k * tick + gridShift - unrolledOffset; };

                // A tick at the first sample may stand for a line the play head passed
                // between the two blocks: the next line of the stretch, before the block. For
                // the stretch's first tick: after a jump, or back from a stretch without a
                // position, a line the reported position may have wobbled past (20 ms, at
                // most half a tick); otherwise the first line of the previous block (lines
                // before it may have gone unplayed by the rule that keeps a tick from
                // following one just before a jump too soon).
                const double leeway = std::min (0.02 * bpm / 60.0 * (hasTempo ? 1.0 : 1.03), tick / 2.0);
                const bool freshStretch = jumped || ! hadPosition;
                const double nextLine = stretchHasLines ? reportedLine (lastLine + 1)
                                      : freshStretch  ? tick * std::floor (reportedStart / tick)
                                                      : tick * std::ceil (previousReportedStart / tick - 1.0e-9);
                now.passedLine = x == 0 && nextLine < reportedStart - 1.0e-9
                              && (stretchHasLines || ! freshStretch || reportedStart - nextLine <= leeway + 1.0e-9 || stretchMayStartLate);
                const double line = now.passedLine ? nextLine : tick * std::round (at / tick);

                // Without a reported tempo the block plays at one measured from the positions,
                // which their wobble leaves a little off: within 3 %.
                const bool onItsSample = std::abs (at - line) <= 1.001 * quartersPerSample;
                const bool nearItsSample = std::abs (at - line) <= 0.03 * x * quartersPerSample + 1.001 * quartersPerSample;

                if (! ((hasTempo ? onItsSample : nearItsSample) || now.passedLine))
                    return fault (block, "a tick at sample " + std::to_string (x) + " is " + std::to_string ((at - line) / quartersPerSample)
                                             + " samples from its grid line " + std::to_string (line));

                if (stretchAfterJump && ! stretchHasLines)
                {
                    const double firstAfterJump = tick * std::ceil (stretchStart / tick - 1.0e-6);
                    if (line < stretchStart - leeway - 1.001 * quartersPerSample && ! stretchMayStartLate)
                        return fault (block, "after the jump to " + std::to_string (stretchStart) + " a line jumped over sounded: " + std::to_string (line));
                    if (line > firstAfterJump + tick * 1.001 && ! stretchMayStartLate)
                        return fault (block, "after the jump to " + std::to_string (stretchStart) + " the grid went on only at " + std::to_string (line));
                }

                const auto unrolledLine = (juce::int64) std::llround ((line + unrolledOffset - gridShift) / tick);

                if (stretchHasLines)
                {
                    if (unrolledLine <= lastLine)
                        return fault (block, "grid line " + std::to_string (line) + " sounded twice");

                    // Lines between the previous tick and this one went with this tick: they
                    // must have been passed before the block, or too soon after the previous
                    // tick (half a step at a tempo reported since, which may be the block's
                    // before this one, where the line may have fallen as the position wobbled).
                    for (auto k = lastLine + 1; k < unrolledLine; ++k)
                    {
                        const double ownSample = (double) sample + (reportedLine (k) - reportedStart) / quartersPerSample;
                        const double halfStep = tick / 2.0 * 60.0 / slowestSincePreviousTick * sampleRate * (hasTempo ? 1.0 : 1.03);
                        const double wobbleSamples = wobbles ? 0.01 * sampleRate : 0.0;   // two reports, 5 ms each
                        if (reportedLine (k) >= reportedStart + 1.0e-9 && ownSample - (double) previousTick.sample >= halfStep + wobbleSamples + 1.0)
                            return fault (block, "grid line " + std::to_string (reportedLine (k)) + " was skipped");
                    }
                }

                lastLine = unrolledLine;
                stretchHasLines = true;
            }

            // Half a step at the fastest tempo since the previous tick, less a sample of rounding.
            const double halfStep = tick / 2.0 * 60.0 / fastestSincePreviousTick * sampleRate - 1.0;
            if ((double) (now.sample - previousTick.sample) < halfStep && ! firstAfterJump)
                return fault (block, "two ticks " + std::to_string (now.sample - previousTick.sample) + " samples apart");

            previousTick = now;
            fastestSincePreviousTick = fastest;
            slowestSincePreviousTick = reportedBpm;
        }

        hadPosition = hasPosition;
        previousReportedStart = reportedStart;
        previousReportedBpm = reportedBpm;
        previousSeconds = n / sampleRate;
        positionlessBlocks = std::max (0, positionlessBlocks - 1);
        tempolessBlocks = std::max (0, tempolessBlocks - 1);
        sample += n;
    }

    return {};
}
} // namespace

TEST (ClockTiming, EveryGridLineSoundsOnceAtItsOwnSample)
{
    juce::int64 ticks = 0;
    const auto played = playSeededSessions ("VELLORAN_CLOCK_BLOCKS", 200000, "VELLORAN_CLOCK_SEED", 5000,
                                            [&ticks] (juce::int64 seed, juce::int64 blocks) { return playSession (seed, blocks, ticks); });
    ASSERT_EQ (played.problem, "");

    std::cout << "[ clock    ] " << played.blocks << " blocks, " << ticks << " ticks heard" << std::endl;
    EXPECT_GT (ticks, played.blocks / 2) << "the sessions must keep the clock busy";
}
