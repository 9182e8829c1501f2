#include "SineVoice.h"

#include <cmath>

namespace velloran
{
bool SineVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<SineSound*> (sound) != nullptr;
}

void SineVoice::startNote (int midiNoteNumber, float noteVelocity, juce::SynthesiserSound*, int)
{
    velocity = noteVelocity;
    frequency = 440.0 * std::pow (2.0, (midiNoteNumber - 69) / 12.0);
    phase = 0.0;
    level = noteVelocity * 0.3f;

    envelope.setSampleRate (getSampleRate());
    envelope.setParameters ({ 0.01f, 0.5f, 1.0f, 0.1f });
    envelope.noteOn();
}

void SineVoice::stopNote (float, bool allowTailOff)
{
    if (allowTailOff)
    {
        envelope.noteOff();
    }
    else
    {
        envelope.reset();
        clearCurrentNote();
    }
}

void SineVoice::renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    if (! envelope.isActive())
        return;

    const double sampleRate = getSampleRate();
    const double phaseStep = sampleRate > 0.0 ? frequency / sampleRate : 0.0;

    for (int i = startSample; i < startSample + numSamples; ++i)
    {
        const float gain = envelope.getNextSample();

        if (! envelope.isActive())
        {
            clearCurrentNote();
            return;
        }

        const float value = std::sin (juce::MathConstants<float>::twoPi * (float) phase) * level * gain;

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.addSample (channel, i, value);

        phase += phaseStep;

        if (phase >= 1.0)
            phase -= 1.0;
    }
}
} // namespace velloran
