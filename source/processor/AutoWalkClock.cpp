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

double TickGrid::lineAtOrAfter (double position) const noexcept
{
    return origin + tickQuarters * std::ceil ((position - origin) / tickQuarters - tolerance / tickQuarters);
}

double TickGrid::lineAfter (double position) const noexcept
{
    return origin + tickQuarters * (std::floor ((position - origin) / tickQuarters + tolerance / tickQuarters) + 1.0);
}

void TickPhase::relocate (const TickGrid& grid, double position, double jumpQuarters, double leeway, double aSample) noexcept
{
    // A host that splits its block at a loop's end ends it within a sample of the end: a
    // line sounded on that last sample counts as the loop start's if it falls on it. Ticks
    // placed ahead of a host that slowed down count as sounded up to the new position at
    // most: the first line at or after it always sounds.
    const double earliest = grid.lineBeforeResuming (position, leeway);
    const double carried = lastLine + jumpQuarters;
    standFor (! known              ? earliest
              : carried > position + TickGrid::tolerance ? grid.lineBefore (position)
                                   : std::max (carried + std::clamp (aSample, 0.0, grid.tickQuarters / 2.0), earliest));
}

int pitchWheelStepOffset (int pitchWheelValue, int enabledKeyCount) noexcept
{
    const int keys = std::max (enabledKeyCount, 1);
    // std::round rounds halves away from zero.
    return (int) std::round ((double) (pitchWheelValue - 8192) / 8192.0 * (double) keys);
}
} // namespace velloran
