#include "TimePositionHold.h"

namespace velloran
{
TimePositionHold::PositionInfo TimePositionHold::next (const PositionInfo& fromHost, int numSamples,
                                                       double sampleRate) noexcept
{
    if (fromHost.hasValue())
    {
        last = fromHost;
        samplesSinceLast = numSamples;
        return fromHost;
    }

    if (! last.hasValue() || sampleRate <= 0.0)
        return fromHost;

    auto position = *last;
    const auto elapsed = samplesSinceLast;
    samplesSinceLast += numSamples;

    if (! position.getIsPlaying())
        return position;

    if (const auto samples = position.getTimeInSamples())
        position.setTimeInSamples (*samples + elapsed);

    if (const auto seconds = position.getTimeInSeconds())
        position.setTimeInSeconds (*seconds + (double) elapsed / sampleRate);

    if (const auto ppq = position.getPpqPosition())
        if (const auto bpm = position.getBpm())
            position.setPpqPosition (*ppq + (double) elapsed / sampleRate * *bpm / 60.0);

    // The bar the host sent may have passed; no bar is better than a wrong one.
    position.setBarCount ({});
    position.setPpqPositionOfLastBarStart ({});
    return position;
}

void TimePositionHold::reset() noexcept
{
    last = {};
    samplesSinceLast = 0;
}
} // namespace velloran
