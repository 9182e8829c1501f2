#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace velloran::host
{
/** A play head the render moves to the first sample of each block before playing it. */
class BlockPlayHead : public juce::AudioPlayHead
{
public:
    virtual void setBlockStart (juce::int64 sampleOffset) noexcept = 0;
};

/** A transport that plays from the start at a fixed tempo, advanced block by block. */
class OfflinePlayHead final : public BlockPlayHead
{
public:
    OfflinePlayHead (double sampleRate, double bpm, bool playing);

    void setBlockStart (juce::int64 sampleOffset) noexcept override { blockStart = sampleOffset; }
    juce::Optional<PositionInfo> getPosition() const override;

private:
    double sampleRate, bpm;
    bool playing;
    juce::int64 blockStart = 0;
};

struct RenderSettings
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    double bpm = 120.0;
    bool transportPlaying = true;
    int totalSamples = 0;   // 0: up to the last input event plus one second
    BlockPlayHead* playHead = nullptr;   // none: an OfflinePlayHead at bpm, playing or not
    std::function<void (const juce::MidiBuffer& output, int numSamples)> afterEachBlock;
};

struct RenderResult
{
    juce::MidiMessageSequence midi;   // timestamps in samples
    juce::AudioBuffer<float> audio;   // stereo
};

/** Plays `input` (timestamps in samples) through the plug-in in blocks of the given size,
    with a play head, and collects everything it sends and sounds. */
RenderResult renderOffline (juce::AudioProcessor& plugin, const juce::MidiMessageSequence& input,
                            const RenderSettings& settings);
} // namespace velloran::host
