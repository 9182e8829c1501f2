#include "layout/PixelGrid.h"

#include <cmath>

namespace velloran
{
namespace
{
juce::Point<int> positionInScaledSpace (const juce::Component& component)
{
    juce::Point<int> position;

    for (auto* c = &component; c->getParentComponent() != nullptr && ! c->isTransformed(); c = c->getParentComponent())
        position += c->getPosition();

    return position;
}

/** `pixels` (counted from `origin`, a whole device pixel), grown by one at the start where
    needed so that it starts on an even device pixel. The framework rounds a glyph's
    vertical position to the nearest pixel with ties going to the even one, so a text at an
    exact half pixel lands on a different pixel in an image an odd number of pixels away
    from the device; an even distance keeps every tie going the same way. */
juce::Rectangle<int> startOnEvenPixels (juce::Point<int> origin, juce::Rectangle<int> pixels)
{
    if (((origin.x + pixels.getX()) & 1) != 0)
        pixels.setLeft (pixels.getX() - 1);

    if (((origin.y + pixels.getY()) & 1) != 0)
        pixels.setTop (pixels.getY() - 1);

    return pixels;
}
} // namespace

PixelGridPlacement placeOnPixelGrid (const juce::Component& component, float scale, juce::Rectangle<int> area)
{
    const auto origin = positionInScaledSpace (component).toFloat() * scale;

    const juce::Point<float> whole { std::floor (origin.x), std::floor (origin.y) };

    PixelGridPlacement placement;
    placement.scale = scale;
    placement.offset = origin - whole;
    placement.pixels = startOnEvenPixels (whole.toInt(), (area.toFloat() * scale + placement.offset).getSmallestIntegerContainer());
    return placement;
}

juce::Image renderOnPixelGrid (const PixelGridPlacement& placement, const std::function<void (juce::Graphics&)>& paint)
{
    if (placement.pixels.isEmpty())
        return {};

    juce::Image image (juce::Image::ARGB, placement.pixels.getWidth(), placement.pixels.getHeight(), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (placement.scale)
                        .translated (placement.offset - placement.pixels.getPosition().toFloat()));
    paint (g);
    return image;
}

void drawFromPixelGrid (juce::Graphics& g, const juce::Image& image, const PixelGridPlacement& placement)
{
    // Image pixel (0, 0) goes to the pixel holding the component's origin, moved by the
    // image's own start. The low resampling quality makes the framework round a
    // translation that float arithmetic left a hair away from a whole pixel instead of
    // interpolating: a plain copy either way.
    juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (image, juce::AffineTransform::translation (placement.pixels.getPosition().toFloat() - placement.offset)
                                       .scaled (1.0f / placement.scale));
}
} // namespace velloran
