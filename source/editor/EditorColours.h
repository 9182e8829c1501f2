#pragma once

#include <juce_graphics/juce_graphics.h>

namespace velloran
{
/** The design's light accent: the version label, the test-tone glow and the walk flashes. */
inline const juce::Colour paleLime { 0xfff1ffcc };
} // namespace velloran
