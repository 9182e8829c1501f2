// Cost of one processBlock: 512 samples at 48 kHz, test tone off. The busy case runs the
// auto walk at 32nd triplets at 240 bpm on the host grid with 64 incoming events; the empty
// case is the same block shape with nothing to do; the floor is a bare pass-through of the
// same 64 events, what the least a MIDI effect can do with them costs.

#include "processor/PluginProcessor.h"
#include "processor/SineVoice.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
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

/** 64 events: held walking keys, teaching taps, wheels and a learned controller. Added as
    raw bytes, as a host's wrapper does, so that building them costs next to nothing. */
void addBusyEvents (juce::MidiBuffer& midi, int block)
{
    auto add = [&midi] (int position, int status, int data1, int data2) {
        const juce::uint8 bytes[] { (juce::uint8) status, (juce::uint8) data1, (juce::uint8) data2 };
        midi.addEvent (bytes, 3, position);
    };

    for (int i = 0; i < 16; ++i)
    {
        const int position = i * 32;
        const int walking = 60 + ((block + i) % 12);
        const int bend = 8192 + (i - 8) * 500;
        add (position, 0x90, walking, 100);
        add (position + 1, 0xe0, bend & 0x7f, bend >> 7);
        add (position + 2, 0xb0, 1, (i * 8) & 127);
        add (position + 16, 0x80, walking, 0);
    }
}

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
            addBusyEvents (midi, block);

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

/** The floor for the busy block: the same 64 events built the same way, copied event by
    event into a second buffer that is then swapped in, as the engine hands its output over. */
void midiPassThroughSameEvents (benchmark::State& state)
{
    juce::MidiBuffer midi, output;
    midi.ensureSize (64 * 1024);
    output.ensureSize (64 * 1024);
    int block = 0;

    for (auto _ : state)
    {
        midi.clear();
        addBusyEvents (midi, block++);
        output.clear();

        for (const auto event : midi)
            output.addEvent (event.data, event.numBytes, event.samplePosition);

        midi.swapWith (output);
        benchmark::DoNotOptimize (midi.data.getRawDataPointer());
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

/** The test tone at full load: sixteen voices sustaining, one 512-sample block. */
void testToneSixteenVoices (benchmark::State& state)
{
    juce::Synthesiser synth;
    synth.addSound (new velloran::SineSound());
    for (int i = 0; i < 16; ++i)
        synth.addVoice (new velloran::SineVoice());
    synth.setCurrentPlaybackSampleRate (sampleRate);

    for (int i = 0; i < 16; ++i)
        synth.noteOn (1, 48 + i, 0.8f);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer none;

    for (auto _ : state)
    {
        buffer.clear();
        synth.renderNextBlock (buffer, none, 0, blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize * 16);
}

/** The floor for the test tone: sixteen bare std::sin oscillators into a stereo block. */
void bareSineSixteenOscillators (benchmark::State& state)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    std::array<double, 16> phases {};

    for (auto _ : state)
    {
        buffer.clear();
        for (size_t v = 0; v < phases.size(); ++v)
        {
            const double step = (220.0 + 10.0 * (double) v) / sampleRate;
            for (int s = 0; s < blockSize; ++s)
            {
                const float value = std::sin (juce::MathConstants<float>::twoPi * (float) phases[v]) * 0.24f;
                buffer.addSample (0, s, value);
                buffer.addSample (1, s, value);
                phases[v] += step;
                if (phases[v] >= 1.0)
                    phases[v] -= 1.0;
            }
        }
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize * 16);
}
} // namespace

BENCHMARK (processBlockEmpty);
BENCHMARK (processBlockBusyAutoWalk);
BENCHMARK (midiPassThroughSameEvents);
BENCHMARK (testToneSixteenVoices);
BENCHMARK (bareSineSixteenOscillators);
