#pragma once

#include "layout/ElementProperties.h"
#include "layout/LayerImageCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velloran
{
/** The frame a filmstrip of `numFrames` frames shows in a state, or nothing for frame
    counts without a state convention:
    2 off/on; 3 normal/pressed/hovered; 4 off/on/off hovered/on hovered;
    6 off/on/off pressed/on pressed/off hovered/on hovered. */
std::optional<int> frameForState (int numFrames, bool hovered, bool pressed, bool toggled);
} // namespace velloran

/** One element of the layout, drawn from its layout entry: backdrop blur, fill, radial
    gradient, drop shadow, the current frame of its picture, inner shadow, overlay tint,
    outline and text. From its frame count alone it behaves as a control: hover, press and
    on/off frames, toggling on click, and a vertical drag for wheel strips of 128 frames
    or more. Its owner drives it through `toggled`, `updateFrame` and the callbacks.

    Its own layers are drawn through a prescaled layer (layout/PrescaledLayer.h) and
    copied while unchanged, so whatever changes what the element draws repaints the whole
    element (`updateFrame` and `setVisible` do), not a part of it. */
class FigmaElement : public juce::Component,
                     public ElementProperties
{
public:
    FigmaElement();
    ~FigmaElement() override;

    // Picture, filled when the layout is built (at most one of them).
    juce::Image image;
    juce::Array<juce::Image> rasterFrames;
    std::vector<std::unique_ptr<juce::Drawable>> svgFrames;
    juce::Typeface::Ptr typeface;   // null: the framework's default typeface

    juce::Colour overlayColour;     // tint over the content, set at run time (setOverlayColour)

    // Interaction state.
    int currentFrame = 0;
    bool hovered = false;
    bool pressed = false;
    bool toggled = false;
    bool momentary = false;         // a release does not flip `toggled`
    FigmaElement* linked = nullptr; // a partner (a panel) lit while the mouse is over this element
    float dragStartValue = 0.0f;
    int dragStartY = 0;

    /** 0 or 1 for clicks, 0 … 1 for wheel drags. */
    std::function<void (FigmaElement*, float)> onValue;
    std::function<void (FigmaElement*, const juce::MouseEvent&)> onMouseDown, onMouseUp, onDrag, onDoubleClick;

    /** Set while a backdrop capture hides this element, so that being shown again does not
        throw its own backdrop away. */
    bool capturingBackground = false;

    /** Shows the frame of the current hover, press and toggle state (frame counts 2, 3, 4
        and 6; others are left alone) and repaints when it changed. */
    void updateFrame();

    /** Sets the tint over the content and repaints for it. When the tint is the last thing
        the element draws (no outline, no text, full opacity) it is drawn over the copied
        layers instead of into them, so a tint that changes on every tick (a fading flash)
        does not draw the element anew each time. */
    void setOverlayColour (juce::Colour tint);

    /** True when the element has an image, raster frames or vector frames. */
    bool hasPicture() const;

    /** Lets the element's drawn layers be shared through `cache` with every element that
        draws the same thing (the same element of another window, mostly). Only for
        elements whose pictures are never drawn into, as the renderer's shared artwork is. */
    void shareLayersThrough (LayerImageCache& cache);

    /** Everything its own layers are drawn from, as the key of their image (see
        shareLayersThrough); nothing when they depend on more than the element (a captured
        backdrop shows what lies behind it in this window) or on a drawing it cannot name. */
    std::optional<LayerKey> layerKey() const;

    void paint (juce::Graphics&) override;
    void visibilityChanged() override;

    /** Where the element's own layers can draw, in its coordinates: its bounds, the drop
        shadow around them and a vector frame or text that reaches beyond them. */
    juce::Rectangle<int> paintedArea() const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    /** Every layer, from the backdrop up to the text (the overlay tint left out when
        `withOverlay` is false); `paint` copies them from the prescaled layer
        (layout/PrescaledLayer.h) when it has one. */
    void paintLayers (juce::Graphics&, bool withOverlay);
    /** The tint is drawn last, so it can go over the copied layers. */
    bool drawsOverlayLast() const;

    void setHoveredState (bool isHovered, bool clearPress);
    bool containsScreenPoint (juce::Point<int> screenPoint) const;

    void paintBackdrop (juce::Graphics&);
    void paintFill (juce::Graphics&, juce::Rectangle<float> area, juce::Colour) const;
    void paintRadialGradient (juce::Graphics&, juce::Rectangle<float> area) const;
    void paintDropShadow (juce::Graphics&);
    void paintContent (juce::Graphics&, float contentOpacity) const;
    void paintInnerShadow (juce::Graphics&);
    void paintOutline (juce::Graphics&, juce::Rectangle<float> area) const;
    void paintText (juce::Graphics&) const;

    void updateContentCache();
    void queueBackgroundCapture();
    void captureBackground();

    // Shadow sources of the frame shown, kept until the frame changes.
    juce::Image contentImage;
    int contentFrame = -1;
    juce::Image shadowMask;
    juce::Image shadowImage;   // the mask in the shadow colour
    int shadowPad = 0;
    juce::Image innerShadowImage;
    int innerShadowFrame = -1;

    juce::Image blurredBackground;
    bool captureQueued = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FigmaElement)
};
