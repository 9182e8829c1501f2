#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velloran::test;
using Strings = std::vector<std::string>;

namespace
{
std::vector<juce::MidiMessage> noteOnsOf (const std::vector<juce::MidiMessage>& messages)
{
    std::vector<juce::MidiMessage> result;
    for (const auto& m : messages)
        if (m.isNoteOn())
            result.push_back (m);
    return result;
}

void enableAutoWalk (PluginProcessor& p, int speed, int unit)
{
    p.autoWalkEnabled = true;
    *p.autoWalkSpeedParam = speed;
    *p.autoWalkUnitParam = unit;
}
} // namespace

TEST (AutoWalk, FreeRunningReStrikesTheAnchorEveryPeriod)
{
    EngineHarness h (48000.0);
    enableAutoWalk (h.processor, 2, 0);   // quarter notes at 120 bpm: 24000 samples

    EXPECT_EQ (h.run ({ noteOn (64, 100) }), Strings { "on64@100" });

    std::vector<juce::MidiMessage> all;
    juce::int64 start = h.samplesProcessed;
    for (int size : { 700, 512, 20000, 3, 12000, 40000 })
    {
        for (auto m : h.process ({}, size))
        {
            m.setTimeStamp ((double) start + m.getTimeStamp());
            all.push_back (m);
        }
        start += size;
    }

    // Re-strikes count from the anchor's own sample: note-off then note-on, same note.
    EXPECT_EQ (describe (all), (Strings { "off64@24100", "on64@24100", "off64@48100", "on64@48100",
                                          "off64@72100", "on64@72100" }));
}

TEST (AutoWalk, SyncedEighthTripletsLandOnTheGrid)
{
    EngineHarness h (48000.0, 512);
    h.attachPlayHead();
    enableAutoWalk (h.processor, 3, 2);
    h.playHead.playing = true;

    std::vector<juce::MidiMessage> all;
    for (int block = 0; block < 100; ++block)
    {
        h.playHead.ppq = block * 512 / 24000.0;
        auto out = h.process (block == 0 ? std::vector<juce::MidiMessage> { noteOn (60, 0) } : std::vector<juce::MidiMessage> {});
        for (auto m : out)
        {
            m.setTimeStamp (block * 512 + m.getTimeStamp());
            all.push_back (m);
        }
    }

    const auto ons = noteOnsOf (all);
    ASSERT_EQ (ons.size(), 7u);   // the anchor, then 8000 … 48000
    for (size_t i = 1; i < ons.size(); ++i)
        EXPECT_NEAR (ons[i].getTimeStamp(), 8000.0 * (double) i, 1.0);
}

TEST (AutoWalk, SecondKeySetsTheStepAndThePitchWheelAddsAnOctave)
{
    EngineHarness h (48000.0, 512);
    enableAutoWalk (h.processor, 5, 0);   // 32nds at 120 bpm: 3000 samples

    h.run ({ noteOn (60, 0) });
    // While the anchor is held, the second key only sets the step (two keys up).
    EXPECT_EQ (h.run ({ noteOn (64, 10) }), Strings {});
    EXPECT_EQ (h.processor.autoWalkState, PluginProcessor::Walking);

    const auto walked = noteOnsOf (h.runFor (9000, 512));
    ASSERT_EQ (walked.size(), 3u);
    EXPECT_EQ (walked[0].getNoteNumber(), 64);
    EXPECT_EQ (walked[1].getNoteNumber(), 67);
    EXPECT_EQ (walked[2].getNoteNumber(), 71);

    // The wheel is swallowed while the auto walk runs and adds seven C-major keys a tick.
    EXPECT_EQ (h.run ({ pitchWheel (16383, 0) }), Strings {});
    const auto bent = noteOnsOf (h.runFor (6000, 512));
    ASSERT_EQ (bent.size(), 2u);
    EXPECT_EQ (bent[0].getNoteNumber(), 71 + 12 + 3);   // +2 keys +7 keys from B: D, then an octave
    EXPECT_EQ (bent[1].getNoteNumber(), 71 + 12 + 3 + 15);
}

TEST (AutoWalk, ModWheelSetsTheVelocityWhenAsked)
{
    struct Case { bool toVelocity; int wheel, velocity; };
    for (const auto& c : { Case { false, 90, 80 }, Case { true, 0, 80 }, Case { true, 1, 1 }, Case { true, 127, 127 } })
    {
        EngineHarness h (48000.0);
        enableAutoWalk (h.processor, 5, 0);
        h.processor.modWheelToVel = c.toVelocity;
        h.processor.modWheelValue = c.wheel;

        h.run ({ noteOn (60, 0, 1, 80) });
        const auto ticks = noteOnsOf (h.runFor (3000, 512));
        ASSERT_EQ (ticks.size(), 1u);
        EXPECT_EQ (ticks[0].getVelocity(), c.velocity) << c.toVelocity << " " << c.wheel;
    }
}

TEST (AutoWalk, StateFollowsTheKeys)
{
    EngineHarness h (48000.0);
    auto& p = h.processor;
    using S = PluginProcessor::AutoWalkState;

    struct Step { std::vector<juce::MidiMessage> in; bool enabled; S state; int step; };
    const Step steps[] {
        { {}, false, S::Off, 0 },
        { { noteOn (60, 0) }, true, S::AnchorHeld, 0 },
        { { noteOn (64, 0) }, true, S::Walking, 2 },
        { { noteOn (62, 0) }, true, S::Walking, 1 },
        { { noteOff (62, 0) }, true, S::Walking, 1 },   // two still held
        { { noteOff (64, 0) }, true, S::AnchorHeld, 0 },
        { { noteOff (60, 0) }, true, S::Armed, 0 },
        { { noteOn (60, 0) }, true, S::AnchorHeld, 0 },
        { {}, false, S::Off, 0 },                       // switched off at the block end
    };

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        p.autoWalkEnabled = steps[i].enabled;
        h.process (steps[i].in);
        EXPECT_EQ (p.autoWalkState, steps[i].state) << "step " << i;
        EXPECT_EQ (p.autoWalkStep, steps[i].step) << "step " << i;
    }
}

TEST (AutoWalk, SwitchingOffMidWalkLeavesTheNoteToTheKeyRelease)
{
    EngineHarness h (48000.0);
    enableAutoWalk (h.processor, 5, 0);

    h.run ({ noteOn (60, 0) });
    h.run ({ noteOn (64, 0) });
    const auto ticks = h.runFor (3500, 512);
    ASSERT_EQ (noteOnsOf (ticks).size(), 1u);

    h.processor.autoWalkEnabled = false;
    EXPECT_EQ (h.runFor (10000, 512).size(), 0u);

    // 60 triggered the sounding note, so its release ends it.
    EXPECT_EQ (h.run ({ noteOff (64, 0), noteOff (60, 7) }), Strings { "off64@7" });
}

TEST (AutoWalk, TicksEndTheirNoteOnTheChannelItWasSentOn)
{
    // Anchor on channel 1, walking key on channel 2: the anchor's note was sent on 1, the
    // ticks go out on 2, and every note-off must follow its note.
    EngineHarness h (48000.0);
    enableAutoWalk (h.processor, 5, 0);

    std::vector<juce::MidiMessage> all;
    auto collect = [&all] (const std::vector<juce::MidiMessage>& out) { all.insert (all.end(), out.begin(), out.end()); };

    collect (h.process ({ noteOn (60, 0, 1) }));
    collect (h.process ({ noteOn (64, 0, 2) }));
    collect (h.runFor (7000, 512));
    collect (h.process ({ noteOff (64, 0, 2), noteOff (60, 1, 1) }));

    EXPECT_EQ (hangingNotes (all), Strings {});
}

TEST (AutoWalk, ReleasingTheTriggerWhileWalkingCannotStrandTheNote)
{
    // The trigger goes up while the auto walk holds on; once the auto walk is off, the last
    // remaining key must still end the walk note.
    EngineHarness h (48000.0);
    enableAutoWalk (h.processor, 5, 0);

    std::vector<juce::MidiMessage> all;
    auto collect = [&all] (const std::vector<juce::MidiMessage>& out) { all.insert (all.end(), out.begin(), out.end()); };

    collect (h.process ({ noteOn (60, 0), noteOn (64, 10) }));
    collect (h.process ({ noteOff (60, 0) }));
    h.processor.autoWalkEnabled = false;
    collect (h.runFor (4000, 512));
    collect (h.process ({ noteOff (64, 3) }));

    EXPECT_EQ (hangingNotes (all), Strings {});
}

TEST (AutoWalk, AHostsBypassGivesThePlayersWheelsBackToTheSynthAndTheWalkTakesThemAgainAfter)
{
    // The walk steers with both wheels (VEL on) while the player holds them at 3000 and 40;
    // the host bypasses Velloran mid-phrase.
    EngineHarness h (48000.0, 512);
    enableAutoWalk (h.processor, 3, 0);
    h.processor.modWheelToVel = true;
    h.run ({ noteOn (60, 0), noteOn (62, 5) });
    EXPECT_EQ (h.run ({ pitchWheel (3000, 10), controller (1, 40, 20) }), Strings {}) << "kept from the synth while the walk steers";

    h.bypassed = true;
    const auto bypassedBlock = h.run ({});
    EXPECT_NE (std::find (bypassedBlock.begin(), bypassedBlock.end(), "pb3000@0"), bypassedBlock.end());
    EXPECT_NE (std::find (bypassedBlock.begin(), bypassedBlock.end(), "cc1=40@0"), bypassedBlock.end())
        << "the synth gets the player's wheels as they stand";

    // Back from the bypass: a new phrase's walk takes the wheels again, the synth rests.
    h.bypassed = false;
    h.run ({ noteOff (62, 0), noteOff (60, 0) });
    const auto again = h.run ({ noteOn (60, 0), noteOn (62, 5) });
    EXPECT_NE (std::find (again.begin(), again.end(), "pb8192@0"), again.end());
    EXPECT_NE (std::find (again.begin(), again.end(), "cc1=0@0"), again.end());
}
