// The auto walk on a MIDI clock, with no host play head at all, as in the app: a clock at a
// steady tempo, a changing one and a jittered one; Start, Stop, Continue and the Song
// Position Pointer; a clock that stops arriving and comes back. In random sessions:
//  - while the clock runs, every grid line of the song sounds once, at the sample where
//    the clock's song position reaches it;
//  - the clock's messages come out unchanged, at their own samples, and never as notes;
//  - the stream stays balanced.
// VELLORAN_MIDI_CLOCK_BLOCKS sets how many blocks in all (1,500 a session); VELLORAN_MIDI_CLOCK_SEED
// replays one session, VELLORAN_MIDI_CLOCK_TRACE=1 prints its lines and ticks, =2 every block too.

#include "EngineHarness.h"
#include "OutputChecker.h"
#include "SeededSessions.h"

#include "processor/MidiClockFollower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace velloran::test;

namespace
{
constexpr std::uint8_t pulseByte = 0xf8, startByte = 0xfa, continueByte = 0xfb, stopByte = 0xfc, songPositionByte = 0xf2;

//==============================================================================
// The follower alone.

struct ClockEvent
{
    std::int64_t sample;
    std::vector<std::uint8_t> bytes;
};

void feed (velloran::MidiClockFollower& follower, std::initializer_list<std::uint8_t> bytes, std::int64_t sample)
{
    const std::vector<std::uint8_t> data (bytes);
    follower.handle (data.data(), (int) data.size(), sample);
}

TEST (MidiClockFollower, TempoAndPositionComeFromThePulses)
{
    struct Case
    {
        const char* name;
        double bpm, jitterSeconds, bpmTolerance, phaseToleranceSeconds;
    };
    const Case cases[] {
        { "steady", 120.0, 0.0, 0.001, 0.00003 },
        { "slow", 20.0, 0.0, 0.001, 0.00003 },
        { "fast", 300.0, 0.0, 0.01, 0.00003 },
        { "jittered by a millisecond", 127.0, 0.001, 0.5, 0.0008 },
    };

    for (const auto& c : cases)
    {
        const double rate = 48000.0, samplesPerPulse = rate * 60.0 / c.bpm / 24.0;
        juce::Random random (7);
        velloran::MidiClockFollower follower;
        follower.prepare (rate);
        feed (follower, { startByte }, 0);

        for (int i = 0; i < 24 * 8; ++i)
        {
            const double ideal = 100.0 + i * samplesPerPulse;
            const auto at = (std::int64_t) std::llround (ideal + (random.nextDouble() * 2.0 - 1.0) * c.jitterSeconds * rate);
            feed (follower, { pulseByte }, at);
        }

        const auto lastIdeal = 100.0 + (24 * 8 - 1) * samplesPerPulse;
        const auto when = (std::int64_t) (lastIdeal + samplesPerPulse * 0.5);
        const auto reading = follower.readAt (when);
        EXPECT_TRUE (reading.present && reading.running) << c.name;
        EXPECT_NEAR (reading.bpm, c.bpm, c.bpmTolerance) << c.name;
        const double idealPpq = ((double) when - 100.0) / samplesPerPulse / 24.0;
        EXPECT_NEAR (reading.ppq, idealPpq, c.phaseToleranceSeconds * c.bpm / 60.0) << c.name;
    }
}

TEST (MidiClockFollower, TransportMessagesAndAClockThatGoes)
{
    const double rate = 48000.0, period = 1000.0;   // 120 bpm at 48 kHz
    velloran::MidiClockFollower follower;
    follower.prepare (rate);
    std::int64_t now = 0;
    const auto pulses = [&] (int count) {
        for (int i = 0; i < count; ++i)
            feed (follower, { pulseByte }, now += (std::int64_t) period);
    };

    // Pulses without Start: a stopped clock whose tempo is known.
    pulses (30);
    auto reading = follower.readAt (now + 10);
    EXPECT_TRUE (reading.present);
    EXPECT_FALSE (reading.running);
    EXPECT_NEAR (reading.bpm, 120.0, 1.0e-6);

    // Start: the next pulse is the song's beginning.
    feed (follower, { startByte }, now + 10);
    EXPECT_FALSE (follower.readAt (now + 20).running) << "not before the first pulse";
    pulses (1);
    reading = follower.readAt (now);
    EXPECT_TRUE (reading.running);
    EXPECT_NEAR (reading.ppq, 0.0, 1.0e-9);
    pulses (48);
    EXPECT_NEAR (follower.readAt (now + 500).ppq, 2.0 + 0.5 / 24.0, 1.0e-9);

    // Stop, a Song Position (bar 3: 32 sixteenths), Continue: on from there.
    feed (follower, { stopByte }, now + 100);
    EXPECT_FALSE (follower.readAt (now + 200).running);
    pulses (5);
    feed (follower, { songPositionByte, 32, 0 }, now + 100);
    feed (follower, { continueByte }, now + 200);
    pulses (1);
    EXPECT_NEAR (follower.readAt (now).ppq, 8.0, 1.0e-9);

    // Stop and Continue without a Song Position: on from the pulse after the last.
    pulses (12);
    feed (follower, { stopByte }, now + 100);
    pulses (3);
    feed (follower, { continueByte }, now + 200);
    pulses (1);
    EXPECT_NEAR (follower.readAt (now).ppq, 8.0 + 13.0 / 24.0, 1.0e-9);

    // The pulses stop coming: gone after half a second, whatever the tempo was, and
    // stopped when they come back.
    EXPECT_TRUE (follower.readAt (now + (std::int64_t) (0.49 * rate)).present);
    EXPECT_FALSE (follower.readAt (now + (std::int64_t) (0.51 * rate)).present);
    now += 100000;
    pulses (3);
    reading = follower.readAt (now);
    EXPECT_TRUE (reading.present);
    EXPECT_FALSE (reading.running);

    // Start during a silence, then pulses: it plays once the tempo is known again.
    now += 100000;
    feed (follower, { startByte }, now);
    pulses (5);
    EXPECT_FALSE (follower.readAt (now).running);
    pulses (1);
    reading = follower.readAt (now);
    EXPECT_TRUE (reading.running);
    EXPECT_NEAR (reading.ppq, 5.0 / 24.0, 1.0e-9);
}

TEST (MidiClockFollower, ARunningClockFollowsTempoStepsEitherWayAndGoesOnlyAfterHalfASecond)
{
    // A sequencer that steps its tempo between two pulses, from 300 to 20 bpm and back, and
    // the ritardandos of the clock issue: the clock plays on, on the song's positions, and
    // has the new tempo within a few pulses.
    struct Step
    {
        double from, to;
    };
    for (const auto step : { Step { 180.0, 58.0 }, Step { 180.0, 45.0 }, Step { 300.0, 20.0 }, Step { 20.0, 300.0 },
                             Step { 120.0, 240.0 }, Step { 200.0, 16.0 } })
    {
        SCOPED_TRACE (std::to_string (step.from) + " to " + std::to_string (step.to) + " bpm");
        const double rate = 48000.0;
        velloran::MidiClockFollower follower;
        follower.prepare (rate);
        feed (follower, { startByte }, 0);
        double at = 10.0;
        int song = 0;
        const auto pulsesAt = [&] (double bpm, int count) {
            for (int i = 0; i < count; ++i, ++song, at += rate * 60.0 / bpm / 24.0)
                feed (follower, { pulseByte }, (std::int64_t) std::llround (at));
        };
        pulsesAt (step.from, 48);

        // Between the last pulse at the old tempo and the first at the new one the clock
        // is there and playing, and never runs past the next pulse's position.
        const double lastPulse = at - rate * 60.0 / step.from / 24.0;
        const double nextPulse = lastPulse + rate * 60.0 / step.to / 24.0;
        for (double t = lastPulse; t < nextPulse; t += (nextPulse - lastPulse) / 16.0)
        {
            const auto reading = follower.readAt ((std::int64_t) t);
            ASSERT_TRUE (reading.present && reading.running) << "at " << t;
            EXPECT_LE (reading.ppq, (double) song / 24.0 + 1.0e-9) << "at " << t;
        }

        at = nextPulse;
        pulsesAt (step.to, 4);
        const auto reading = follower.readAt ((std::int64_t) at - 1);
        EXPECT_TRUE (reading.present && reading.running);
        EXPECT_NEAR (reading.bpm, step.to, step.to * 0.01);
        EXPECT_NEAR (reading.ppq, ((double) song - 1.0 + (at - 1.0 - (at - rate * 60.0 / step.to / 24.0)) / (rate * 60.0 / step.to / 24.0)) / 24.0, 0.02);
    }
}

TEST (MidiClockFollower, ADeviceRestartKeepsTheTransportAndTheSongPosition)
{
    // The app prepares again when its audio device restarts: at the same rate, or another
    // (the caller rescales its own timeline the same way).
    for (const double newRate : { 48000.0, 96000.0, 44100.0 })
    {
        SCOPED_TRACE (newRate);
        const double rate = 48000.0, period = rate * 60.0 / 120.0 / 24.0;
        velloran::MidiClockFollower follower;
        follower.prepare (rate);
        feed (follower, { songPositionByte, 16, 0 }, 0);   // bar 2
        feed (follower, { continueByte }, 1);
        std::int64_t now = 0;
        for (int i = 0; i < 30; ++i)
            feed (follower, { pulseByte }, now = 100 + (std::int64_t) (i * period));

        const auto before = follower.readAt (now + 200);
        follower.prepare (newRate);
        const auto after = follower.readAt (velloran::MidiClockFollower::rescaled (now + 200, rate, newRate));
        EXPECT_TRUE (after.present && after.running);
        EXPECT_NEAR (after.ppq, before.ppq, 1.0e-4);
        EXPECT_NEAR (after.bpm, 120.0, 0.01);

        // The next pulse, in samples of the new rate, goes on from there.
        const auto next = velloran::MidiClockFollower::rescaled (now, rate, newRate) + (std::int64_t) std::llround (period * newRate / rate);
        feed (follower, { pulseByte }, next);
        EXPECT_NEAR (follower.readAt (next).ppq, 4.0 + 30.0 / 24.0, 1.0e-3);
    }
}

//==============================================================================
// Through the engine.

/** A sequencer's clock: pulses at a tempo that may ramp, a transport that starts, stops,
    continues from a Song Position and sometimes loses its cable. */
struct ClockSource
{
    struct Stretch
    {
        std::vector<std::pair<double, double>> pulses;   // ideal sample, song position in quarters
        double endSample = 0.0;                           // nothing after this is checked
        double tolerance = 0.0;                           // in samples: how near its line a tick must sound
        // A tempo step: from the last pulse before it until the new tempo is known and a
        // block has passed, lines may sound early or late (never twice): not asked for.
        double stepFrom = 0.0, stepTo = 0.0;
        bool strikeOnFirstPulse = false;                  // keys struck with the first pulse after Start
    };

    std::vector<ClockEvent> events;   // with jitter, in order
    std::vector<Stretch> stretches;   // the running ones
    double jitter = 0.0;              // the most a message is off its ideal sample
};

ClockSource makeClock (juce::Random& random, double rate, std::int64_t length, double tickQuarters)
{
    ClockSource clock;
    const double jitter = random.nextBool() ? 0.0 : 0.001 * rate * random.nextDouble();
    clock.jitter = jitter;
    double bpm = 60.0 + random.nextInt (181);
    double at = 200.0 + random.nextInt (2000);
    std::int64_t lastEmitted = 0;
    std::int64_t songPulse = 0;
    const auto emit = [&] (double ideal, std::vector<std::uint8_t> bytes) {
        auto sample = (std::int64_t) std::llround (ideal + (random.nextDouble() * 2.0 - 1.0) * jitter);
        sample = std::max (sample, lastEmitted);   // a jittered message never overtakes one sent before it
        lastEmitted = sample;
        clock.events.push_back ({ sample, std::move (bytes) });
        return sample;
    };

    while (at < (double) length)
    {
        // A stopped stretch: pulses flow on (most devices) or not.
        const bool pulsesWhileStopped = random.nextInt (4) != 0;
        const int stoppedPulses = 30 + random.nextInt (100);
        const double period = rate * 60.0 / bpm / 24.0;

        if (pulsesWhileStopped)
            for (int i = 0; i < stoppedPulses; ++i, at += period)
                emit (at, { pulseByte });
        else
            at += stoppedPulses * period;

        // Start, or a Song Position (on a line or not) and Continue.
        if (random.nextBool())
        {
            emit (at - period * 0.5, { startByte });
            songPulse = 0;
        }
        else
        {
            const int sixteenths = random.nextInt (64);
            emit (at - period * 0.7, { songPositionByte, (std::uint8_t) (sixteenths & 0x7f), (std::uint8_t) (sixteenths >> 7) });
            emit (at - period * 0.5, { continueByte });
            songPulse = sixteenths * 6;
        }
        // Running: a steady tempo, or one that ramps by up to a tenth a bar, or one that
        // steps once by up to 15 times either way.
        ClockSource::Stretch stretch;
        stretch.strikeOnFirstPulse = pulsesWhileStopped && random.nextInt (3) == 0;   // a drum machine's clock runs on
        const int runningPulses = 24 * (4 + random.nextInt (12));
        const double ramp = random.nextBool() ? 0.0 : (random.nextDouble() * 0.2 - 0.1) * bpm / 96.0;
        const int stepAt = ramp == 0.0 && random.nextInt (3) == 0 ? 24 + random.nextInt (runningPulses - 24) : -1;
        const double stepFactor = std::pow (15.0, random.nextDouble() * 2.0 - 1.0);
        // Half a millisecond, half as much again as the jitter's amplitude (a line is placed
        // from pulses that each carry some), and while the tempo ramps the lag of a tempo
        // measured over the last half quarter note.
        stretch.tolerance = 0.0005 * rate + 1.5 * jitter + (ramp != 0.0 ? 0.0015 * rate : 0.0);

        for (int i = 0; i < runningPulses && at < (double) length; ++i)
        {
            emit (at, { pulseByte });
            stretch.pulses.push_back ({ at, (double) songPulse++ / 24.0 });
            bpm = juce::jlimit (20.0, 300.0, bpm + ramp);

            if (i == stepAt)
            {
                const double before = bpm;
                bpm = juce::jlimit (20.0, 300.0, bpm * stepFactor);
                stretch.stepFrom = at;
                // A step of more than 1.6 times either way is known from the new tempo's second
                // pulse on, a smaller one once the half quarter note of pulses the tempo is
                // measured over has passed (as a ramp is); a block of the old tempo's guess
                // may follow, and a line that comes late takes the next one within half a
                // tick with it.
                const bool bigStep = std::abs (std::log (bpm / before)) > std::log (1.6);
                stretch.stepTo = at + (bigStep ? 3.0 : 13.0) * rate * 60.0 / bpm / 24.0 + 2048.0 + 2.0 * stretch.tolerance
                               + tickQuarters * rate * 60.0 / bpm;
            }

            at += rate * 60.0 / bpm / 24.0;
        }

        // Stop, or the clock goes away (checked no further than its last pulse).
        if (random.nextInt (5) != 0)
        {
            // The walk runs free from the Stop the engine hears, jitter and all.
            const auto stopAt = emit (at - rate * 60.0 / bpm / 48.0, { stopByte });
            stretch.endSample = std::min (at - rate * 60.0 / bpm / 48.0, (double) stopAt);
        }
        else
        {
            stretch.endSample = stretch.pulses.empty() ? at : stretch.pulses.back().first;
            at += rate * (0.5 + random.nextDouble());
        }
        stretch.endSample = std::min (stretch.endSample, (double) length);   // the session may end first
        if (stretch.pulses.size() > 1)
            clock.stretches.push_back (std::move (stretch));
    }

    return clock;
}

/** Where a running stretch's song position reaches `ppq`, between its ideal pulses. */
double sampleWhereSongReaches (const ClockSource::Stretch& stretch, double ppq)
{
    for (size_t i = 1; i < stretch.pulses.size(); ++i)
    {
        const auto& [s0, p0] = stretch.pulses[i - 1];
        const auto& [s1, p1] = stretch.pulses[i];
        if (ppq <= p1 + 1.0e-9 || i == stretch.pulses.size() - 1)   // past the last pulse: at its tempo
            return s0 + (s1 - s0) * (ppq - p0) / (p1 - p0);
    }
    return std::numeric_limits<double>::infinity();
}

double songPositionAt (const ClockSource::Stretch& stretch, double sample)
{
    for (size_t i = 1; i < stretch.pulses.size(); ++i)
    {
        const auto& [s0, p0] = stretch.pulses[i - 1];
        const auto& [s1, p1] = stretch.pulses[i];
        if (sample <= s1)
            return p0 + (p1 - p0) * (sample - s0) / (s1 - s0);
    }
    return stretch.pulses.back().second;
}

std::string playClockSession (juce::int64 seed, juce::int64 blocks, juce::int64& linesChecked)
{
    juce::Random random (seed);
    const double rates[] { 44100.0, 48000.0, 96000.0 };
    const double rate = rates[random.nextInt (3)];
    const int speed = 2 + random.nextInt (4), unit = random.nextInt (3);
    const double tick = velloran::tickLengthInQuarters (speed, unit);

    std::vector<int> lengths;
    std::int64_t total = 0;
    for (juce::int64 b = 0; b < blocks; ++b)
    {
        // An audio device's buffers: the app's blocks (a host that renders in long blocks
        // reports its own position, and the clock is not followed then).
        const int kind = random.nextInt (10);
        lengths.push_back (kind < 2 ? 16 << random.nextInt (8) : 16 + random.nextInt (2033));
        total += lengths.back();
    }

    const auto clock = makeClock (random, rate, total, tick);

    PluginProcessor processor;
    prepareAutoWalk (processor, rate, 8192, speed, unit);

    OutputChecker checker;
    juce::AudioBuffer<float> audio (2, 8192);
    juce::MidiBuffer midi;
    std::ostringstream where;
    where << "clock seed " << seed << " (tick " << tick << " at " << rate << " Hz): ";

    // Keys go down once the engine hears the clock running (a start restarts the walk, as
    // a host's does) and up at the end of each running stretch.
    std::vector<std::int64_t> onsets, strikes;
    std::vector<std::pair<std::int64_t, std::vector<std::uint8_t>>> clockOut;
    size_t nextEvent = 0, stretch = 0;
    bool keysDown = false, strikeDue = false;
    std::int64_t blockStart = 0;

    for (const int n : lengths)
    {
        midi.clear();
        const auto blockEnd = blockStart + n;

        // The app's audio device restarts now and then (a new buffer size): the sequencer
        // plays on.
        if (random.nextInt (300) == 0)
            processor.prepareToPlay (rate, 8192);

        // Keys struck with the first pulse after Start (the downbeat), in Start's block.
        if (! keysDown && stretch < clock.stretches.size() && clock.stretches[stretch].strikeOnFirstPulse)
        {
            const auto first = (std::int64_t) std::ceil (clock.stretches[stretch].pulses.front().first + clock.jitter);
            if (first >= blockStart && first < blockEnd)
            {
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), (int) (first - blockStart));
                midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), (int) (first - blockStart));
                keysDown = true;
                strikes.push_back (first);
                strikeDue = false;
            }
        }

        if (strikeDue && ! keysDown && stretch < clock.stretches.size() && (double) blockStart < clock.stretches[stretch].endSample)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 0);
            keysDown = true;
            strikes.push_back (blockStart);
        }
        strikeDue = false;

        // The keys come up where the stretch's check ends, or just before the next Start.
        if (keysDown && stretch < clock.stretches.size() && clock.stretches[stretch].endSample < (double) blockEnd)
        {
            const auto at = std::max<std::int64_t> (blockStart, (std::int64_t) std::ceil (clock.stretches[stretch].endSample));
            if (at < blockEnd)
            {
                midi.addEvent (juce::MidiMessage::noteOff (1, 62), (int) (at - blockStart));
                midi.addEvent (juce::MidiMessage::noteOff (1, 60), (int) (at - blockStart));
                keysDown = false;
                ++stretch;
            }
        }
        else if (! keysDown && stretch < clock.stretches.size() && clock.stretches[stretch].endSample < (double) blockEnd)
        {
            ++stretch;   // a stretch too short for the keys to go down
        }

        for (; nextEvent < clock.events.size() && clock.events[nextEvent].sample < blockEnd; ++nextEvent)
        {
            const auto& event = clock.events[nextEvent];
            midi.addEvent (event.bytes.data(), (int) event.bytes.size(), (int) (event.sample - blockStart));
        }

        audio.setSize (2, n, false, false, true);
        processor.processBlock (audio, midi);

        if (auto problem = checker.addBlock (midi, n); ! problem.empty())
            return where.str() + problem;

        for (const auto event : midi)
        {
            if (event.numBytes == 3 && (event.data[0] & 0xf0) == 0x90 && event.data[2] > 0)
                onsets.push_back (blockStart + event.samplePosition);
            if (event.numBytes > 0 && event.data[0] >= 0xf0)
                clockOut.push_back ({ blockStart + event.samplePosition, std::vector<std::uint8_t> (event.data, event.data + event.numBytes) });
        }

        if (processor.getMidiClockState().kind == PluginProcessor::MidiClockState::Kind::running)
            strikeDue = true;
        if (envOr ("VELLORAN_MIDI_CLOCK_TRACE", 0) > 1)
        {
            std::cout << "block " << blockStart << "+" << n << " kind " << (int) processor.getMidiClockState().kind << " keys " << keysDown << ":";
            for (const auto event : midi)
                std::cout << " " << juce::String::toHexString (event.data, event.numBytes, 0) << "@" << event.samplePosition;
            std::cout << std::endl;
        }
        blockStart = blockEnd;
    }

    // The keys come up, and a last block lets the overlapping note-offs still waiting out.
    midi.clear();
    if (keysDown)
    {
        midi.addEvent (juce::MidiMessage::noteOff (1, 62), 0);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    }
    audio.setSize (2, 4096, false, false, true);
    processor.processBlock (audio, midi);
    if (auto problem = checker.addBlock (midi, 4096); ! problem.empty())
        return where.str() + problem;

    // The clock's messages pass on as they came.
    if (clockOut.size() != nextEvent)
        return where.str() + std::to_string (nextEvent) + " clock messages in, " + std::to_string (clockOut.size()) + " out";
    for (size_t i = 0; i < clockOut.size(); ++i)
        if (clockOut[i].first != clock.events[i].sample || clockOut[i].second != clock.events[i].bytes)
            return where.str() + "clock message " + std::to_string (i) + " changed on its way";

    // Every line after a strike and before the stretch's end sounds once at its own sample.
    // A note struck stands for the line nearest it, as the position (which may wobble) puts
    // it: a line within half a tick and the wobble after the strike may be the struck keys'
    // own, so it is not asked for, and a tick there is not counted against the walk.
    size_t strikeIndex = 0;
    for (const auto& s : clock.stretches)
    {
        const double tolerance = s.tolerance;
        while (strikeIndex < strikes.size() && (double) strikes[strikeIndex] < s.pulses.front().first)
            ++strikeIndex;
        if (strikeIndex >= strikes.size() || (double) strikes[strikeIndex] >= s.endSample)
            continue;
        const auto struck = strikes[strikeIndex];
        const double wobbleEnd = sampleWhereSongReaches (s, songPositionAt (s, (double) struck) + tick / 2.0) + velloran::playHeadWobbleSeconds * rate;

        // Lines within the tolerance of the window's edges may sound either side of them:
        // they are matched when heard and not asked for.
        struct Line
        {
            double at;
            bool required, heard = false;
        };
        std::vector<Line> due;
        for (auto index = (juce::int64) std::ceil (songPositionAt (s, (double) struck) / tick - 1.0e-9);; ++index)
        {
            const double at = sampleWhereSongReaches (s, tick * (double) index);
            if (! (at < s.endSample + tolerance))
                break;
            const bool nearStep = at >= s.stepFrom - tolerance && at <= s.stepTo;
            if (at > wobbleEnd - tolerance)
                due.push_back ({ at, at >= wobbleEnd + tolerance && at <= s.endSample - tolerance && ! nearStep });
        }

        std::vector<std::int64_t> heard;
        for (const auto x : onsets)
            if ((double) x > wobbleEnd && (double) x < s.endSample && x > struck)
                heard.push_back (x);

        if (envOr ("VELLORAN_MIDI_CLOCK_TRACE", 0) != 0)
        {
            std::cout << "stretch " << s.pulses.front().first << " to " << s.endSample << ", struck " << struck << "\n due:";
            for (const auto& d : due)
                std::cout << " " << (juce::int64) d.at << (d.required ? "" : "?");
            std::cout << "\n heard:";
            for (auto h : heard)
                std::cout << " " << h;
            std::cout << std::endl;
        }

        for (const auto x : heard)
        {
            auto line = std::find_if (due.begin(), due.end(), [&] (const Line& d) { return ! d.heard && std::abs ((double) x - d.at) <= tolerance; });
            if (line == due.end() && (double) x >= s.stepFrom && (double) x <= s.stepTo)
                continue;   // a line of the step's, early or late
            if (line == due.end())
            {
                const auto nearest = std::min_element (due.begin(), due.end(), [&] (const Line& a, const Line& b) {
                    return std::abs ((double) x - a.at) < std::abs ((double) x - b.at);
                });
                return where.str() + "a tick at sample " + std::to_string (x) + " on no line (the nearest is due at "
                     + (nearest == due.end() ? std::string ("none") : std::to_string ((juce::int64) nearest->at)) + ", tolerance "
                     + std::to_string (tolerance) + " samples; keys struck at " + std::to_string (struck) + ", stretch from "
                     + std::to_string ((juce::int64) s.pulses.front().first) + " to " + std::to_string ((juce::int64) s.endSample) + ")";
            }
            line->heard = true;
        }

        for (const auto& d : due)
        {
            if (d.required && ! d.heard)
                return where.str() + "the line due at sample " + std::to_string ((juce::int64) d.at) + " never sounded (keys struck at "
                     + std::to_string (struck) + ", stretch from " + std::to_string ((juce::int64) s.pulses.front().first) + " to "
                     + std::to_string ((juce::int64) s.endSample) + ")";
            linesChecked += d.required ? 1 : 0;
        }
    }

    if (! checker.hangingNotes().empty())
        return where.str() + "notes left sounding";
    return {};
}
} // namespace

TEST (MidiClock, WithoutHostOrClockTheAppsTempoLeadsAndAClockTakesOver)
{
    // The app's player reports a position with no tempo and no transport, as here.
    struct PlayerPlayHead final : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setTimeInSamples (0);
            return info;
        }
    } playerPlayHead;

    const double rate = 48000.0;
    const int block = 480;
    PluginProcessor processor;
    processor.setRateAndBufferSizeDetails (rate, block);
    processor.prepareToPlay (rate, block);
    processor.setPlayHead (&playerPlayHead);
    processor.synthEnabled = false;
    processor.autoWalkEnabled = true;
    *processor.autoWalkSpeedParam = 2;   // quarter notes
    *processor.autoWalkUnitParam = 0;
    processor.setTempoWithoutHost (90.0);

    juce::AudioBuffer<float> audio (2, block);
    juce::MidiBuffer midi;
    std::vector<std::int64_t> onsets;
    std::int64_t now = 0;
    double nextPulse = 0.0;
    const auto play = [&] (int blocks, double clockBpm) {
        for (int b = 0; b < blocks; ++b, now += block)
        {
            midi.clear();
            if (now == 0)
            {
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
                midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 0);
            }
            for (; clockBpm > 0.0 && nextPulse < (double) (now + block); nextPulse += rate * 60.0 / clockBpm / 24.0)
                if (nextPulse >= (double) now)
                    midi.addEvent (&pulseByte, 1, (int) ((std::int64_t) nextPulse - now));
            if (clockBpm <= 0.0)
                nextPulse = (double) (now + block);
            processor.processBlock (audio, midi);
            for (const auto event : midi)
                if (event.numBytes == 3 && (event.data[0] & 0xf0) == 0x90 && event.data[2] > 0)
                    onsets.push_back (now + event.samplePosition);
        }
    };
    const auto spacing = [&] {
        return onsets.size() < 3 ? 0.0 : (double) (onsets.back() - onsets[onsets.size() - 2]);
    };

    struct Stage
    {
        const char* name;
        double clockBpm, appBpm, expectedBpm;
    };
    for (const auto& stage : { Stage { "the app's tempo", 0.0, 90.0, 90.0 },
                               Stage { "the app's tempo changed", 0.0, 140.0, 140.0 },
                               Stage { "a stopped clock's tempo", 120.0, 140.0, 120.0 },
                               Stage { "the app's tempo once the clock has gone", 0.0, 75.0, 75.0 } })
    {
        processor.setTempoWithoutHost (stage.appBpm);
        play (600, stage.clockBpm);   // six seconds: the walk settles into the tempo
        EXPECT_NEAR (spacing(), rate * 60.0 / stage.expectedBpm, 2.0) << stage.name;
    }
}

TEST (MidiClock, EveryLineSoundsOnceOnTheClocksGridAndTheClockPassesOn)
{
    juce::int64 lines = 0;
    const auto played = playSeededSessions ("VELLORAN_MIDI_CLOCK_BLOCKS", 300000, "VELLORAN_MIDI_CLOCK_SEED", 1500,
                                            [&lines] (juce::int64 seed, juce::int64 blocks) { return playClockSession (seed, blocks, lines); });
    ASSERT_EQ (played.problem, "");
    std::cout << "[ clock    ] " << played.blocks << " blocks, " << lines << " lines checked" << std::endl;
    EXPECT_GT (lines, played.blocks / 20) << "the sessions must run the clock";
}

TEST (MidiClock, KeysStruckOnTheDownbeatAfterStartKeepSoundingAndTickFromTheFirstLine)
{
    // A drum machine's clock runs at 120 bpm; it sends Start and the song's first pulse in
    // one block, and the player strikes an anchor and a walking key on beat one, or anywhere
    // in Start's block. 8ths: every line from the first on sounds, on its own sample, and
    // the keys sound until they are let go.
    struct Case
    {
        const char* name;
        int strikeAfterFirstPulse;   // samples; negative: before it, after Start
    };
    for (const auto c : { Case { "on the first pulse", 0 }, Case { "with Start, before the first pulse", -120 },
                          Case { "5 ms after the first pulse", 240 } })
    {
        SCOPED_TRACE (c.name);
        const double rate = 48000.0, period = 1000.0;   // samples a pulse
        const int block = 512;
        PluginProcessor processor;
        prepareAutoWalk (processor, rate, block, 3, 0);

        // Pulses flow from sample 100 on; Start comes 150 samples before pulse 48, the
        // song's first.
        const std::int64_t firstPulse = 100 + 48 * (std::int64_t) period, startAt = firstPulse - 150;
        const std::int64_t struck = firstPulse + c.strikeAfterFirstPulse;
        const std::int64_t releasedAt = firstPulse + 7 * 24 * (std::int64_t) period + 500;
        juce::AudioBuffer<float> audio (2, block);
        juce::MidiBuffer midi;
        OutputChecker checker;
        std::vector<std::int64_t> onsets;
        std::vector<std::string> anchorEnds;

        for (std::int64_t now = 0; now < releasedAt + 4 * block; now += block)
        {
            midi.clear();
            const auto inBlock = [&] (std::int64_t t) { return t >= now && t < now + block; };
            for (std::int64_t p = 100 + ((std::max<std::int64_t> (now - 100, 0) + (std::int64_t) period - 1) / (std::int64_t) period) * (std::int64_t) period;
                 inBlock (p); p += (std::int64_t) period)
                midi.addEvent (&pulseByte, 1, (int) (p - now));
            if (inBlock (startAt))
                midi.addEvent (&startByte, 1, (int) (startAt - now));
            if (inBlock (struck))
            {
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), (int) (struck - now));
                midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), (int) (struck - now));
            }
            if (inBlock (releasedAt))
            {
                midi.addEvent (juce::MidiMessage::noteOff (1, 62), (int) (releasedAt - now));
                midi.addEvent (juce::MidiMessage::noteOff (1, 60), (int) (releasedAt - now));
            }

            processor.processBlock (audio, midi);
            ASSERT_EQ (checker.addBlock (midi, block), "");
            for (const auto event : midi)
            {
                const auto at = now + event.samplePosition;
                if (event.numBytes == 3 && (event.data[0] & 0xf0) == 0x90 && event.data[2] > 0)
                    onsets.push_back (at);
                else if (event.numBytes == 3 && ((event.data[0] & 0xf0) == 0x80 || (event.data[0] & 0xf0) == 0x90) && at < releasedAt
                         && onsets.size() <= 1)
                    anchorEnds.push_back (std::to_string (at));
            }
        }

        EXPECT_TRUE (anchorEnds.empty()) << "the struck keys were cut off at " << (anchorEnds.empty() ? "" : anchorEnds.front());
        EXPECT_TRUE (checker.hangingNotes().empty());
        ASSERT_FALSE (onsets.empty());
        EXPECT_EQ (onsets.front(), struck) << "the keys sound where they were struck";

        // Lines 0.5 ... 7.0 quarters after the first pulse: 14, each within a millisecond.
        std::vector<std::int64_t> ticks (onsets.begin() + 1, onsets.end());
        ASSERT_EQ (ticks.size(), 14u);
        for (size_t i = 0; i < ticks.size(); ++i)
            EXPECT_NEAR ((double) ticks[i], (double) firstPulse + (double) (i + 1) * 12.0 * period, 48.0) << "line " << i + 1;
    }
}
