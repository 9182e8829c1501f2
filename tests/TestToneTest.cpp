#include "EngineHarness.h"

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
