#include "layout/PrescaledLayer.h"

PrescaledLayer::PrescaledLayer (juce::Component& c, Painter painter, AreaFunction area)
    : owner (c), paintOwnLayers (std::move (painter)), paintedArea (std::move (area))
{
}

void PrescaledLayer::draw (juce::Graphics& g)
{
    const auto wanted = velloran::placeOnPixelGrid (owner, g, paintedArea());

    if (stale || wanted != placement || ! image.isValid())
    {
        placement = wanted;
        velloran::renderOnPixelGrid (image, placement, paintOwnLayers);
        stale = false;
        ++renderCount;
    }

    if (image.isValid())
        velloran::drawFromPixelGrid (g, image, placement);
}

void PrescaledLayer::paint (juce::Graphics& g)
{
    // The component paints as it would without a cached image: its own layers come from
    // `draw`, its children are painted over them as usual.
    owner.paintEntireComponent (g, false);
}

bool PrescaledLayer::invalidateAll()
{
    stale = true;
    return true;
}

bool PrescaledLayer::invalidate (const juce::Rectangle<int>&)
{
    // A child's repaint: the screen needs it, the component's own layers do not.
    return true;
}

void PrescaledLayer::releaseResources()
{
    image = {};
}
