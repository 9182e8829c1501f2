// The auto walk in loops, count-ins and across a sample-rate change, against a host that
// plays them as sequencers do. An anchor and a walking key are held throughout, so every
// tick is a note-on. What must hold, in random sessions:
//  - loops of any length (a whole number of ticks or not, shorter than a tick or not),
//    with the host splitting the block at the loop's end or wrapping inside a block (and
//    then telling its loop points, as VST3 hosts do) and tempo steps between blocks: every
//    line of every pass sounds exactly once, on its own sample (positions that wobble are
//    the random clock test's: around a loop's end they leave a host's wrap ambiguous);
//  - a count-in whose position stands still while the host says it plays: no tick until
//    the position moves, then the line it moves onto and every line after it, once;
//  - the transport stopped across a sample-rate change: the clock keeps its time in time.
// The stream stays balanced throughout. VELLORAN_LOOP_BLOCKS sets how many blocks in all
// (2,000 a session); VELLORAN_LOOP_SEED replays one session, VELLORAN_LOOP_TRACE prints it.

#include "EngineHarness.h"
#include "OutputChecker.h"
#include "SeededSessions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

using namespace velloran::test;

namespace
{
struct HostPlayHead final : public juce::AudioPlayHead
{
    bool playing = true, tellsLoop = false;
    bool sendsThisBlock = true;   // an LV2 host sends its position only when it changes
    double ppq = 0.0, bpm = 120.0, loopStart = 0.0, loopEnd = 0.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! sendsThisBlock)
            return {};

        PositionInfo info;
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);
        info.setBpm (bpm);
        info.setIsLooping (tellsLoop);
        if (tellsLoop)
            info.setLoopPoints (LoopPoints { loopStart, loopEnd });
        return info;
    }
};

/** The processor as a plug-in format's wrapper makes it. */
struct MadeAs
{
    explicit MadeAs (juce::AudioProcessor::WrapperType format) { juce::AudioProcessor::setTypeOfNextNewPlugin (format); }
    ~MadeAs() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }
};

/** A processor holding an anchor and a walking key with the auto walk on. */
struct Walker
{
    Walker (double sampleRate, int speed, int unit, juce::AudioProcessor::WrapperType format = juce::AudioProcessor::wrapperType_VST3)
        : madeAs (format)
    {
        prepareAutoWalk (processor, sampleRate, 65536, speed, unit);
        processor.setPlayHead (&playHead);
    }

    /** One block; returns the note-ons' samples, or a fault. */
    std::vector<int> play (int n, bool strikeKeys, std::string& fault)
    {
        midi.clear();
        if (strikeKeys)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 0);
        }
        audio.setSize (2, n, false, false, true);
        processor.processBlock (audio, midi);
        if (auto problem = checker.addBlock (midi, n); ! problem.empty() && fault.empty())
            fault = problem;

        std::vector<int> onsets;
        for (const auto event : midi)
            if (event.numBytes == 3 && (event.data[0] & 0xf0) == 0x90 && event.data[2] > 0)
                onsets.push_back (event.samplePosition);
        return onsets;
    }

    MadeAs madeAs;
    PluginProcessor processor;
    HostPlayHead playHead;
    juce::AudioBuffer<float> audio { 2, 65536 };
    juce::MidiBuffer midi;
    OutputChecker checker;
};

int blockLength (juce::Random& random)
{
    const int kind = random.nextInt (100);
    return kind < 5 ? 1 + random.nextInt (16) : kind < 70 ? 16 + random.nextInt (2048) : kind < 95 ? 2048 + random.nextInt (14336)
                                                                                                   : 16384 + random.nextInt (49153);
}

struct ExpectedLine
{
    juce::int64 sample;   // where the host's position reaches the line
    double line;
};

/** One loop session; returns a description of the first fault, or an empty string. */
std::string playLoopSession (juce::int64 seed, juce::int64 blocks, juce::int64& passesChecked)
{
    juce::Random random (seed);
    const double rates[] { 44100.0, 48000.0, 96000.0 };
    const double sampleRate = rates[random.nextInt (3)];
    const int speed = random.nextInt (6), unit = random.nextInt (3);
    const double tick = velloran::tickLengthInQuarters (speed, unit);

    // The loop: a whole number of ticks, any length, or shorter than one tick; starting on
    // a line or anywhere.
    const int lengthKind = random.nextInt (3);
    double loopLength = lengthKind == 0 ? tick * (1 + random.nextInt (8))
                            : lengthKind == 1 ? std::round ((0.3 + random.nextDouble() * 8.0) * 480.0) / 480.0
                                              : tick * (0.2 + 0.75 * random.nextDouble());
    double bpm = 60.0 + random.nextInt (181);
    // An LV2 host tells no loop (its time position has none): it splits the block at the
    // loop's end and sends the position only when it jumps or the tempo changes.
    const bool lv2 = random.nextInt (4) == 0;
    const bool splits = lv2 || random.nextBool();
    // A host that does not tell its loop (only a splitting one here) relocates like any
    // jump; its loop may start anywhere, just after a line included (up to 30 ms).
    const bool tellsLoop = ! lv2 && (! splits || random.nextBool());
    double loopStart = random.nextBool() ? tick * random.nextInt (16) : std::round (random.nextDouble() * 8.0 * 480.0) / 480.0;
    if (! tellsLoop && random.nextBool())
        loopStart = tick * random.nextInt (16) + random.nextDouble() * 0.03 * bpm / 60.0;
    // A jump back by less than a tempo change could explain is no loop a clock can tell.
    if (! tellsLoop)
        loopLength = std::max (loopLength, 0.25);
    const double loopEnd = loopStart + loopLength;

    Walker walker (sampleRate, speed, unit, lv2 ? juce::AudioProcessor::wrapperType_LV2 : juce::AudioProcessor::wrapperType_VST3);
    auto& head = walker.playHead;
    head.loopStart = loopStart;
    head.loopEnd = loopEnd;
    head.tellsLoop = tellsLoop;

    std::ostringstream where;
    where << "seed " << seed << " (rate " << sampleRate << ", tick " << tick << ", loop " << loopStart << " + " << loopLength
          << (splits ? ", split" : ", wrapped inside blocks") << (head.tellsLoop ? ", loop told" : "") << (lv2 ? ", LV2" : "")
          << "): ";

    // The host's true position, and every line it reaches, with the sample where it does.
    double position = loopStart + random.nextDouble() * loopLength;
    double nextLine = tick * std::ceil (position / tick - 1.0e-9);   // the next line the host reaches
    std::vector<ExpectedLine> expected;
    std::vector<juce::int64> wraps;   // the samples where a pass begins
    std::vector<juce::int64> heard;
    juce::int64 sample = 0;
    std::string fault;
    bool positionChanged = true;   // the transport started, or jumped back to the loop's start

    for (juce::int64 block = 0; block < blocks; ++block)
    {
        if (random.nextInt (200) == 0)
            bpm = 60.0 + random.nextInt (181);   // a tempo step between blocks

        const double qps = bpm / 60.0 / sampleRate;
        int n = blockLength (random);

        // A host that split its last block a hair short of the loop's end (rounding) plays
        // the next from the loop's start: it never reports the end itself.
        if (splits && position >= loopEnd - 1.0e-9)
        {
            position = loopStart;
            nextLine = tick * std::ceil (loopStart / tick - 1.0e-9);
            positionChanged = true;
            wraps.push_back (sample);
        }

        if (splits && position + n * qps > loopEnd)
            n = std::max (1, (int) std::ceil ((loopEnd - position) / qps - 1.0e-9));

        // A host that does not tell its loop and plays a whole pass in one block repeats its
        // start exactly, as a host standing still does: no clock can tell them apart.
        if (splits && ! head.tellsLoop && position == loopStart && position + n * qps >= loopEnd - 1.0e-9)
            n = std::max (1, n / 2);

        // The LV2 host sends its position when it starts, after a wrap and when its tempo
        // changes.
        head.sendsThisBlock = ! lv2 || positionChanged || bpm != head.bpm;
        positionChanged = false;
        head.ppq = position;
        head.bpm = bpm;

        for (const int x : walker.play (n, block == 0, fault))
        {
            if (! (block == 0 && x == 0))
                heard.push_back (sample + x);
            if (std::getenv ("VELLORAN_LOOP_TRACE") != nullptr)
                std::cout << "  tick at " << sample + x << std::endl;
        }
        if (std::getenv ("VELLORAN_LOOP_TRACE") != nullptr)
            std::cout << "block " << block << " at " << sample << " n " << n << " reported " << head.ppq << " true " << position
                      << " bpm " << bpm << " last " << walker.processor.tickPhase.lastLine << std::endl;

        if (! fault.empty())
            return where.str() + "block " + std::to_string (block) + ": " + fault;

        // Where the host's position goes through the block, in pieces between wraps. A pass
        // begins with the loop's start, however far past it the first sample after the wrap
        // lies; a host that splits the block there starts the next one right on it.
        int done = 0;
        while (done < n)
        {
            int piece = n - done;
            bool wrapsHere = false;
            if (position + piece * qps >= loopEnd)
            {
                piece = (int) std::ceil ((loopEnd - position) / qps - 1.0e-9);
                wrapsHere = true;
            }

            for (; nextLine < position + piece * qps && nextLine < loopEnd - 1.0e-9; nextLine += tick)
                expected.push_back ({ sample + done + (juce::int64) std::max (0.0, std::floor ((nextLine - position) / qps + 1.0e-6)),
                                      nextLine });

            done += piece;
            position += piece * qps;

            if (wrapsHere)
            {
                position = splits ? loopStart : position - loopLength;
                positionChanged = true;
                nextLine = tick * std::ceil (loopStart / tick - 1.0e-9);
                wraps.push_back (sample + done);
            }
        }

        sample += n;
    }

    // Every pass after the first whole one, up to the last one begun: each line once, on its sample.
    if (wraps.size() < 3)
        return {};

    const juce::int64 from = wraps[1], to = wraps.back();
    const double tolerance = 1.0;
    std::vector<ExpectedLine> want;
    std::vector<juce::int64> got;

    for (const auto& e : expected)
        if (e.sample >= from && e.sample < to)
            want.push_back (e);
    for (const auto t : heard)
        if (t >= from - (juce::int64) tolerance && t < to - (juce::int64) tolerance)
            got.push_back (t);

    if (std::getenv ("VELLORAN_LOOP_TRACE") != nullptr)
        for (size_t i = 0; i < std::max (want.size(), got.size()); ++i)
            std::cout << "want " << (i < want.size() ? want[i].sample : -1) << " " << (i < want.size() ? want[i].line : -1)
                      << " got " << (i < got.size() ? got[i] : -1) << std::endl;

    for (size_t i = 0; i < std::max (want.size(), got.size()); ++i)
    {
        if (i >= want.size())
            return where.str() + "an extra tick at sample " + std::to_string (got[i]);
        if (i >= got.size())
            return where.str() + "line " + std::to_string (want[i].line) + " at sample " + std::to_string (want[i].sample) + " never sounded";
        if (std::abs ((double) (got[i] - want[i].sample)) > tolerance)
            return where.str() + "line " + std::to_string (want[i].line) + " due at sample " + std::to_string (want[i].sample)
                 + " sounded at " + std::to_string (got[i]) + " (" + std::to_string (want.size()) + " lines, " + std::to_string (got.size())
                 + " ticks in the passes checked)";
    }

    passesChecked += (juce::int64) wraps.size() - 2;
    return {};
}

/** A count-in: the host says it plays, the position stands at `p0` for a while (keys
    struck meanwhile), then moves on from there. */
std::string playCountIn (juce::int64 seed)
{
    juce::Random random (seed);
    const double sampleRate = 48000.0;
    const int speed = random.nextInt (6), unit = random.nextInt (3);
    const double tick = velloran::tickLengthInQuarters (speed, unit);
    const double bpm = 60.0 + random.nextInt (181), qps = bpm / 60.0 / sampleRate;
    const double p0 = random.nextBool() ? 0.0 : tick * random.nextInt (8) - random.nextDouble() * tick;
    const int n = 64 << random.nextInt (6);

    Walker walker (sampleRate, speed, unit);
    walker.playHead.ppq = p0;
    walker.playHead.bpm = bpm;
    std::string fault;
    std::ostringstream where;
    where << "count-in seed " << seed << " (tick " << tick << ", from " << p0 << ", blocks of " << n << "): ";

    const int standing = 2 + random.nextInt (40);
    for (int block = 0; block < standing; ++block)
        if (const auto onsets = walker.play (n, block == 1, fault); ! onsets.empty() && block != 1)
            return where.str() + "a tick while the position stood still, in block " + std::to_string (block);

    // Moving: the first line at or after p0 sounds once, at the latest a block late, then
    // every line on its own sample.
    std::vector<juce::int64> heard;
    const double first = tick * std::ceil (p0 / tick - 1.0e-9);
    const int moving = (int) ((first - p0 + 3.0 * tick) / qps / n) + 2;   // three lines and more
    for (int block = 0; block < moving; ++block)
    {
        walker.playHead.ppq = p0 + block * n * qps;
        for (const int x : walker.play (n, false, fault))
            heard.push_back ((juce::int64) block * n + x);
    }
    if (! fault.empty())
        return where.str() + fault;

    const auto dueAt = [&] (double line) { return (juce::int64) std::floor ((line - p0) / qps + 1.0e-6); };
    if (heard.empty())
        return where.str() + "nothing sounded once the position moved";
    if (heard[0] < dueAt (first) || heard[0] > dueAt (first) + n)
        return where.str() + "the first line " + std::to_string (first) + " due at " + std::to_string (dueAt (first))
             + " sounded at " + std::to_string (heard[0]);

    for (size_t i = 1; i < heard.size(); ++i)
    {
        const double line = first + (double) i * tick;
        if (std::abs ((double) (heard[i] - dueAt (line))) > 1.0)
            return where.str() + "line " + std::to_string (line) + " due at " + std::to_string (dueAt (line)) + " sounded at "
                 + std::to_string (heard[i]);
    }
    return {};
}
} // namespace

TEST (LoopTiming, EveryLineOfEveryLoopPassSoundsOnceAtItsOwnSample)
{
    juce::int64 passes = 0;
    const auto played = playSeededSessions ("VELLORAN_LOOP_BLOCKS", 400000, "VELLORAN_LOOP_SEED", 2000,
                                            [&passes] (juce::int64 seed, juce::int64 blocks) { return playLoopSession (seed, blocks, passes); });
    ASSERT_EQ (played.problem, "");

    std::cout << "[ loops    ] " << played.blocks << " blocks, " << passes << " passes checked" << std::endl;
    EXPECT_GT (passes, played.blocks / 100) << "the sessions must loop often";
}

TEST (LoopTiming, ACountInStandingStillGivesNoTicksThenTheLineItMovesOnto)
{
    for (juce::int64 seed = 1; seed <= 300; ++seed)
        ASSERT_EQ (playCountIn (seed), "");
}

TEST (LoopTiming, TheStoppedClockKeepsItsTimeAcrossASampleRateChange)
{
    // 1/8 at 120 bpm: a tick every 250 ms, whatever the rate, blocks of any length.
    juce::Random random (7);
    Walker walker (44100.0, 3, 0);
    walker.playHead.playing = false;
    std::string fault;
    std::vector<double> seconds;
    double elapsed = 0.0, rate = 44100.0;

    for (int block = 0; block < 3000; ++block)
    {
        if (block % 300 == 299)
        {
            rate = rate == 44100.0 ? 96000.0 : 44100.0;
            walker.processor.setRateAndBufferSizeDetails (rate, 65536);
            walker.processor.prepareToPlay (rate, 65536);
        }

        const int n = 1 + random.nextInt (4096);
        for (const int x : walker.play (n, block == 0, fault))
            if (block > 0 || x > 0)
                seconds.push_back (elapsed + x / rate);
        elapsed += n / rate;
    }

    ASSERT_EQ (fault, "");
    ASSERT_GT (seconds.size(), 100u);
    for (size_t i = 1; i < seconds.size(); ++i)
        EXPECT_NEAR (seconds[i] - seconds[i - 1], 0.25, 1.5 / 44100.0) << "tick " << i;
}
