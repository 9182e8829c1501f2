// Every note the walk switches on must be switched off again on the channel it was sent on.

#include "EngineHarness.h"

#include <gtest/gtest.h>

using namespace velloran::test;
using Strings = std::vector<std::string>;

TEST (NoStuckNotes, TwoNoteOffsDeferredInOneBlockBothArrive)
{
    EngineHarness h (48000.0);   // overlap 96 samples

    h.run ({ noteOn (60, 0) });
    EXPECT_EQ (h.run ({ noteOn (62, 440), noteOn (64, 450) }), (Strings { "on62@440", "on65@450" }));
    EXPECT_EQ (h.run ({}), (Strings { "off60@24", "off62@34" }));
}

TEST (NoStuckNotes, ResetSendsADeferredNoteOffOnAnotherChannelFirst)
{
    EngineHarness h (48000.0);
    h.attachPlayHead();

    h.run ({ noteOn (60, 0, 1) });
    EXPECT_EQ (h.run ({ noteOn (62, 500, 2) }), Strings { "on62/2@500" });

    h.playHead.playing = true;
    EXPECT_EQ (h.run ({}), (Strings { "off60@0", "off62/2@0", "cc123=0/2@0" }));
}

TEST (NoStuckNotes, RandomPlayingNeverLeavesANoteOn)
{
    // Busy, overlapping playing over both walk and teaching notes, every option and the
    // auto walk; in the end all keys are released and every note must be off.
    juce::Random random (1234);

    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE (round);
        EngineHarness h (48000.0, 256);
        h.attachPlayHead();
        auto& p = h.processor;
        p.releaseMode = random.nextInt (2);
        p.overlapNotes = random.nextBool();
        p.pedalHoldsAnchor = random.nextBool();
        p.autoWalkEnabled = random.nextBool();
        *p.autoWalkSpeedParam = 5;

        std::vector<juce::MidiMessage> all;
        std::set<std::pair<int, int>> held;
        int transportChanges = 0;

        for (int block = 0; block < 200; ++block)
        {
            std::vector<juce::MidiMessage> in;

            // Positions in time order, so that what this test thinks is held is what the
            // engine hears.
            std::vector<int> positions ((size_t) random.nextInt (4));
            for (auto& position : positions)
                position = random.nextInt (256);
            std::sort (positions.begin(), positions.end());

            for (const int position : positions)
            {
                const int note = 40 + random.nextInt (30);
                const int channel = 1 + random.nextInt (3);

                if (held.count ({ note, channel }) > 0 && random.nextBool())
                {
                    in.push_back (noteOff (note, position, channel));
                    held.erase ({ note, channel });
                }
                else if (random.nextInt (10) == 0)
                {
                    in.push_back (controller (64, random.nextBool() ? 127 : 0, position));
                }
                else
                {
                    in.push_back (noteOn (note, position, channel));
                    held.insert ({ note, channel });
                }
            }


            if (random.nextInt (50) == 0 && transportChanges++ < 3)
                h.playHead.playing = ! h.playHead.playing;
            if (random.nextInt (60) == 0)
                p.autoWalkEnabled = ! p.autoWalkEnabled;

            for (auto& message : h.process (in))
                all.push_back (message);
        }

        std::vector<juce::MidiMessage> releases { controller (64, 0, 0) };
        for (auto [note, channel] : held)
            releases.push_back (noteOff (note, 1, channel));

        for (auto& message : h.process (releases))
            all.push_back (message);
        for (auto& message : h.process ({}))
            all.push_back (message);

        EXPECT_EQ (hangingNotes (all), Strings {});
    }
}
