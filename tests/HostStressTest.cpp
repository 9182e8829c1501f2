// What hosts and validators do to a plug-in, done to the built Velloran.vst3 through JUCE's
// VST3 hosting: odd block sizes and rates, empty blocks, rate changes without a release,
// state and parameters from other threads while audio runs, the editor coming and going,
// and no heap allocation while processing.

#include "AllocationCounter.h"
#include "HostedPlugin.h"
#include "OfflineRender.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <set>
#include <thread>

namespace
{
juce::File bundlePath()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("VELLORAN_VST3", VELLORAN_BUILT_VST3));
}

std::unique_ptr<juce::AudioPluginInstance> load (double rate, int maxBlock)
{
    juce::String error;
    auto plugin = velloran::host::loadVst3 (bundlePath(), rate, maxBlock, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

/** A busy performance over every channel that ends with everything released. */
juce::MidiMessageSequence randomPerformance (juce::int64 seed, int totalSamples)
{
    juce::Random random (seed);
    juce::MidiMessageSequence sequence;
    std::array<std::array<bool, 128>, 16> held {};
    const int end = totalSamples - 4096;

    for (int i = 0; i < totalSamples / 64; ++i)
    {
        const double time = random.nextInt (end);
        const int channel = 1 + random.nextInt (16);
        const int note = 20 + random.nextInt (90);
        const int kind = random.nextInt (10);

        if (kind < 6)
        {
            sequence.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) (1 + random.nextInt (127))), time);
            held[(size_t) channel - 1][(size_t) note] = true;
        }
        else if (kind < 8) sequence.addEvent (juce::MidiMessage::noteOff (channel, note), time);
        else if (kind < 9) sequence.addEvent (juce::MidiMessage::controllerEvent (channel, 64, random.nextBool() ? 127 : 0), time);
        else               sequence.addEvent (juce::MidiMessage::pitchWheel (channel, random.nextInt (16384)), time);
    }

    for (int channel = 1; channel <= 16; ++channel)
    {
        sequence.addEvent (juce::MidiMessage::controllerEvent (channel, 64, 0), end);
        for (int note = 0; note < 128; ++note)
            sequence.addEvent (juce::MidiMessage::noteOff (channel, note), end + 1);
    }

    sequence.sort();
    return sequence;
}

std::vector<std::string> hangingNotes (const juce::MidiMessageSequence& sequence)
{
    std::array<std::array<bool, 128>, 16> on {};
    for (const auto* event : sequence)
    {
        const auto& m = event->message;
        auto& channel = on[(size_t) m.getChannel() - 1];
        if (m.isNoteOn())
            channel[(size_t) m.getNoteNumber()] = true;
        else if (m.isNoteOff())
            channel[(size_t) m.getNoteNumber()] = false;
        else if (m.isAllNotesOff())
            channel.fill (false);
    }

    std::vector<std::string> result;
    for (int c = 0; c < 16; ++c)
        for (int n = 0; n < 128; ++n)
            if (on[(size_t) c][(size_t) n])
                result.push_back (std::to_string (n) + "/" + std::to_string (c + 1));
    return result;
}

bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int s = 0; s < audio.getNumSamples(); ++s)
            if (! std::isfinite (audio.getSample (c, s)))
                return false;
    return true;
}

/** Processes short blocks of a random performance on a thread of its own until stopped. */
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& p) : plugin (p), thread ([this] { run(); }) {}

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    int blocksProcessed() const { return blocks; }
    bool sawNonFinite() const { return nonFinite; }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (99);

        while (! stop)
        {
            buffer.clear();
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + random.nextInt (60), (juce::uint8) 100), random.nextInt (256));
            midi.addEvent (juce::MidiMessage::noteOff (1, 40 + random.nextInt (60)), random.nextInt (256));
            plugin.processBlock (buffer, midi);
            nonFinite = nonFinite || ! allFinite (buffer);
            ++blocks;
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> stop { false }, nonFinite { false };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};
} // namespace

TEST (HostStress, EveryBlockSizeAndRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        auto plugin = load (rate, 4096);
        ASSERT_NE (plugin, nullptr);

        for (const int blockSize : { 1, 250, 512, 1024, 4096 })
        {
            SCOPED_TRACE (std::to_string (rate) + " Hz, blocks of " + std::to_string (blockSize));
            velloran::host::RenderSettings settings;
            settings.sampleRate = rate;
            settings.blockSize = blockSize;
            settings.totalSamples = blockSize == 1 ? 20000 : 100000;

            const auto result = velloran::host::renderOffline (*plugin, randomPerformance ((juce::int64) rate + blockSize, settings.totalSamples), settings);
            EXPECT_TRUE (allFinite (result.audio));
            EXPECT_EQ (hangingNotes (result.midi), std::vector<std::string> {});
        }
    }
}

TEST (HostStress, EmptyBlocksAndARateChangeWithoutRelease)
{
    auto plugin = load (44100.0, 512);
    ASSERT_NE (plugin, nullptr);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    plugin->processBlock (empty, midi);

    plugin->prepareToPlay (96000.0, 1024);   // again, without releaseResources

    velloran::host::RenderSettings settings;
    settings.sampleRate = 96000.0;
    settings.blockSize = 1024;
    settings.totalSamples = 96000;
    const auto result = velloran::host::renderOffline (*plugin, randomPerformance (5, settings.totalSamples), settings);
    EXPECT_TRUE (allFinite (result.audio));
}

TEST (HostStress, StateAndParametersFromOtherThreadsWhileProcessing)
{
    auto plugin = load (48000.0, 256);
    ASSERT_NE (plugin, nullptr);

    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    auto* transpose = velloran::host::findParameter (*plugin, "Transpose");
    auto* speed = velloran::host::findParameter (*plugin, "Auto Walk Speed");
    ASSERT_NE (transpose, nullptr);

    AudioThread audio (*plugin);
    std::atomic<bool> stateDone { false };

    // The hosted instance hands state calls to the message thread, which this thread keeps
    // running while it also moves parameters.
    std::thread stateThread ([&] {
        for (int i = 0; i < 100; ++i)
        {
            juce::MemoryBlock saved;
            plugin->getStateInformation (saved);
            plugin->setStateInformation (state.getData(), (int) state.getSize());
        }
        stateDone = true;
    });

    for (int i = 0; ! stateDone || i < 2000; ++i)
    {
        transpose->setValueNotifyingHost ((float) (i % 49) / 48.0f);
        speed->setValueNotifyingHost ((float) (i % 6) / 5.0f);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    stateThread.join();
    while (audio.blocksProcessed() < 100)
        std::this_thread::yield();
    EXPECT_FALSE (audio.sawNonFinite());
}

TEST (HostStress, EditorOpensAndClosesWhileAudioRuns)
{
    auto plugin = load (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    AudioThread audio (*plugin);

    for (int i = 0; i < 50; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_GT (editor->getWidth(), 0);
    }

    while (audio.blocksProcessed() < 100)
        std::this_thread::yield();
    EXPECT_FALSE (audio.sawNonFinite());
}

// Behind the framework's VST3 layers, processing still adds nothing to the heap once warmed
// up: the window open and taking its news, the test tone sounding, and teaching, walking,
// pedal and wheels on all channels in every block. JUCE 7's own VST3 layer copies a channel
// map on every block (a fixed cost, even for an empty block), so each busy block is held to
// exactly what an empty block costs; JUCE 8's layers allocate nothing, so there it is zero.
TEST (HostStress, ProcessingThroughTheBundleAddsNoAllocation)
{
    if (! velloran::test::countsMallocToo())
        GTEST_SKIP() << "a sanitizer owns malloc here";

    auto plugin = load (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (16 * 1024);
    juce::Random random (17);

    auto allocationsOfBlock = [&] {
        const velloran::test::ScopedAllocationCounter counter;
        plugin->processBlock (buffer, midi);
        return counter.count();
    };

    // Warming up also lets the host's own output event list grow to hold a busy block.
    for (int block = 0; block < 10; ++block)
    {
        buffer.clear();
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + block, (juce::uint8) 100), block);
        for (int e = 0; e < 200; ++e)
            midi.addEvent (juce::MidiMessage::aftertouchChange (2, 30 + e % 60, e % 128), e);
        allocationsOfBlock();
    }

    std::set<std::size_t> emptyBlockCosts;
    for (int block = 0; block < 20; ++block)
    {
        buffer.clear();
        midi.clear();
        emptyBlockCosts.insert (allocationsOfBlock());
    }

    ASSERT_EQ (emptyBlockCosts.size(), 1u) << "an empty block always costs the framework the same";
    const auto frameworkCost = *emptyBlockCosts.begin();
    int blocksAllocatingMore = 0;

    for (int block = 0; block < 3000; ++block)
    {
        buffer.clear();
        midi.clear();

        for (int e = 0; e < 8; ++e)
        {
            const int kind = random.nextInt (10), channel = 1 + random.nextInt (16), note = 20 + random.nextInt (90);
            const int position = random.nextInt (512);

            if (kind < 5)      midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) (1 + random.nextInt (127))), position);
            else if (kind < 8) midi.addEvent (juce::MidiMessage::noteOff (channel, note), position);
            else if (kind < 9) midi.addEvent (juce::MidiMessage::controllerEvent (channel, 64, random.nextBool() ? 127 : 0), position);
            else               midi.addEvent (juce::MidiMessage::pitchWheel (channel, random.nextInt (16384)), position);
        }

        blocksAllocatingMore += allocationsOfBlock() > frameworkCost ? 1 : 0;

        if (block % 50 == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    EXPECT_EQ (blocksAllocatingMore, 0) << "the framework's own cost is " << frameworkCost << " per block";
}
