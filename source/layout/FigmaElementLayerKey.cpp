#include "layout/FigmaElement.h"

#include "layout/SvgFilmstrip.h"

// The one list of what `paintLayers` reads. Whatever it draws from must be written here,
// or a window would be shown another's picture of an element in another state: the
// properties from the layout (all of them, as the tests can change any), the state that
// picks the frame, the tint when it is drawn into the layers, the size, the typeface and
// the pictures themselves.
std::optional<LayerKey> FigmaElement::layerKey() const
{
    // A captured backdrop is this window's own picture of what lies behind the element;
    // until it is there, the element draws the same as in any window.
    if (hasBackgroundBlur && blurredBackground.isValid())
        return std::nullopt;

    LayerKey key;

    for (auto& frame : svgFrames)
    {
        auto* shared = dynamic_cast<const velloran::SvgFrame*> (frame.get());

        if (shared == nullptr)
            return std::nullopt;

        key.hold (shared->sharedSource());
    }

    key.add (svgFrames.size());
    key.hold (image);
    key.add (rasterFrames.size());

    for (auto& frame : rasterFrames)
        key.hold (frame);

    key.hold (typeface.get());

    key.add (currentFrame);
    key.add (getLocalBounds());
    const bool overlayInLayers = ! drawsOverlayLast();
    key.add (overlayInLayers);

    if (overlayInLayers)
        key.add (overlayColour);

    // ElementProperties, in its order.
    key.add (name);
    key.add (layoutBounds);
    key.add (roundedBounds);
    key.add (isBg);
    key.add (opacity);
    key.add (numFrames);
    key.add (isHorizontal);
    key.add (imgFile);
    key.add (textContent);
    key.add (dynamicText);
    key.add (fillColour);
    key.add (strokeColour);
    key.add (cornerRadius);
    key.add (strokeWeight);
    key.add (hasRadialGradient);
    key.add (gradientCentre);
    key.add (gradientEdge);
    key.add (gradientStops.size());

    for (auto& stop : gradientStops)
    {
        key.add (stop.position);
        key.add (stop.colour);
    }

    key.add (textColour);
    key.add (fontSize);
    key.add (fontFamily);
    key.add (fontWeight);
    key.add (justification.getFlags());
    key.add (letterSpacing);
    key.add (textBox);
    key.add (hasTextBox);
    key.add (hasShadow);
    key.add (shadow.colour);
    key.add (shadow.radius);
    key.add (shadow.offset);
    key.add (shadowSpread);
    key.add (hasInnerShadow);
    key.add (innerShadowColour);
    key.add (innerShadowBlur);
    key.add (innerShadowOffset);
    key.add (hasBackgroundBlur);
    key.add (backgroundBlur);
    return key;
}
