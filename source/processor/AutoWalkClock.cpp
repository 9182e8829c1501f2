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

void SyncedPhase::relocateTo (double ppq, double jumpQuarters, double tickQuarters, double wobbleQuarters) noexcept
{
    // A line the reported position lies a wobble past (up to half a tick) may not have been
    // reached yet: it still comes, at the block's first sample. The 1e-6 is host rounding.
    const double leeway = std::clamp (wobbleQuarters, 0.0, tickQuarters / 2.0);
    const double firstLine = tickQuarters * std::ceil ((ppq - leeway) / tickQuarters - 1.0e-6);
    // A tick placed ahead of the host (its tempo fell inside a block) counts as played at
    // the jump at the latest: its distance from the old position is no measure of the new.
    const double lastTickAcrossTheJump = seeded ? std::min (lastTickPpq + jumpQuarters, ppq) : firstLine - tickQuarters;
    seedAt (std::max (firstLine - tickQuarters, lastTickAcrossTheJump));
}

int pitchWheelStepOffset (int pitchWheelValue, int enabledKeyCount) noexcept
{
    const int keys = std::max (enabledKeyCount, 1);
    // std::round rounds halves away from zero.
    return (int) std::round ((double) (pitchWheelValue - 8192) / 8192.0 * (double) keys);
}
} // namespace velloran
