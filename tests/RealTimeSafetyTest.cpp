// What a live host demands of processBlock: no allocation after warm-up, no stuck notes
// whatever is played, only well-formed MIDI out.

#include "AllocationCounter.h"
#include "RandomPerformer.h"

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
