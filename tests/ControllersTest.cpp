#include "EngineHarness.h"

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

TEST (Controllers, LearningAppliesAtOnceResetsNextBlockAndTellsTheListeners)
{
    EngineHarness h;
    LearnRecorder recorder;
    h.processor.addMidiLearnListener (&recorder);

    h.run ({ noteOn (64, 0) });
    h.processor.midiLearnActive = true;

    // The learning message itself sets the transpose and still passes through.
    EXPECT_EQ (h.run ({ controller (7, 127, 5) }), Strings { "cc7=127@5" });
    EXPECT_EQ (h.processor.transposeMidiCC, 7);
    EXPECT_FALSE (h.processor.midiLearnActive);
    EXPECT_EQ (h.processor.getTranspose(), 24);

    EXPECT_EQ (h.run ({}), (Strings { "off64@0", "cc123=0@0" }));

    velloran::compat::runMessageLoopFor (200);
    EXPECT_EQ (recorder.learned, std::vector<int> { 7 });
    h.processor.removeMidiLearnListener (&recorder);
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
