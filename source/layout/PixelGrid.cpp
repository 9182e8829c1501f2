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
} // namespace

PixelGridPlacement placeOnPixelGrid (const juce::Component& component, float scale, juce::Rectangle<int> area)
{
    const auto origin = positionInScaledSpace (component).toFloat() * scale;

    PixelGridPlacement placement;
    placement.scale = scale;
    placement.offset = { origin.x - std::floor (origin.x), origin.y - std::floor (origin.y) };
    placement.pixels = (area.toFloat() * scale + placement.offset).getSmallestIntegerContainer();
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
