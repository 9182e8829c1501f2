#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "JuceCompat.h"

#include <functional>

// Drawing a component once into an image and copying that image afterwards gives the same
// pixels as drawing it directly only when the image covers exactly the device pixels the
// component is drawn to: drawn at the device's own scale across and down, in the
// component's own sub-pixel offset, and copied 1:1 to whole pixels. A layout scaled to the
// window puts most components between pixels (x 265 at 1.5 times is 397.5), and a window
// whose pixel size the framework rounded is scaled slightly differently across and down
// (800 × 414 at 125 % becomes 1000 × 518 pixels: 1.25 across, 1.2512 down).
namespace velloran
{
/** How a component's coordinates fall on the device: pixels per unit across and down, and
    where its origin lies within a device pixel. */
struct DeviceMapping
{
    juce::Point<float> scale;
    juce::Point<float> phase;
    juce::Point<int> whole;   // the device pixel that holds the origin
};

/** The mapping of `component` while it is painted through a context whose overall scale is
    `contextScale` (the context's physical pixel scale factor). When the component's window
    is on the screen and the context is its window's own, the mapping is the framework's:
    every parent's position and transform, the window's own transform, the stretch that fits
    its rounded size to its window and the platform's scale. Otherwise (a snapshot into an
    image, say) the context's uniform scale is applied to the top-level coordinates, whose
    origin is taken to fall on a pixel. */
DeviceMapping deviceMappingOf (const juce::Component& component, float contextScale);

/** Where a component's drawing lies on the pixel grid: the pixel scale across and down, the
    component's sub-pixel offset, and the pixels an area of it covers, counted from the
    pixel that holds the component's origin. */
struct PixelGridPlacement
{
    juce::Point<float> scale;
    juce::Point<float> offset;
    juce::Rectangle<int> pixels;

    bool operator== (const PixelGridPlacement& other) const noexcept
    {
        return compat::exactlyEqual (scale.x, other.scale.x) && compat::exactlyEqual (scale.y, other.scale.y)
            && offset == other.offset && pixels == other.pixels;
    }

    bool operator!= (const PixelGridPlacement& other) const noexcept { return ! operator== (other); }
};

/** The placement of `area` (component coordinates) of `component` painted through `g`. */
PixelGridPlacement placeOnPixelGrid (const juce::Component& component, juce::Graphics& g, juce::Rectangle<int> area);

/** The placement of `area` under a known mapping. The pixels start on an even device pixel,
    a column or row early where needed (see PixelGrid.cpp). */
PixelGridPlacement placeOnPixelGrid (const DeviceMapping& mapping, juce::Rectangle<int> area);

/** A transparent image of `placement.pixels` with `paint` (given the component's
    coordinates) drawn into it; invalid when the placement covers no pixel. */
juce::Image renderOnPixelGrid (const PixelGridPlacement& placement, const std::function<void (juce::Graphics&)>& paint);

/** The same into `image`, whose pixels are reused when it already has the placement's size. */
void renderOnPixelGrid (juce::Image& image, const PixelGridPlacement& placement, const std::function<void (juce::Graphics&)>& paint);

/** Copies an image made by `renderOnPixelGrid` into `g` (set up in the component's
    coordinates) pixel for pixel, at full opacity. */
void drawFromPixelGrid (juce::Graphics& g, const juce::Image& image, const PixelGridPlacement& placement);
} // namespace velloran
