// Cost of one 65,536-sample block (a host rendering offline) with an anchor and a walking
// key held and the auto walk at 32nds, when the host's play head reports nonsense: the
// figure to hold against the same block with sane reports from the same run, and against
// the block's real-time budget (1.37 s at 48 kHz).

#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 65536;
constexpr double bpm = 120.0;

enum class Report
{
    sane,
    nanPosition,
    tempoOfABillion,
    loopOf1e4Quarters,
    loopOf1e11Quarters,
    loopOf1e12Quarters,
    positionOf1e12Quarters,
    stepsBackASample
};

class HostileHead final : public juce::AudioPlayHead
{
public:
    Report report = Report::sane;
    double ppq = 0.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (report == Report::tempoOfABillion ? 1.0e9 : bpm);
        info.setPpqPosition (report == Report::nanPosition              ? std::numeric_limits<double>::quiet_NaN()
                             : report == Report::positionOf1e12Quarters ? ppq + 1.0e12
                             : report == Report::stepsBackASample       ? 100.0 - ppq * 1.0e-6
                                                                        : ppq);
        const double loop = report == Report::loopOf1e4Quarters    ? 1.0e-4
                            : report == Report::loopOf1e11Quarters ? 1.0e-11
                            : report == Report::loopOf1e12Quarters ? 1.0e-12
                                                                   : 0.0;
        if (loop > 0.0)
        {
            info.setIsLooping (true);
            info.setLoopPoints (LoopPoints { ppq, ppq + loop });
        }
        return info;
    }
};

void offlineBlock (benchmark::State& state)
{
    PluginProcessor processor;
    processor.synthEnabled = false;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.autoWalkEnabled = true;
    *processor.autoWalkSpeedParam = 5;
    HostileHead head;
    head.report = (Report) state.range (0);
    processor.setPlayHead (&head);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (64 * 1024);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 0);

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        midi.clear();
        head.ppq += blockSize / sampleRate * bpm / 60.0;
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace

BENCHMARK (offlineBlock)
    ->ArgName ("report")
    ->DenseRange (0, 7)
    ->Unit (benchmark::kMicrosecond);
