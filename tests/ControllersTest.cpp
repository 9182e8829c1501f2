#include "EngineHarness.h"
#include "OutputChecker.h"

#include "JuceCompat.h"

#include <gtest/gtest.h>

using namespace velloran::test;
using Strings = std::vector<std::string>;

namespace
{
struct LearnRecorder final : PluginProcessor::MidiLearnListener
{
    std::vector<int> learned;
    void midiLearnChanged (int controllerNumber) override { learned.push_back (controllerNumber); }
};
} // namespace

TEST (Controllers, TransposeFromAControllerValue)
{
    struct Case { int value, transpose; };
    for (const auto& c : { Case { 0, -24 }, Case { 63, -1 }, Case { 64, 0 }, Case { 127, 24 } })
    {
        EngineHarness h;
        h.processor.transposeMidiCC = 20;
        h.run ({ controller (20, c.value, 0) });
        EXPECT_EQ (h.processor.getTranspose(), c.transpose) << c.value;
    }
}

TEST (Controllers, LearningAppliesAtOnceResetsAtItsSampleAndTellsTheListeners)
{
    EngineHarness h;
    LearnRecorder recorder;
    h.processor.addMidiLearnListener (&recorder);

    h.run ({ noteOn (64, 0) });
    h.processor.midiLearnActive = true;

    // The learning message itself sets the transpose, ends the walk there and passes through.
    EXPECT_EQ (h.run ({ controller (7, 127, 5) }), (Strings { "off64@5", "cc123=0@5", "cc7=127@5" }));
    EXPECT_EQ (h.processor.transposeMidiCC, 7);
    EXPECT_FALSE (h.processor.midiLearnActive);
    EXPECT_EQ (h.processor.getTranspose(), 24);
    EXPECT_EQ (h.run ({}), Strings {});

    velloran::compat::runMessageLoopFor (200);
    EXPECT_EQ (recorder.learned, std::vector<int> { 7 });
    h.processor.removeMidiLearnListener (&recorder);
}

TEST (Controllers, LearningWaitsPastControllersNoOneTurnsByHand)
{
    // Bank select (hosts send it before program changes), the sustain pedal and the
    // channel mode messages (hosts send them on stop and panic) are not learned.
    for (const int skipped : { 0, 32, 64, 120, 121, 122, 123, 124, 125, 126, 127 })
    {
        EngineHarness h;
        h.processor.midiLearnActive = true;
        h.run ({ controller (skipped, 127, 0) });
        EXPECT_TRUE (h.processor.midiLearnActive) << "controller " << skipped;
        EXPECT_EQ (h.processor.transposeMidiCC, -1) << "controller " << skipped;
        EXPECT_EQ (h.processor.getTranspose(), 0) << "controller " << skipped;

        h.run ({ controller (7, 0, 0) });
        EXPECT_EQ (h.processor.transposeMidiCC, 7) << "after controller " << skipped;
        EXPECT_EQ (h.processor.getTranspose(), -24);
    }

    // A project that learned one of them before keeps it.
    EngineHarness h;
    h.processor.transposeMidiCC = 64;
    h.run ({ controller (64, 127, 0) });
    EXPECT_EQ (h.processor.getTranspose(), 24);
}

TEST (Controllers, TheHostsPanicEndsEverythingVelloranHoldsAndSounds)
{
    struct Case { const char* what; int controller, channel; bool autoWalk, pedal; };
    const Case cases[] {
        { "all-notes-off on the walk's channel, auto walk running", 123, 1, true, false },
        { "all-sound-off on the walk's channel, auto walk running", 120, 1, true, false },
        { "all-notes-off on another channel, the pedal holding the anchor", 123, 9, false, true },
        { "all-sound-off on another channel, auto walk and pedal", 120, 16, true, true },
        { "all-notes-off, a plain walk", 123, 1, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EngineHarness h (48000.0, 512);
        auto& p = h.processor;
        OutputChecker checker;
        int noteOns = 0;

        auto play = [&] (const std::vector<juce::MidiMessage>& events) {
            const auto out = h.process (events);
            juce::MidiBuffer buffer;
            for (const auto& m : out)
            {
                buffer.addEvent (m, (int) m.getTimeStamp());
                noteOns += m.isNoteOn() ? 1 : 0;
            }
            EXPECT_EQ (checker.addBlock (buffer, 512), "");
            return describe (out);
        };

        h.attachPlayHead();
        h.playHead.playing = true;
        h.playHead.ppq = 0.0;
        p.synthEnabled = true;
        p.pedalHoldsAnchor = c.pedal;
        p.autoWalkEnabled = c.autoWalk;
        *p.autoWalkSpeedParam = 3;

        const auto advance = [&] { h.playHead.ppq = *h.playHead.ppq + 512 / 24000.0; };
        play ({ controller (64, c.pedal ? 127 : 0, 0), noteOn (60, 0) });
        advance();
        play ({ noteOn (64, 10) });
        advance();
        if (c.pedal)
            play ({ noteOff (60, 20) });
        for (int i = 0; i < 100; ++i, advance())
            play ({});
        ASSERT_GE (noteOns, c.autoWalk ? 4 : 2);

        // The panic: everything ends at its sample, and the message itself passes on.
        const auto panic = play ({ controller (c.controller, 0, 100, c.channel) });
        EXPECT_EQ (panic.back(), "cc" + std::to_string (c.controller) + "=0" + (c.channel > 1 ? "/" + std::to_string (c.channel) : "") + "@100");
        EXPECT_EQ (checker.hangingNotes(), std::vector<std::string> {});

        // 2.5 s with the keys still down: nothing sounds, the tone dies away.
        noteOns = 0;
        for (int i = 0; i < 235; ++i, advance())
            play ({});
        EXPECT_EQ (noteOns, 0);
        EXPECT_LT (h.audio.getMagnitude (0, 0, 512), 1.0e-4f);

        // The keys forgotten this way end nothing when they come up; the next key starts afresh.
        EXPECT_EQ (play ({ noteOff (64, 0), noteOff (60, 1), controller (64, 0, 2) }), (Strings { "cc64=0@2" }));
        EXPECT_EQ (play ({ noteOn (67, 0) }), (Strings { "on67@0" }));
        play ({ noteOff (67, 0) });
        EXPECT_EQ (checker.hangingNotes(), std::vector<std::string> {});
    }
}

TEST (Controllers, ResetAllControllersCentresTheWheelsAndLiftsThePedal)
{
    EngineHarness h;
    auto& p = h.processor;
    p.pedalHoldsAnchor = true;

    h.run ({ controller (64, 127, 0), noteOn (60, 1), pitchWheel (16383, 2), controller (1, 100, 3), noteOff (60, 4) });
    EXPECT_EQ (p.pitchWheelValue, 16383);
    EXPECT_EQ (p.modWheelValue, 100);

    // The pedal that held the anchor comes up, so the walk note ends with the message.
    EXPECT_EQ (h.run ({ controller (121, 0, 50) }), (Strings { "off60@50", "cc121=0@50" }));
    EXPECT_EQ (p.pitchWheelValue, 8192);
    EXPECT_EQ (p.modWheelValue, 0);
    EXPECT_FALSE (p.sustainDown);
}

TEST (Controllers, LearningTheModWheelKeepsItAModWheel)
{
    EngineHarness h;
    h.processor.midiLearnActive = true;
    h.run ({ controller (1, 0, 0) });
    EXPECT_EQ (h.processor.transposeMidiCC, 1);
    EXPECT_EQ (h.processor.getTranspose(), -24);

    h.run ({ controller (1, 100, 0) });
    EXPECT_EQ (h.processor.getTranspose(), 13);
    EXPECT_EQ (h.processor.modWheelValue, 100);
}

TEST (Controllers, ALearningMessageInFlightReachesNobodyOnceTheProcessorIsGone)
{
    LearnRecorder recorder;
    {
        EngineHarness h;
        h.processor.addMidiLearnListener (&recorder);
        h.processor.midiLearnActive = true;
        h.run ({ controller (9, 64, 0) });
    }
    velloran::compat::runMessageLoopFor (100);
    EXPECT_TRUE (recorder.learned.empty());
}

TEST (Controllers, PedalHoldsTheAnchor)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<juce::MidiMessage>> blocks;
        Strings expectedLastBlock;
        int anchorAfter;
    };

    const Case cases[] {
        { "a step after the anchor's release still counts from it",
          { { noteOn (60, 0), controller (64, 127, 1) }, { noteOff (60, 0), noteOn (64, 10) } },
          { "on64@10", "off60@98" }, 60 },
        { "pedal up hands the anchor to the newest held note",
          { { noteOn (60, 0), controller (64, 127, 1) }, { noteOff (60, 0), noteOn (62, 5), noteOn (64, 10) }, { controller (64, 0, 3) } },
          { "cc64=0@3" }, 64 },
        { "pedal up with nothing else held ends the walk note at the pedal's position",
          { { noteOn (60, 0), controller (64, 127, 1) }, { noteOff (60, 0) }, { controller (64, 0, 3) } },
          { "off60@3", "cc64=0@3" }, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineHarness h (44100.0);
        h.processor.pedalHoldsAnchor = true;

        Strings last;
        for (const auto& block : c.blocks)
            last = h.run (block);

        EXPECT_EQ (last, c.expectedLastBlock);
        EXPECT_EQ (h.processor.firstInputNote, c.anchorAfter);
    }
}

TEST (Controllers, PedalOnlyPassesThroughWhenItDoesNotHoldTheAnchor)
{
    EngineHarness h (44100.0);
    EXPECT_EQ (h.run ({ noteOn (60, 0), controller (64, 127, 1), noteOff (60, 2) }),
               (Strings { "on60@0", "cc64=127@1", "off60@2" }));
}
