#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "JuceCompat.h"

#include <functional>

// Drawing a component once into an image and copying that image afterwards gives the same
// pixels as drawing it directly only when the image lies on the destination's pixel grid:
// drawn in the component's own sub-pixel offset, copied to whole pixels. A layout scaled
// to the window puts most components between pixels (x 265 at 1.5 times is 397.5).
namespace velloran
{
/** Where a component's drawing lies on the pixel grid: the pixel scale, the component's
    sub-pixel offset, and the pixels an area of it covers, counted from the pixel that
    holds the component's origin. */
struct PixelGridPlacement
{
    float scale = 0.0f;
    juce::Point<float> offset;
    juce::Rectangle<int> pixels;

    bool operator== (const PixelGridPlacement& other) const noexcept
    {
        return compat::exactlyEqual (scale, other.scale) && offset == other.offset && pixels == other.pixels;
    }

    bool operator!= (const PixelGridPlacement& other) const noexcept { return ! operator== (other); }
};

/** The placement of `area` (component coordinates) of `component` when painted at
    `scale` pixels per unit. The offset comes from the component's position under its
    nearest transformed parent (or its top-level component), whose origin is taken to
    fall on a pixel, as the layout root of the window does. */
PixelGridPlacement placeOnPixelGrid (const juce::Component& component, float scale, juce::Rectangle<int> area);

/** A transparent image of `placement.pixels` with `paint` (given the component's
    coordinates) drawn into it; invalid when the placement covers no pixel. */
juce::Image renderOnPixelGrid (const PixelGridPlacement& placement, const std::function<void (juce::Graphics&)>& paint);

/** Copies an image made by `renderOnPixelGrid` into `g` (set up in the component's
    coordinates) pixel for pixel, at full opacity. */
void drawFromPixelGrid (juce::Graphics& g, const juce::Image& image, const PixelGridPlacement& placement);
} // namespace velloran
