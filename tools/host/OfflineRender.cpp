#include "OfflineRender.h"

namespace velloran::host
{
OfflinePlayHead::OfflinePlayHead (double rate, double tempo, bool isPlaying)
    : sampleRate (rate), bpm (tempo), playing (isPlaying)
{
}

juce::Optional<juce::AudioPlayHead::PositionInfo> OfflinePlayHead::getPosition() const
{
    PositionInfo info;
    info.setIsPlaying (playing);
    info.setBpm (bpm);
    info.setTimeInSamples (blockStart);
    info.setTimeInSeconds ((double) blockStart / sampleRate);
    info.setPpqPosition ((double) blockStart / sampleRate * bpm / 60.0);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature {});
    return info;
}

RenderResult renderOffline (juce::AudioProcessor& plugin, const juce::MidiMessageSequence& input,
                            const RenderSettings& settings)
{
    const int blockSize = juce::jmax (1, settings.blockSize);
    int totalSamples = settings.totalSamples;

    if (totalSamples <= 0)
        totalSamples = (int) input.getEndTime() + (int) settings.sampleRate;

    OfflinePlayHead ownPlayHead (settings.sampleRate, settings.bpm, settings.transportPlaying);
    auto& playHead = settings.playHead != nullptr ? *settings.playHead : static_cast<BlockPlayHead&> (ownPlayHead);
    plugin.setPlayHead (&playHead);

    const int channels = juce::jmax (2, plugin.getTotalNumOutputChannels(), plugin.getTotalNumInputChannels());
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;

    RenderResult result;
    result.audio.setSize (2, totalSamples);
    result.audio.clear();

    int nextEvent = 0;

    for (int start = 0; start < totalSamples; start += blockSize)
    {
        const int length = juce::jmin (blockSize, totalSamples - start);
        block.setSize (channels, length, false, false, true);
        block.clear();
        midi.clear();

        for (; nextEvent < input.getNumEvents(); ++nextEvent)
        {
            const auto& message = input.getEventPointer (nextEvent)->message;
            const auto time = (int) message.getTimeStamp();

            if (time >= start + length)
                break;

            midi.addEvent (message, juce::jmax (0, time - start));
        }

        playHead.setBlockStart (start);
        plugin.processBlock (block, midi);

        if (settings.afterEachBlock)
            settings.afterEachBlock (midi, length);

        for (const auto metadata : midi)
            result.midi.addEvent (metadata.getMessage(), (double) start);   // adds to the message's own position

        for (int channel = 0; channel < 2; ++channel)
            result.audio.copyFrom (channel, start, block, juce::jmin (channel, block.getNumChannels() - 1), 0, length);
    }

    plugin.setPlayHead (nullptr);
    result.midi.updateMatchedPairs();
    return result;
}
} // namespace velloran::host
