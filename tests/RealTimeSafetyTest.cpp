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

namespace
{
juce::int64 environmentNumber (const char* name, juce::int64 fallback)
{
    const auto text = juce::SystemStats::getEnvironmentVariable (name, {});
    return text.isNotEmpty() ? text.getLargeIntValue() : fallback;
}
} // namespace

// A long careless session in a busy host. The output is checked block by block: only
// well-formed MIDI, every note-on ended by its own note-off on its channel, no note-on for
// a sounding key, no note-off for a silent one. Once every key and the pedal are up,
// nothing sounds and the test tone has died away. VELLORAN_RANDOM_SEED and
// VELLORAN_RANDOM_BLOCKS replay a seed or make a longer run (tools/run-long-random.sh).
TEST (RealTimeSafety, RandomSessionsKeepTheOutputBalancedBlockByBlock)
{
    const auto seed = environmentNumber ("VELLORAN_RANDOM_SEED", juce::Random::getSystemRandom().nextInt64());
    const auto blocks = environmentNumber ("VELLORAN_RANDOM_BLOCKS", 200000);
    SCOPED_TRACE ("seed " + std::to_string (seed) + " (replay with VELLORAN_RANDOM_SEED)");

    LiveHost host (false);
    RandomPerformer performer (seed);
    OutputChecker checker;
    juce::Random sizes (seed + 1);
    juce::int64 block = 0;

    auto run = [&] (int numSamples) {
        host.audio.setSize (2, numSamples, false, false, true);
        host.processor.processBlock (host.audio, host.midi);
        const auto problem = checker.addBlock (host.midi, numSamples);
        ASSERT_EQ (problem, "") << "in block " << block;
    };

    auto nextSize = [&] {
        const int kind = sizes.nextInt (100);
        if (kind < 5)  return sizes.nextInt (3);              // empty and tiny blocks
        if (kind < 10) return 1024 + sizes.nextInt (7169);    // up to 8192
        return 1 + sizes.nextInt (1024);
    };

    for (; block < blocks; ++block)
    {
        const int numSamples = nextSize();
        performer.nextBlock (host.midi, numSamples, host.processor, host.playHead);
        run (numSamples);
        if (HasFatalFailure())
            return;
    }

    // Everything up, the tone on, and time for its release to die away.
    host.processor.synthEnabled = true;
    performer.releaseEverything (host.midi);
    run (512);
    float lastPeak = 1.0f;
    for (int i = 0; i < 20; ++i)
    {
        host.midi.clear();
        run (512);
        lastPeak = host.audio.getMagnitude (0, 512);
    }

    EXPECT_GT (checker.noteOnsSeen(), 10000) << "the performance should have walked a lot";
    EXPECT_EQ (checker.hangingNotes(), std::vector<std::string> {});
    EXPECT_LT (lastPeak, 1.0e-4f) << "the test tone must fall silent";
}
