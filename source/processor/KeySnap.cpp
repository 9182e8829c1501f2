#include "KeySnap.h"

#include <algorithm>
#include <cstdlib>

namespace velloran
{
int countEnabledKeys (const KeySet& keys) noexcept
{
    return (int) std::count (keys.begin(), keys.end(), true);
}

int snapToNearestKey (const KeySet& keys, int note) noexcept
{
    note = std::clamp (note, 0, 127);

    if (isEnabledKey (keys, note))
        return note;

    for (int i = 1; i <= 12; ++i)
    {
        if (note + i <= 127 && isEnabledKey (keys, note + i))
            return note + i;

        if (note - i >= 0 && isEnabledKey (keys, note - i))
            return note - i;
    }

    return note;
}

int snapToKeyClass (const KeySet& keys, int note) noexcept
{
    if (isEnabledKey (keys, note))
        return note;

    for (int i = 1; i <= 12; ++i)
    {
        if (isEnabledKey (keys, note + i))
            return note + i;

        if (isEnabledKey (keys, note - i))
            return note - i;
    }

    return note;
}

int stepByKeys (const KeySet& keys, int position, int steps) noexcept
{
    if (steps == 0)
        return position;

    const int direction = steps > 0 ? 1 : -1;
    int remaining = std::abs (steps);

    while (remaining > 0)
    {
        position += direction;

        if (position < -24 || position > 151)
            break;

        if (isEnabledKey (keys, position))
            --remaining;
    }

    return position;
}

int keyDistance (const KeySet& keys, int snappedAnchor, int played) noexcept
{
    if (played == snappedAnchor)
        return 0;

    const int direction = played > snappedAnchor ? 1 : -1;
    int count = 0;

    for (int note = snappedAnchor + direction;; note += direction)
    {
        if (isEnabledKey (keys, note))
            ++count;

        if (note == played)
            break;
    }

    return std::max (count, 1) * direction;
}
} // namespace velloran
