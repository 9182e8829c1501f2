// Play-head reports no host should send, and some do: positions and tempos that are not
// numbers, tempos of 0 or a billion, loops that end before they start or last a rounding
// error, time stepping back by a sample, positions far out in the song. Whatever comes,
// with keys held and the auto walk on: every block returns (its cost is the benchmark's to
// measure), the output stays balanced, and once the host reports sane positions again the
// walk is back on its grid from the next block on, every line once at its own sample.

#include "EngineHarness.h"
#include "OutputChecker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace velloran::test;

namespace
{
constexpr double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();

struct ScriptedPlayHead final : public juce::AudioPlayHead
{
    PositionInfo info;
    juce::Optional<PositionInfo> getPosition() const override { return info; }
};

juce::AudioPlayHead::PositionInfo playingAt (double ppq, double bpm)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (true);
    info.setPpqPosition (ppq);
    info.setBpm (bpm);
    return info;
}

struct HostileReport
{
    const char* what;
    // The report for a block, given where a sane host would be.
    std::function<juce::AudioPlayHead::PositionInfo (double ppq, double bpm, int block)> report;
};

juce::AudioPlayHead::PositionInfo looping (double ppq, double bpm, double start, double end)
{
    auto info = playingAt (ppq, bpm);
    info.setIsLooping (true);
    info.setLoopPoints (juce::AudioPlayHead::LoopPoints { start, end });
    return info;
}

const HostileReport hostileReports[] {
    { "a position that is not a number", [] (double, double bpm, int) { return playingAt (nan, bpm); } },
    { "an infinite position", [] (double, double bpm, int) { return playingAt (infinity, bpm); } },
    { "a position of minus infinity", [] (double, double bpm, int) { return playingAt (-infinity, bpm); } },
    { "one NaN position among sane ones", [] (double ppq, double bpm, int block) { return playingAt (block == 3 ? nan : ppq, bpm); } },
    { "tempo 0", [] (double ppq, double, int) { return playingAt (ppq, 0.0); } },
    { "a negative tempo", [] (double ppq, double, int) { return playingAt (ppq, -120.0); } },
    { "a tempo that is not a number", [] (double ppq, double, int) { return playingAt (ppq, nan); } },
    { "a tempo of a billion bpm", [] (double ppq, double, int) { return playingAt (ppq, 1.0e9); } },
    { "an infinite tempo", [] (double ppq, double, int) { return playingAt (ppq, infinity); } },
    { "a loop that ends before it starts", [] (double ppq, double bpm, int) { return looping (ppq, bpm, 8.0, 4.0); } },
    { "a loop of no length", [] (double ppq, double bpm, int) { return looping (ppq, bpm, ppq, ppq); } },
    { "a loop of 1e-12 quarters", [] (double ppq, double bpm, int) { return looping (ppq, bpm, ppq, ppq + 1.0e-12); } },
    { "a loop of 1e-4 quarters", [] (double ppq, double bpm, int) { return looping (ppq, bpm, ppq, ppq + 1.0e-4); } },
    { "loop points that are not numbers", [] (double ppq, double bpm, int) { return looping (ppq, bpm, nan, nan); } },
    { "time stepping back by a sample every block", [] (double ppq, double bpm, int block) {
         return playingAt (ppq - block * bpm / 60.0 / 48000.0, bpm);
     } },
    { "a position 10^12 quarters on", [] (double ppq, double bpm, int) { return playingAt (ppq + 1.0e12, bpm); } },
    { "a position 10^12 quarters back", [] (double ppq, double bpm, int) { return playingAt (ppq - 1.0e12, bpm); } },
};

/** Plays sane blocks, the hostile ones, then sane ones again from another place; returns
    the first fault. */
std::string playThrough (const HostileReport& hostile)
{
    const double rate = 48000.0, bpm = 120.0, tick = 0.5;   // 8ths
    PluginProcessor processor;
    prepareAutoWalk (processor, rate, 65536, 3, 0);
    ScriptedPlayHead head;
    processor.setPlayHead (&head);

    OutputChecker checker;
    juce::AudioBuffer<float> audio (2, 65536);
    juce::MidiBuffer midi;
    juce::Random random (11);
    double ppq = 0.0;

    const auto play = [&] (int n, const juce::AudioPlayHead::PositionInfo& info, std::vector<int>* onsets) -> std::string
    {
        head.info = info;
        audio.setSize (2, n, false, false, true);
        processor.processBlock (audio, midi);
        if (auto problem = checker.addBlock (midi, n); ! problem.empty())
            return problem;
        for (const auto event : midi)
            if (onsets != nullptr && event.numBytes == 3 && (event.data[0] & 0xf0) == 0x90 && event.data[2] > 0)
                onsets->push_back (event.samplePosition);
        midi.clear();
        ppq += n * bpm / 60.0 / rate;
        return {};
    };

    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
    for (int block = 0; block < 20; ++block)
        if (auto problem = play (512, playingAt (ppq, bpm), nullptr); ! problem.empty())
            return "before: " + problem;

    // Hostile blocks of every size, the largest a host renders offline in included.
    for (int block = 0; block < 24; ++block)
    {
        const int n = block % 6 == 5 ? 65536 : 1 + random.nextInt (4096);
        if (auto problem = play (n, hostile.report (ppq, bpm, block), nullptr); ! problem.empty())
            return "hostile block " + std::to_string (block) + ": " + problem;
    }

    // Sane again, from a relocated position off the grid: the first block may land
    // anywhere; from the second on, each line sounds once where the position reaches it.
    ppq = std::ceil (ppq) + 0.3;
    if (auto problem = play (512, playingAt (ppq, bpm), nullptr); ! problem.empty())
        return "first sane block: " + problem;

    for (int block = 0; block < 40; ++block)
    {
        const int n = 256 + random.nextInt (2048);
        const double start = ppq, qps = bpm / 60.0 / rate;
        std::vector<int> onsets;
        if (auto problem = play (n, playingAt (start, bpm), &onsets); ! problem.empty())
            return "sane block " + std::to_string (block) + ": " + problem;

        std::vector<int> due;
        for (double line = tick * std::ceil (start / tick - 1.0e-9); line < start + n * qps; line += tick)
            due.push_back ((int) std::floor ((line - start) / qps + 1.0e-6));
        if (onsets.size() != due.size())
            return "sane block " + std::to_string (block) + ": " + std::to_string (onsets.size()) + " ticks for "
                 + std::to_string (due.size()) + " lines";
        for (size_t i = 0; i < due.size(); ++i)
            if (std::abs (onsets[i] - due[i]) > 1)
                return "sane block " + std::to_string (block) + ": a line due at " + std::to_string (due[i]) + " sounded at "
                     + std::to_string (onsets[i]);
    }

    midi.addEvent (juce::MidiMessage::noteOff (1, 64), 0);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    play (512, playingAt (ppq, bpm), nullptr);
    play (512, playingAt (ppq, bpm), nullptr);
    if (! checker.hangingNotes().empty())
        return "notes left sounding after the keys came up";
    return {};
}
} // namespace

TEST (HostilePlayHead, EveryBlockReturnsBalancedAndTheWalkComesBackOnItsGrid)
{
    for (const auto& hostile : hostileReports)
        EXPECT_EQ (playThrough (hostile), "") << hostile.what;
}
