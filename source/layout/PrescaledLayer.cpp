#include "layout/PrescaledLayer.h"

#include <utility>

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
        replaceImage();
        stale = false;
        ++renderCount;
    }

    if (image.isValid())
        velloran::drawFromPixelGrid (g, image, placement);
}

void PrescaledLayer::shareImagesThrough (LayerImageCache& cache, KeyFunction describeDrawing)
{
    sharedImages = &cache;
    describe = std::move (describeDrawing);
    stale = true;
}

void PrescaledLayer::replaceImage()
{
    auto key = sharedImages != nullptr && describe != nullptr ? describe() : std::nullopt;

    if (! key)
    {
        // An image the cache hands out is never drawn into; this one then gets its own.
        if (std::exchange (imageIsShared, false))
            image = {};

        velloran::renderOnPixelGrid (image, placement, paintOwnLayers);
        return;
    }

    key->add (placement.scale);
    key->add (placement.offset);
    key->add (placement.pixels);

    image = sharedImages->find (*key);
    imageIsShared = true;

    if (! image.isValid())
    {
        image = velloran::renderOnPixelGrid (placement, paintOwnLayers);
        sharedImages->add (std::move (*key), image);
    }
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
    imageIsShared = false;
}
