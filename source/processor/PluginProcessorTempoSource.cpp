// Where the auto walk's tempo and grid come from. A host that plays gives them; without
// one (the app, or a host that stands still or reports nothing), a MIDI clock arriving on
// the input does, as a host transport would: Start and Continue play, Stop stops. With
// neither, the walk runs free at the host's last tempo or the app's own.

#include "PluginProcessor.h"

PluginProcessor::PositionInfo PluginProcessor::positionForBlock (int numSamples)
{
    auto host = readPlayHead (numSamples);

    if (host.hasValue() && host->getIsPlaying() && host->getPpqPosition().hasValue())
        return host;

    // Only pulses before this block count: the block's own come after its first sample.
    const auto clock = midiClock.readAt (midiClockSample);

    if (clock.present)
    {
        juce::AudioPlayHead::PositionInfo fromClock;
        fromClock.setIsPlaying (clock.running);

        if (clock.running)
            fromClock.setPpqPosition (clock.ppq);

        if (clock.bpm > 0.0)
            fromClock.setBpm (clock.bpm);
        else if (host.hasValue() && host->getBpm().hasValue())
            fromClock.setBpm (host->getBpm());
        else if (const double own = tempoWithoutHost; own > 0.0)
            fromClock.setBpm (own);

        return fromClock;
    }

    if (const double own = tempoWithoutHost; own > 0.0 && ! (host.hasValue() && host->getBpm().hasValue()))
    {
        auto withTempo = host.hasValue() ? *host : juce::AudioPlayHead::PositionInfo {};
        withTempo.setBpm (own);
        return withTempo;
    }

    return host;
}

void PluginProcessor::followMidiClockMessage (const juce::uint8* data, int size, int position)
{
    // Taken in the block's own pass over its events: the block's position was read before,
    // so its messages count from the next block on.
    midiClock.handle (data, size, midiClockSample + std::max (0, position));
}

void PluginProcessor::finishMidiClockBlock (int numSamples)
{
    midiClockSample += numSamples;

    const auto clock = midiClock.readAt (midiClockSample);
    using Kind = MidiClockState::Kind;
    // Only shown: no ordering with anything else is needed.
    shownClockKind.store ((int) (! clock.present ? Kind::none : clock.running ? Kind::running : Kind::stopped), std::memory_order_relaxed);
    shownClockBpm.store (clock.bpm, std::memory_order_relaxed);
}

PluginProcessor::MidiClockState PluginProcessor::getMidiClockState() const noexcept
{
    return { (MidiClockState::Kind) shownClockKind.load (std::memory_order_relaxed), shownClockBpm.load (std::memory_order_relaxed) };
}
