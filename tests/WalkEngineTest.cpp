#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velloran::test;
using Strings = std::vector<std::string>;

TEST (WalkEngine, WorkedExampleEventByEvent)
{
    EngineHarness h (44100.0);   // overlap 88 samples
    auto& p = h.processor;

    EXPECT_EQ (h.run ({ noteOn (64, 10), noteOn (67, 100), noteOn (62, 200), noteOff (62, 300) }),
               (Strings { "on64@10", "on67@100", "off64@188", "on65@200", "off67@288", "off65@300" }));
    EXPECT_EQ (p.walkCursor, 65);
    EXPECT_EQ (p.firstInputNote, 64);
    EXPECT_EQ (p.getPressedNotes(), (std::set<int> { 64, 67 }));

    EXPECT_EQ (h.run ({ noteOff (67, 5), noteOff (64, 6) }), Strings {});
    EXPECT_EQ (p.firstInputNote, -1);
    EXPECT_EQ (p.outputNote, -1);
    EXPECT_TRUE (p.getPressedNotes().empty());
}

namespace
{
struct EngineCase
{
    const char* name;
    std::function<void (PluginProcessor&)> setup;
    std::vector<std::vector<juce::MidiMessage>> blocks;
    Strings expectedLastBlock;
    std::function<void (PluginProcessor&)> check;
    int lastBlockSize = 512;
};
} // namespace

TEST (WalkEngine, EdgeCases)
{
    const auto nothing = [] (PluginProcessor&) {};

    const EngineCase cases[] {
        { "anchor on a disabled key sounds the key above", nothing,
          { { noteOn (61, 0) } }, { "on62@0" },
          [] (PluginProcessor& p) { EXPECT_EQ (p.walkCursor, 62); } },

        { "anchor 127 with only C sounds 120, cursor stays outside",
          [] (PluginProcessor& p) { setKeys (p, { 0 }); p.keySnapEnd = 127; },
          { { noteOn (127, 0) } }, { "on120@0" },
          [] (PluginProcessor& p) { EXPECT_EQ (p.walkCursor, 132); } },

        { "a step landing on the sounding note re-strikes it: off before on",
          [] (PluginProcessor& p) { setKeys (p, { 0 }); p.keySnapEnd = 127; },
          { { noteOn (127, 0) }, { noteOn (120, 30) } }, { "off120@30", "on120@30" },
          [] (PluginProcessor& p) { EXPECT_EQ (p.walkCursor, 120); } },

        { "no key enabled: anchor sounds itself, steps re-strike, cursor runs off",
          [] (PluginProcessor& p) { setKeys (p, {}); },
          { { noteOn (64, 0), noteOn (67, 50) } }, { "on64@0", "off64@50", "on64@50" },
          [] (PluginProcessor& p) { EXPECT_EQ (p.walkCursor, 152); } },

        { "overlap off: the old note ends where the new one starts",
          [] (PluginProcessor& p) { p.overlapNotes = false; },
          { { noteOn (64, 0), noteOn (67, 40) } }, { "on64@0", "off64@40", "on67@40" }, nothing },

        { "overlap across the block end arrives in the next block",
          nothing, { { noteOn (64, 0), noteOn (67, 502) }, {} }, { "off64@78" }, nothing },

        { "a shorter next block clamps the deferred note-off to its last sample",
          nothing, { { noteOn (64, 0), noteOn (67, 502) }, { noteOn (30, 0) } }, { "off64@49" }, nothing, 50 },

        { "release mode 0 ends the walk note only with the last key",
          [] (PluginProcessor& p) { p.releaseMode = 0; },
          { { noteOn (64, 0), noteOn (67, 10) }, { noteOff (67, 5), noteOff (64, 9) } }, { "off67@9" }, nothing },

        { "release mode 1: releasing a key that did not trigger the note sends nothing",
          nothing, { { noteOn (64, 0), noteOn (67, 10) }, { noteOff (64, 5) } }, {},
          [] (PluginProcessor& p) { EXPECT_EQ (p.firstInputNote, 67); } },

        { "releasing the anchor hands it to the oldest remaining key",
          nothing,
          { { noteOn (60, 0), noteOn (64, 10), noteOn (62, 20) }, { noteOff (60, 0), noteOn (65, 10) } },
          // 64 is the anchor now, so 65 is one key up: the cursor moves from 65 to 67
          { "on67@10", "off65@98" },
          [] (PluginProcessor& p) { EXPECT_EQ (p.firstInputNote, 64); } },

        { "a fresh teaching chord replaces the key set and sends nothing",
          nothing, { { noteOn (36, 0), noteOn (40, 1), noteOn (43, 2) } }, {},
          [] (PluginProcessor& p) {
              EXPECT_EQ (p.currentKeys(), (velloran::KeySet { 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0 }));
              EXPECT_EQ (p.keySnapVelocity[4].load(), 100);
          } },

        { "after the chord is released a new note starts a new set",
          nothing,
          { { noteOn (36, 0), noteOn (40, 1), noteOn (43, 2) }, { noteOff (36, 0), noteOff (40, 0), noteOff (43, 0), noteOn (38, 5) } },
          {},
          [] (PluginProcessor& p) { EXPECT_EQ (p.currentKeys(), (velloran::KeySet { 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 })); } },

        { "additive teaching adds to the set",
          [] (PluginProcessor& p) { setKeys (p, { 0, 4, 7 }); p.keySnapAdditive = true; },
          { { noteOn (38, 0) } }, {},
          [] (PluginProcessor& p) { EXPECT_EQ (p.currentKeys(), (velloran::KeySet { 1, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0 })); } },

        { "other messages pass through at their own positions",
          nothing,
          { { juce::MidiMessage::aftertouchChange (1, 60, 50).withTimeStamp (3), juce::MidiMessage::programChange (2, 7).withTimeStamp (9),
              controller (64, 127, 11), pitchWheel (9000, 20) } },
          { "at60@3", "pc7/2@9", "cc64=127@11", "pb9000@20" }, nothing },

        { "transpose moves the walk and the anchor stays as played",
          [] (PluginProcessor& p) { p.setTranspose (2); },
          { {}, { noteOn (60, 0), noteOn (30, 1) } }, { "on62@0" },
          [] (PluginProcessor& p) {
              EXPECT_EQ (p.firstInputNote, 60);
              EXPECT_EQ (p.getPressedNotes(), (std::set<int> { 30, 62 }));
          } },

        { "walk notes use the incoming note's channel and velocity",
          nothing, { { noteOn (64, 0, 3, 77) } }, { "on64/3@0" }, nothing },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineHarness h (44100.0);
        c.setup (h.processor);

        std::vector<std::string> last;
        for (size_t i = 0; i < c.blocks.size(); ++i)
            last = h.run (c.blocks[i], i + 1 == c.blocks.size() ? c.lastBlockSize : 512);

        EXPECT_EQ (last, c.expectedLastBlock);
        c.check (h.processor);
    }
}

TEST (WalkEngine, TransportStartResetsTheWalk)
{
    EngineHarness h;
    h.attachPlayHead();

    EXPECT_EQ (h.run ({ noteOn (64, 0, 2) }), Strings { "on64/2@0" });

    h.playHead.playing = true;
    h.playHead.ppq = 0.0;
    EXPECT_EQ (h.run ({}), (Strings { "off64/2@0", "cc123=0/2@0" }));
    EXPECT_TRUE (h.processor.getPressedNotes().empty());

    // The key still held does not walk any more; the next in-range note is a new anchor.
    EXPECT_EQ (h.run ({ noteOn (67, 4) }), Strings { "on67@4" });

    // Playing on does not reset again.
    EXPECT_EQ (h.run ({}), Strings {});
}

TEST (WalkEngine, TeachingCallsTheKeyStateListenerOncePerNote)
{
    struct Counter final : PluginProcessor::KeyStateListener
    {
        int calls = 0;
        void keyStatesChanged() override { ++calls; }
    } counter;

    EngineHarness h;
    h.processor.addKeyStateListener (&counter);
    h.run ({ noteOn (36, 0), noteOn (40, 1), noteOn (36, 2), noteOn (60, 3) });
    EXPECT_EQ (counter.calls, 3);

    h.processor.removeKeyStateListener (&counter);
    h.run ({ noteOn (41, 0) });
    EXPECT_EQ (counter.calls, 3);
}
