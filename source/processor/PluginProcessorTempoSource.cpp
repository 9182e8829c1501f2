// Where the auto walk's tempo and grid come from. A host that plays gives them; without
// one (the app, or a host that stands still or reports nothing), a MIDI clock arriving on
// the input does, as a host transport would: Start and Continue play, Stop stops. With
// neither, the walk runs free at the host's last tempo or the app's own.

#include "PluginProcessor.h"

namespace
{
// Tempos beyond these are a host's nonsense, not music: 10,000 bpm is 0.25 ms a 32nd triplet.
constexpr double slowestHostBpm = 1.0e-3, fastestHostBpm = 1.0e4;
}

PluginProcessor::PositionInfo PluginProcessor::withoutNonsense (PositionInfo position) noexcept
{
    // A position or tempo that is not a number (or infinite, or a tempo no host can play)
    // counts as not reported, and loop points that make no loop as no loop: the walk then
    // runs on its own time until the host reports sane values again.
    if (! position.hasValue())
        return position;

    if (const auto ppq = position->getPpqPosition(); ppq.hasValue() && ! std::isfinite (*ppq))
        position->setPpqPosition ({});

    if (const auto bpm = position->getBpm(); bpm.hasValue() && ! (*bpm >= slowestHostBpm && *bpm <= fastestHostBpm))
        position->setBpm ({});

    if (const auto loop = position->getLoopPoints();
        loop.hasValue() && ! (std::isfinite (loop->ppqStart) && std::isfinite (loop->ppqEnd) && loop->ppqEnd > loop->ppqStart))
    {
        position->setLoopPoints ({});
        position->setIsLooping (false);
    }

    return position;
}

PluginProcessor::PositionInfo PluginProcessor::positionForBlock (int numSamples)
{
    auto host = readPlayHead (numSamples);
    positionFromMidiClock = false;
    hostTransportLeads = host.hasValue() && host->getIsPlaying() && host->getPpqPosition().hasValue();

    if (hostTransportLeads)
        return host;

    // Only pulses before this block count: the block's own come after its first sample.
    const auto clock = midiClock.readAt (midiClockSample);

    if (clock.present)
    {
        positionFromMidiClock = true;
        midiClockCeiling = midiClock.nextPulsePosition();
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

void PluginProcessor::followMidiClockMessage (const juce::uint8* data, int size, int position, bool walkFollows)
{
    // Taken in the block's own pass over its events: the block's position was read before,
    // so its messages count from the next block on.
    midiClock.handle (data, size, midiClockSample + std::max (0, position));

    if (size < 1 || ! walkFollows || hostTransportLeads)
        return;

    // A pulse lets the walk's timeline on to the next one.
    if (positionFromMidiClock)
        midiClockCeiling = midiClock.nextPulsePosition();

    // Start and Continue start the transport where they come, as a host's play does: what
    // was held before ends there, and keys struck after them (on the first pulse, say) walk
    // on. The clock's reading turns to playing from a later block; that is the same start.
    if (data[0] == 0xfa || data[0] == 0xfb)
    {
        if (position < clockBlockLength)
            resetWalk (std::max (0, position));

        midiClockStartTaken = true;
    }
    else if (data[0] == 0xfc)
    {
        midiClockStartTaken = false;
    }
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
