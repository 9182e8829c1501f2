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

void SyncedPhase::relocateTo (double ppq, double tickQuarters) noexcept
{
    // A position a hair past a grid line (host rounding) still counts as on it.
    const double nextLine = tickQuarters * std::ceil (ppq / tickQuarters - 1.0e-6);
    seedAt (nextLine - tickQuarters);
}

bool isRelocation (double expectedStartPpq, double blockStartPpq) noexcept
{
    return std::abs (blockStartPpq - expectedStartPpq) > relocationToleranceQuarters;
}

TickList syncedTicks (SyncedPhase& phase, const SyncedBlock& block, int fromSample, int toSample,
                      double tickQuarters, int maxTicks) noexcept
{
    TickList ticks;
    const int n = block.numSamples;
    fromSample = std::clamp (fromSample, 0, n);
    toSample = std::clamp (toSample, fromSample, n);
    maxTicks = std::min (maxTicks, maxTicksPerBlock);

    if (n <= 0 || toSample <= fromSample || tickQuarters <= 0.0 || ! (block.endPpq > block.startPpq))
        return ticks;

    if (! phase.seeded)
        phase.seedAt (block.ppqAt (fromSample));

    const double spanEnd = block.ppqAt (toSample);
    const double blockSpan = block.endPpq - block.startPpq;

    // The first grid line at least half a tick after the last tick: a tick that came a
    // little early (tempo moved within the block) is not played twice.
    for (double line = tickQuarters * std::ceil ((phase.lastTickPpq + tickQuarters / 2.0) / tickQuarters);
         line < spanEnd && ticks.count < maxTicks;
         line += tickQuarters)
    {
        const auto position = (int) ((double) n * (line - block.startPpq) / blockSpan);
        ticks.add (std::clamp (position, fromSample, toSample - 1));
        phase.lastTickPpq = line;
    }

    return ticks;
}

TickList freeRunningTicks (double& samplesSinceStep, double periodSamples, int numSamples, int maxTicks) noexcept
{
    TickList ticks;
    maxTicks = std::min (maxTicks, maxTicksPerBlock);

    if (periodSamples <= 0.0 || numSamples <= 0)
        return ticks;

    double next = periodSamples - samplesSinceStep;

    while (next < (double) numSamples && ticks.count < maxTicks)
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
