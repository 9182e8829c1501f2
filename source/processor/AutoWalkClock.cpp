#include "AutoWalkClock.h"

#include <algorithm>
#include <cmath>

namespace velloran
{
double tickLengthInQuarters (int speed, int unit) noexcept
{
    static constexpr double quartersPerSpeed[] { 4.0, 2.0, 1.0, 0.5, 0.25, 0.125 };
    const double straight = quartersPerSpeed[std::clamp (speed, 0, 5)];

    switch (unit)
    {
        case 1:  return straight * 1.5;
        case 2:  return straight * 2.0 / 3.0;
        default: return straight;
    }
}

TickList syncedTicks (double& lastStepPpq, double blockStartPpq, double blockEndPpq,
                      double tickQuarters, int numSamples) noexcept
{
    TickList ticks;

    if (numSamples <= 0 || tickQuarters <= 0.0 || ! (blockEndPpq > blockStartPpq))
        return ticks;

    if (lastStepPpq < 0.0)
        lastStepPpq = blockStartPpq;

    const double span = blockEndPpq - blockStartPpq;

    for (double line = tickQuarters * std::ceil ((lastStepPpq + tickQuarters / 2.0) / tickQuarters);
         line < blockEndPpq && ! ticks.isFull();
         line += tickQuarters)
    {
        const auto position = (int) ((double) numSamples * (line - blockStartPpq) / span);
        ticks.add (std::clamp (position, 0, numSamples - 1));
        lastStepPpq = line;
    }

    return ticks;
}

TickList freeRunningTicks (double& samplesSinceStep, double periodSamples, int numSamples) noexcept
{
    TickList ticks;

    if (periodSamples <= 0.0 || numSamples <= 0)
        return ticks;

    double next = periodSamples - samplesSinceStep;

    while (next < (double) numSamples && ! ticks.isFull())
    {
        ticks.add (std::min ((int) std::max (next, 0.0), numSamples - 1));
        next += periodSamples;
    }

    samplesSinceStep = (double) numSamples - (next - periodSamples);
    return ticks;
}

int pitchWheelStepOffset (int pitchWheelValue, int enabledKeyCount) noexcept
{
    const int keys = std::max (enabledKeyCount, 1);
    // std::round rounds halves away from zero.
    return (int) std::round ((double) (pitchWheelValue - 8192) / 8192.0 * (double) keys);
}
} // namespace velloran
