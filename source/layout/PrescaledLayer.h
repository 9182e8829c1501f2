#pragma once

#include "layout/LayerImageCache.h"
#include "layout/PixelGrid.h"

#include <functional>
#include <optional>

/** A component's own drawing (not its children's) kept as an image at the pixel scale it
    is shown at and on the destination's pixel grid (layout/PixelGrid.h), so that drawing
    it again while it has not changed is a plain copy of pixels instead of resampling
    pictures and shadows, filling paths and laying out text at a scaled window's size.

    It is installed as the component's cached image, which is how the framework reports
    repaints: a repaint of the whole component (any change of its own, shown, resized)
    makes the image stale. A repaint of a part comes from a child (moved, shown, changed)
    and leaves the component's own drawing as it is, so a component using this layer
    repaints itself whole whenever its own drawing changes. A new scale, sub-pixel offset
    or painted area makes a new image. The component paints as usual: its `paint` calls
    `draw`, and its children are painted over that. */
class PrescaledLayer final : public juce::CachedComponentImage
{
public:
    using Painter = std::function<void (juce::Graphics&)>;
    using AreaFunction = std::function<juce::Rectangle<int>()>;

    /** `paintOwnLayers` draws the component's own layers in its coordinates; `paintedArea`
        is where they can reach, in the same coordinates (beyond the bounds for a drop
        shadow). */
    PrescaledLayer (juce::Component& owner, Painter paintOwnLayers, AreaFunction paintedArea);

    using KeyFunction = std::function<std::optional<LayerKey>()>;

    /** Draws the component's own layers into `g` (set up for the component, as in its
        `paint`) from the image, drawing the image anew first when it is stale. */
    void draw (juce::Graphics& g);

    /** Looks a stale image up in `cache` before drawing it, and keeps what it draws there,
        so that another window (or this one, back at a size it had) showing the same thing
        at the same place on the pixel grid copies it instead. `describe` gives the key of
        everything `paintOwnLayers` reads, or nothing when the drawing cannot be described
        (it is then drawn here as usual). The cache must outlive the layer. */
    void shareImagesThrough (LayerImageCache& cache, KeyFunction describe);

    /** How many times the image was replaced: drawn anew or found in the shared cache (tests). */
    int getRenderCount() const noexcept { return renderCount; }

    // juce::CachedComponentImage
    void paint (juce::Graphics&) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

private:
    void replaceImage();

    juce::Component& owner;
    Painter paintOwnLayers;
    AreaFunction paintedArea;

    LayerImageCache* sharedImages = nullptr;
    KeyFunction describe;

    juce::Image image;
    bool imageIsShared = false;   // from or in the shared cache: never drawn into here
    velloran::PixelGridPlacement placement;
    bool stale = true;
    int renderCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrescaledLayer)
};
