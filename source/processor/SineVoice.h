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
    double frequency = 440.0;
    double phase = 0.0;   // in cycles, 0 … 1
    float level = 0.0f;
    float velocity = 0.0f;
    juce::ADSR envelope;
};
} // namespace velloran
