// What a live host demands of processBlock: no allocation after warm-up, no stuck notes
// whatever is played, only well-formed MIDI out.

#include "AllocationCounter.h"
#include "RandomPerformer.h"

#include "JuceCompat.h"
#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

using namespace velloran::test;

namespace
{
struct LiveHost
{
    explicit LiveHost (bool testTone)
    {
        processor.synthEnabled = testTone;
        processor.setRateAndBufferSizeDetails (48000.0, 1024);
        processor.prepareToPlay (48000.0, 1024);
        processor.setPlayHead (&playHead);
        processor.transposeMidiCC = 7;
        processor.autoWalkEnabled = true;
        *processor.autoWalkSpeedParam = 5;
        midi.ensureSize (64 * 1024);
    }

    PluginProcessor processor;
    ManualPlayHead playHead;
    juce::AudioBuffer<float> audio { 2, 1024 };
    juce::MidiBuffer midi;
};
} // namespace

TEST (RealTimeSafety, ProcessBlockNeverAllocatesAfterWarmUp)
{
    {
        const ScopedAllocationCounter counter;
        const juce::String built = juce::String ("the counter ") + juce::String (juce::Random::getSystemRandom().nextInt());
        ASSERT_GT (counter.count(), 0u) << "the allocation counter must see allocations";
        ASSERT_TRUE (built.isNotEmpty());
    }

    if (countsMallocToo())
    {
        const ScopedAllocationCounter counter;
        juce::HeapBlock<char> block (100);
        block.realloc (100000);
        ASSERT_EQ (counter.count(), 2u) << "JUCE's own malloc and realloc must be counted";
    }

    for (const bool testTone : { true, false })
    {
        SCOPED_TRACE (testTone ? "test tone on" : "test tone off");
        LiveHost host (testTone);
        RandomPerformer performer (42);
        juce::Random sizes (7);

        auto runBlock = [&] (int numSamples) {
            performer.nextBlock (host.midi, numSamples, host.processor, host.playHead);
            host.audio.setSize (2, numSamples, false, false, true);

            const ScopedAllocationCounter counter;
            host.processor.processBlock (host.audio, host.midi);
            return counter.count();
        };

        runBlock (1024);
        runBlock (1024);

        std::size_t allocations = 0;
        for (int block = 0; block < 5000; ++block)
            allocations += runBlock (1 + sizes.nextInt (1024));

        EXPECT_EQ (allocations, 0u);
    }
}

// An open window listens for key-state news on the audio thread. Handing that news over
// must not allocate either, however often the message thread has drained its queue in
// between, and the window must still end up showing the taught keys.
TEST (RealTimeSafety, KeyStateNewsToAnOpenEditorNeverAllocates)
{
    LiveHost host (false);
    std::unique_ptr<PluginEditor> editor (dynamic_cast<PluginEditor*> (host.processor.createEditor()));
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (editor->getKeyboard(), nullptr);

    RandomPerformer performer (3);
    juce::Random sizes (5);
    std::size_t allocations = 0;

    for (int block = 0; block < 3000; ++block)
    {
        const int numSamples = 1 + sizes.nextInt (1024);
        performer.nextBlock (host.midi, numSamples, host.processor, host.playHead);
        host.audio.setSize (2, numSamples, false, false, true);

        {
            const ScopedAllocationCounter counter;
            host.processor.processBlock (host.audio, host.midi);
            allocations += block < 2 ? 0 : counter.count();
        }

        if (block % 25 == 0)
            velloran::compat::runMessageLoopFor (1);
    }

    EXPECT_EQ (allocations, 0u);

    // Everything up, then a last teaching chord of D and A only, played while the window is open.
    host.midi.clear();
    performer.releaseEverything (host.midi);
    host.audio.setSize (2, 512, false, false, true);
    host.processor.processBlock (host.audio, host.midi);
    host.processor.keySnapAdditive = false;
    host.midi.clear();
    host.midi.addEvent (juce::MidiMessage::noteOn (1, 26, (juce::uint8) 100), 0);
    host.midi.addEvent (juce::MidiMessage::noteOn (1, 33, (juce::uint8) 100), 1);
    host.audio.setSize (2, 512, false, false, true);
    host.processor.processBlock (host.audio, host.midi);
    velloran::compat::runMessageLoopFor (120);

    const std::array<bool, 12> onlyDAndA { false, false, true, false, false, false, false, false, false, true, false, false };
    EXPECT_EQ (editor->getKeyboard()->keyStates, onlyDAndA);
}

TEST (RealTimeSafety, RandomPlayingLeavesNoNoteOnAndOnlyWellFormedMidi)
{
    const auto seed = juce::Random::getSystemRandom().nextInt64();
    SCOPED_TRACE ("seed " + std::to_string (seed));

    LiveHost host (false);
    RandomPerformer performer (seed);
    OutputChecker checker;
    juce::Random sizes (seed + 1);

    auto run = [&] (int numSamples) {
        host.audio.setSize (2, numSamples, false, false, true);
        host.processor.processBlock (host.audio, host.midi);
        const auto problem = checker.addBlock (host.midi, numSamples);
        ASSERT_EQ (problem, "");
    };

    for (int block = 0; block < 100000; ++block)
    {
        const int numSamples = sizes.nextInt (20) == 0 ? sizes.nextInt (3) : 1 + sizes.nextInt (1024);
        performer.nextBlock (host.midi, numSamples, host.processor, host.playHead);
        run (numSamples);
        if (HasFatalFailure())
            return;
    }

    performer.releaseEverything (host.midi);
    run (512);
    for (int i = 0; i < 4; ++i)
    {
        host.midi.clear();
        run (512);
    }

    EXPECT_GT (checker.noteOnsSeen(), 10000) << "the performance should have walked a lot";
    EXPECT_EQ (checker.hangingNotes(), std::vector<std::string> {});
}
