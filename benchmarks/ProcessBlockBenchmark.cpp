// Cost of one processBlock: 512 samples at 48 kHz, test tone off. The busy case runs the
// auto walk at 32nd triplets at 240 bpm on the host grid with 64 incoming events; the empty
// case is the same block shape with nothing to do.

#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

class PlayingHead final : public juce::AudioPlayHead
{
public:
    double ppq = 0.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (240.0);
        info.setPpqPosition (ppq);
        return info;
    }
};

struct Bench
{
    Bench()
    {
        processor.synthEnabled = false;
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.setPlayHead (&playHead);
        midi.ensureSize (64 * 1024);
    }

    void runBlock (bool busy, int block)
    {
        midi.clear();

        if (busy)
        {
            // 64 events: held walking keys, teaching taps, wheels and a learned controller.
            for (int i = 0; i < 16; ++i)
            {
                const int position = i * 32;
                const int walking = 60 + ((block + i) % 12);
                midi.addEvent (juce::MidiMessage::noteOn (1, walking, (juce::uint8) 100), position);
                midi.addEvent (juce::MidiMessage::noteOff (1, walking), position + 16);
                midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + (i - 8) * 500), position + 1);
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (i * 8) & 127), position + 2);
            }
        }

        buffer.clear();
        processor.processBlock (buffer, midi);
        playHead.ppq += blockSize / sampleRate * 4.0;   // 240 bpm
    }

    PluginProcessor processor;
    PlayingHead playHead;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
};

void setUpAutoWalk (PluginProcessor& processor)
{
    processor.autoWalkEnabled = true;
    *processor.autoWalkSpeedParam = 5;
    *processor.autoWalkUnitParam = 2;
}

void processBlockBusyAutoWalk (benchmark::State& state)
{
    Bench bench;
    setUpAutoWalk (bench.processor);

    // Keep an anchor held so the clock runs for the whole measurement.
    juce::MidiBuffer anchor;
    anchor.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
    bench.processor.processBlock (bench.buffer, anchor);

    int block = 0;
    for (auto _ : state)
        bench.runBlock (true, block++);

    state.SetItemsProcessed (state.iterations() * blockSize);
}

void processBlockEmpty (benchmark::State& state)
{
    Bench bench;
    int block = 0;
    for (auto _ : state)
        bench.runBlock (false, block++);

    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace

BENCHMARK (processBlockEmpty);
BENCHMARK (processBlockBusyAutoWalk);

int main (int argc, char** argv)
{
    // Keep the processor's settings file away from the user's real one.
    const auto settingsFolder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velloran-benchmarks");
    setenv ("VELLORAN_SETTINGS_DIR", settingsFolder.getFullPathName().toRawUTF8(), 1);

    auto* juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
