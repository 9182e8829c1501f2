#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The built-in test tone: a plain sine per voice with a short attack and release, so the
// walked notes can be heard without a second instrument.
namespace velloran
{
/** Applies to every note on every channel. */
struct SineSound final : public juce::SynthesiserSound
{
    bool appliesToNote (int) override    { return true; }
    bool appliesToChannel (int) override { return true; }
};

class SineVoice final : public juce::SynthesiserVoice
{
public:
    ~SineVoice() override = default;

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void aftertouchChanged (int) override {}
    void channelPressureChanged (int) override {}
    void renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) override;

    /** The velocity the sounding note was started with. */
    float getVelocity() const noexcept { return velocity; }
    using juce::SynthesiserVoice::renderNextBlock;

private:
    /** Turns the phasor by one sample at the current rate, worked out again only when the
        rate or the note changed. */
    void updateStep();

    /** Renders up to one chunk into `out`; returns how many samples the note lasted. */
    int renderChunk (float* out, int numSamples) noexcept;

    double frequency = 440.0;

    // The phase as a point on the unit circle (cos, sin), turned by a fixed rotation each
    // sample: a complex multiply in double precision costs far less than a sine, and its
    // angle is exact to the last bit, so the pitch is the sine's. Rounding would make the
    // radius wander by a few parts in 10^16 a sample; each block pulls it back to 1.
    double phaseRe = 1.0, phaseIm = 0.0;
    double stepRe = 1.0, stepIm = 0.0;
    double stepRate = 0.0;     // the sample rate the step was worked out for
    double stepFrequency = 0.0;

    float level = 0.0f;
    float velocity = 0.0f;
    juce::ADSR envelope;
};
} // namespace velloran
