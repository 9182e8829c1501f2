// The test tone's sound, measured on one voice's output: its pitch at every common rate,
// how pure the sine is, how steady a held note stays, and the attack and release, sample by
// sample against the voice as it first shipped (a sine of the running phase per sample).

#include "Fft.h"
#include "processor/SineVoice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int blockSize = 512;

double equalTemperament (int note)
{
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

/** One test-tone voice in the framework's synthesiser, played as the processor plays it. */
struct OneVoice
{
    explicit OneVoice (double rate)
    {
        synth.addSound (new velloran::SineSound());
        synth.addVoice (new velloran::SineVoice());
        synth.setCurrentPlaybackSampleRate (rate);
    }

    /** Renders `numSamples` in 512-sample blocks, each event at its absolute sample; every
        sample of the left channel goes to `consume`, after checking the right one is the same. */
    template <typename Consumer>
    void render (int64_t numSamples, const std::vector<std::pair<int64_t, juce::MidiMessage>>& events, Consumer&& consume)
    {
        for (int64_t start = 0; start < numSamples; start += blockSize)
        {
            const int length = (int) std::min<int64_t> (blockSize, numSamples - start);
            juce::MidiBuffer midi;

            for (const auto& [position, message] : events)
                if (position >= start && position < start + length)
                    midi.addEvent (message, (int) (position - start));

            audio.clear();
            synth.renderNextBlock (audio, midi, 0, length);

            for (int s = 0; s < length; ++s)
            {
                ASSERT_EQ (audio.getSample (0, s), audio.getSample (1, s));
                consume (start + s, audio.getSample (0, s));
            }
        }
    }

    std::vector<float> render (int64_t numSamples, const std::vector<std::pair<int64_t, juce::MidiMessage>>& events = {})
    {
        std::vector<float> out;
        out.reserve ((size_t) numSamples);
        render (numSamples, events, [&out] (int64_t, float value) { out.push_back (value); });
        return out;
    }

    juce::Synthesiser synth;
    juce::AudioBuffer<float> audio { 2, blockSize };
};

/** The voice as it first shipped: the sine of a phase in cycles that advances by f / rate
    each sample, under the framework's envelope. The faster voice must sound the same. */
struct ReferenceVoice
{
    ReferenceVoice (double rate, int note, float velocity)
        : step (equalTemperament (note) / rate), level (velocity * 0.3f)
    {
        envelope.setSampleRate (rate);
        envelope.setParameters ({ 0.01f, 0.5f, 1.0f, 0.1f });
        envelope.noteOn();
    }

    /** The next sample; false once the release has ended. */
    bool next (float& value)
    {
        const float gain = envelope.getNextSample();

        if (! envelope.isActive())
            return false;

        value = std::sin (juce::MathConstants<float>::twoPi * (float) phase) * level * gain;
        phase += step;

        if (phase >= 1.0)
            phase -= 1.0;

        return true;
    }

    double phase = 0.0, step;
    float level;
    juce::ADSR envelope;
};
} // namespace

// Measured from the upward zero crossings of two seconds of a held note (interpolated
// between samples), from the lowest to the highest note of a piano.
TEST (TestToneSound, EveryNoteIsWithinAHundredthOfACentOfEqualTemperament)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const int note : { 21, 33, 45, 57, 69, 70, 81, 93, 108 })
        {
            OneVoice voice (rate);
            voice.synth.noteOn (1, note, 0.8f);
            const auto out = voice.render ((int64_t) (rate * 2.0));

            double first = -1.0, last = -1.0;
            int crossings = 0;

            for (size_t i = (size_t) (rate * 0.05); i < out.size(); ++i)
            {
                if (out[i - 1] < 0.0f && out[i] >= 0.0f)
                {
                    last = (double) (i - 1) + out[i - 1] / (double) (out[i - 1] - out[i]);
                    first = first < 0.0 ? last : first;
                    ++crossings;
                }
            }

            const double measured = rate * (crossings - 1) / (last - first);
            const double cents = 1200.0 * std::log2 (measured / equalTemperament (note));
            EXPECT_LT (std::abs (cents), 0.01) << "note " << note << " at " << rate << " Hz: " << measured << " Hz";
        }
    }
}

// Everything in the spectrum but the tone itself (its main lobe under a 7-term
// Blackman-Harris window, whose side lobes lie 180 dB down) summed: harmonics, spurs and
// noise together.
TEST (TestToneSound, HarmonicsAndNoiseLieAHundredDecibelsBelowTheTone)
{
    struct Case { double rate; int note; };
    const Case cases[] { { 44100.0, 69 }, { 48000.0, 60 }, { 48000.0, 100 }, { 96000.0, 33 }, { 192000.0, 108 } };
    constexpr size_t length = 65536;
    constexpr int lobeBins = 10;

    for (const auto& c : cases)
    {
        OneVoice voice (c.rate);
        voice.synth.noteOn (1, c.note, 1.0f);
        const auto out = voice.render ((int64_t) (c.rate * 0.1) + (int64_t) length);
        const size_t skip = out.size() - length;   // past the attack

        static constexpr double terms[] { 0.27105140069342, -0.43329793923448, 0.21812299954311, -0.06592544638803,
                                          0.01081174209837, -0.00077658482522, 0.00001388721735 };
        std::vector<std::complex<double>> spectrum (length);

        for (size_t i = 0; i < length; ++i)
        {
            double window = 0.0;
            for (size_t t = 0; t < std::size (terms); ++t)
                window += terms[t] * std::cos (2.0 * juce::MathConstants<double>::pi * (double) (t * i) / (double) length);

            spectrum[i] = out[skip + i] * window;
        }

        velloran::test::fft (spectrum);

        size_t peak = 1;
        for (size_t k = 1; k < length / 2; ++k)
            if (std::norm (spectrum[k]) > std::norm (spectrum[peak]))
                peak = k;

        double tone = 0.0, rest = 0.0;
        for (size_t k = 0; k <= length / 2; ++k)
            (std::abs ((long) k - (long) peak) <= lobeBins ? tone : rest) += std::norm (spectrum[k]);

        const double expectedBin = equalTemperament (c.note) / c.rate * (double) length;
        EXPECT_NEAR ((double) peak, expectedBin, 1.0) << c.note << " at " << c.rate;
        EXPECT_LT (10.0 * std::log10 (rest / tone), -100.0) << "note " << c.note << " at " << c.rate << " Hz";
    }
}

// A4 at 48 kHz has exactly 440 cycles a second, so a second's RMS is its amplitude / sqrt 2
// wherever it is measured.
TEST (TestToneSound, AHeldNoteKeepsItsLevelForTenMinutes)
{
    constexpr double rate = 48000.0;
    constexpr int64_t second = 48000, total = 600 * second;
    OneVoice voice (rate);
    voice.synth.noteOn (1, 69, 0.8f);

    double firstSquares = 0.0, lastSquares = 0.0;
    voice.render (total, {}, [&] (int64_t i, float value) {
        if (i >= second && i < 2 * second)
            firstSquares += (double) value * value;
        else if (i >= total - second)
            lastSquares += (double) value * value;
    });

    EXPECT_NEAR (std::sqrt (firstSquares / second), 0.24 / std::sqrt (2.0), 1.0e-6);
    EXPECT_LT (std::abs (10.0 * std::log10 (lastSquares / firstSquares)), 0.01);
}

// Note on within a block, note off some time later (within the attack, on the sustain),
// through to silence: each sample within 1e-6 of full scale (-120 dB) of the reference,
// and the release ends on the same sample.
TEST (TestToneSound, AttackAndReleaseMatchTheReferenceSampleBySample)
{
    struct Case { double rate; int note; float velocity; double holdSeconds; };
    const Case cases[] { { 44100.0, 69, 1.0f, 0.3 }, { 48000.0, 60, 0.8f, 0.005 }, { 48000.0, 108, 0.5f, 1.0 },
                         { 96000.0, 33, 0.3f, 0.02 }, { 192000.0, 84, 1.0f, 0.25 } };

    for (const auto& c : cases)
    {
        constexpr int64_t onAt = 300;
        const int64_t offAt = onAt + (int64_t) (c.rate * c.holdSeconds);
        const auto noteOn = juce::MidiMessage::noteOn (1, c.note, c.velocity);
        ReferenceVoice reference (c.rate, c.note, noteOn.getFloatVelocity());   // as sent, in 7 bits
        bool referenceSounding = true;
        int64_t referenceEnd = -1, voiceEnd = -1;
        float worst = 0.0f;

        OneVoice voice (c.rate);
        voice.render (offAt + (int64_t) (c.rate * 0.2),
                      { { onAt, noteOn }, { offAt, juce::MidiMessage::noteOff (1, c.note) } },
                      [&] (int64_t i, float value) {
                          float expected = 0.0f;

                          if (i == offAt)
                              reference.envelope.noteOff();

                          if (i >= onAt && referenceSounding)
                              referenceSounding = reference.next (expected);

                          if (referenceSounding && i >= onAt)
                              referenceEnd = i;

                          if (value != 0.0f)
                              voiceEnd = i;

                          worst = std::max (worst, std::abs (value - expected));
                      });

        EXPECT_LT (worst, 1.0e-6f) << "note " << c.note << " at " << c.rate << " Hz";
        EXPECT_FALSE (referenceSounding);
        EXPECT_EQ (voiceEnd, referenceEnd) << "note " << c.note << " at " << c.rate << " Hz";
        EXPECT_FALSE (voice.synth.getVoice (0)->isVoiceActive());
    }
}
