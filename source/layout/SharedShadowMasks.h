#pragma once

#include "layout/ShadowMasks.h"

namespace velloran
{
/** makeDropShadowMask, remembered for the whole process by the content's pixels and the
    shadow's settings. Every window of every instance draws the same artwork at the same
    layout size, so a window opened after the first gets its shadows without blurring
    anything again. The masks are never written to once made; callers share them.
    Message thread only. */
DropShadowMask sharedDropShadowMask (const juce::Image& content, int radius, int spread, juce::Point<int> offset);
} // namespace velloran
