#pragma once

#include <juce_graphics/juce_graphics.h>

namespace velloran
{
/** Cuts a raster filmstrip into `numFrames` equal frames, stacked top to bottom or, when
    `isHorizontal`, side by side. A remainder of the division belongs to no frame. A strip
    too small to give every frame at least one pixel gives no frames at all. */
juce::Array<juce::Image> splitRasterFilmstrip (const juce::Image& strip, int numFrames, bool isHorizontal);
} // namespace velloran
