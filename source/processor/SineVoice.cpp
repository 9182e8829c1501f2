#include "SineVoice.h"

#include "JuceCompat.h"

#include <algorithm>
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
    phaseRe = 1.0;
    phaseIm = 0.0;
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

void SineVoice::updateStep()
{
    const double sampleRate = getSampleRate();

    if (compat::exactlyEqual (sampleRate, stepRate) && compat::exactlyEqual (frequency, stepFrequency))
        return;

    stepRate = sampleRate;
    stepFrequency = frequency;
    const double angle = sampleRate > 0.0 ? juce::MathConstants<double>::twoPi * frequency / sampleRate : 0.0;
    stepRe = std::cos (angle);
    stepIm = std::sin (angle);
}

int SineVoice::renderChunk (float* out, int numSamples) noexcept
{
    double re = phaseRe, im = phaseIm;
    const double cr = stepRe, ci = stepIm;
    int i = 0;

    for (; i < numSamples; ++i)
    {
        const float gain = envelope.getNextSample();

        if (! envelope.isActive())
            break;

        out[i] = (float) im * level * gain;

        const double nextRe = re * cr - im * ci;
        im = re * ci + im * cr;
        re = nextRe;
    }

    phaseRe = re;
    phaseIm = im;
    return i;
}

void SineVoice::renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    if (! envelope.isActive())
        return;

    updateStep();

    // Rendered a chunk at a time into the stack, then added to every channel.
    constexpr int chunkLength = 128;
    float chunk[chunkLength];
    const int numChannels = buffer.getNumChannels();

    for (int done = 0; done < numSamples;)
    {
        const int wanted = std::min (chunkLength, numSamples - done);
        const int rendered = renderChunk (chunk, wanted);

        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::add (buffer.getWritePointer (channel, startSample + done), chunk, rendered);

        done += rendered;

        if (rendered < wanted)
        {
            clearCurrentNote();
            return;
        }
    }

    // Back onto the unit circle, so a note held for hours keeps its level.
    const double radius = std::sqrt (phaseRe * phaseRe + phaseIm * phaseIm);
    phaseRe /= radius;
    phaseIm /= radius;
}
} // namespace velloran
