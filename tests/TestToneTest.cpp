#include "EngineHarness.h"
#include "processor/SineVoice.h"
#include "processor/TestToneSynthesiser.h"

#include <gtest/gtest.h>

using namespace velloran::test;

namespace
{
struct ToneReading
{
    double frequency;
    float peak;
};

/** Holds `note` for one second at 48 kHz and measures the second half of it. */
ToneReading measureTone (int note, int velocity)
{
    EngineHarness h (48000.0, 480);
    h.processor.keySnapEnd = 127;
    h.processor.keyStates[(size_t) (note % 12)] = true;

    h.process ({ noteOn (note, 0, 1, velocity) });
    for (int i = 0; i < 50; ++i)
        h.process ({});

    int upwardCrossings = 0;
    float peak = 0.0f, previous = 0.0f;

    for (int i = 0; i < 50; ++i)
    {
        h.process ({});
        for (int s = 0; s < h.audio.getNumSamples(); ++s)
        {
            const float value = h.audio.getSample (0, s);
            EXPECT_FLOAT_EQ (value, h.audio.getSample (1, s));
            upwardCrossings += previous < 0.0f && value >= 0.0f;
            peak = std::max (peak, std::abs (value));
            previous = value;
        }
    }

    return { upwardCrossings / 0.5, peak };
}
} // namespace

TEST (TestTone, SoundsTheWalkedNoteAsASine)
{
    struct Case { int note, velocity; double frequency; float peak; };
    const Case cases[] { { 69, 127, 440.0, 0.3f }, { 81, 127, 880.0, 0.3f }, { 69, 64, 440.0, 0.3f * 64 / 127 } };

    for (const auto& c : cases)
    {
        const auto reading = measureTone (c.note, c.velocity);
        EXPECT_NEAR (reading.frequency, c.frequency, 4.0) << c.note;
        EXPECT_NEAR (reading.peak, c.peak, 0.002f) << c.note;
    }
}

TEST (TestTone, ReleasesWithATailAndStaysSilentWhenOff)
{
    EngineHarness on (48000.0, 480), off (48000.0, 480);
    off.processor.synthEnabled = false;

    const std::vector<juce::MidiMessage> block { noteOn (64, 0), noteOn (67, 100) };
    EXPECT_EQ (on.run (block), off.run (block));
    EXPECT_GT (on.audio.getMagnitude (0, 480), 0.05f);
    EXPECT_EQ (off.audio.getMagnitude (0, 480), 0.0f);
    EXPECT_EQ (off.audio.getMagnitude (1, 480), 0.0f);

    on.run ({ noteOff (67, 0) });
    for (int i = 0; i < 10; ++i)   // 0.1 s release
        on.run ({});
    EXPECT_LT (on.audio.getMagnitude (0, 480), 1.0e-4f);
}

// With more than sixteen notes at once the test tone steals voices. Its own choice (made
// without allocating) must be the framework's: the same random playing, pedal included,
// leaves the same notes in the same voices at every step.
TEST (TestTone, VoiceStealingChoosesLikeTheFramework)
{
    juce::Synthesiser framework;
    velloran::TestToneSynthesiser ours;

    for (juce::Synthesiser* synth : { &framework, static_cast<juce::Synthesiser*> (&ours) })
    {
        synth->addSound (new velloran::SineSound());
        for (int i = 0; i < velloran::TestToneSynthesiser::maximumVoices; ++i)
            synth->addVoice (new velloran::SineVoice());
        synth->setCurrentPlaybackSampleRate (48000.0);
    }

    auto voicesOf = [] (juce::Synthesiser& synth) {
        std::vector<std::pair<int, bool>> state;
        for (int i = 0; i < synth.getNumVoices(); ++i)
            state.emplace_back (synth.getVoice (i)->getCurrentlyPlayingNote(), synth.getVoice (i)->isKeyDown());
        return state;
    };

    juce::Random random (2024);
    juce::AudioBuffer<float> audio (2, 64);
    int steals = 0;

    for (int step = 0; step < 20000; ++step)
    {
        const int note = 36 + random.nextInt (48);
        const int action = random.nextInt (10);
        const bool pedalDown = random.nextBool();
        int active = 0;
        for (int i = 0; i < ours.getNumVoices(); ++i)
            active += ours.getVoice (i)->isVoiceActive();

        for (juce::Synthesiser* synth : { &framework, static_cast<juce::Synthesiser*> (&ours) })
        {
            if (action < 6)
                synth->noteOn (1, note, 0.8f);
            else if (action < 9)
                synth->noteOff (1, note, 0.0f, true);
            else
                synth->handleSustainPedal (1, pedalDown);

            // Let released notes ring out now and then, so voices free themselves.
            if (step % 7 == 0)
            {
                audio.clear();
                synth->renderNextBlock (audio, juce::MidiBuffer(), 0, audio.getNumSamples());
            }
        }

        steals += active == ours.getNumVoices() && action < 6;
        ASSERT_EQ (voicesOf (ours), voicesOf (framework)) << "step " << step;
    }

    EXPECT_GT (steals, 1000) << "the playing should have stolen voices often";
}
