#include "layout/FigmaElement.h"

#include "JuceCompat.h"
#include "layout/PrescaledLayer.h"
#include "layout/SharedArtwork.h"
#include "layout/TextPlacement.h"

namespace
{
/** A colour whose alpha is scaled by the element's opacity when that is below 1. */
juce::Colour fadedBy (juce::Colour colour, float opacity)
{
    if (opacity >= 1.0f)
        return colour;

    return colour.withAlpha ((juce::uint8) juce::jlimit (0, 255, juce::roundToInt ((float) colour.getAlpha() * opacity)));
}

/** Draws the frame `frame` of an element's picture at (0, 0): raster pictures stretched
    into `layoutSize`, vector frames at their own size. A single drawing used as a strip
    of several frames shows frame k shifted up by k element heights. */
void drawFrame (juce::Graphics& g, const FigmaElement& element, int frame, juce::Rectangle<int> layoutSize, float opacity)
{
    const auto& drawables = element.svgFrames;

    if (drawables.empty())
    {
        const auto& raster = element.rasterFrames;
        const auto picture = ! raster.isEmpty() ? raster[juce::jlimit (0, raster.size() - 1, frame)] : element.image;

        if (picture.isValid())
            g.drawImage (picture, layoutSize.toFloat(), juce::RectanglePlacement::stretchToFit);

        return;
    }

    if (drawables.size() == 1 && element.numFrames > 1)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (0, -frame * layoutSize.getHeight());
        drawables.front()->draw (g, opacity);
        return;
    }

    drawables[(size_t) juce::jlimit (0, (int) drawables.size() - 1, frame)]->draw (g, opacity);
}

/** Where `drawFrame` draws a vector frame, or an empty rectangle for raster pictures. */
juce::Rectangle<float> vectorFrameBounds (const FigmaElement& element, int frame, juce::Rectangle<int> layoutSize)
{
    const auto& drawables = element.svgFrames;

    if (drawables.empty())
        return {};

    if (drawables.size() == 1 && element.numFrames > 1)
        return drawables.front()->getDrawableBounds().translated (0.0f, (float) (-frame * layoutSize.getHeight()));

    return drawables[(size_t) juce::jlimit (0, (int) drawables.size() - 1, frame)]->getDrawableBounds();
}

bool drawsText (const FigmaElement& element)
{
    return element.textContent.isNotEmpty() && element.fontSize > 0.0f && (element.dynamicText || ! element.hasPicture());
}

juce::Font textFontOf (const FigmaElement& element)
{
    return velloran::compat::makeFontWithPointHeight (element.typeface, element.fontSize, element.letterSpacing);
}

juce::Rectangle<int> textRectangleOf (const FigmaElement& element, const juce::Font& font)
{
    velloran::TextPlacement placement;
    placement.hasTextBox = element.hasTextBox;
    placement.textBox = element.textBox;
    placement.dynamicText = element.dynamicText;
    placement.decorated = element.hasPicture() || ! element.fillColour.isTransparent();
    placement.fontHeight = font.getHeight();
    placement.componentBounds = element.getLocalBounds();
    placement.layoutWidth = element.roundedBounds.getWidth();
    placement.layoutHeight = element.roundedBounds.getHeight();
    return velloran::textRectangleFor (placement);
}
} // namespace

void FigmaElement::paint (juce::Graphics& g)
{
    if (auto* layer = dynamic_cast<PrescaledLayer*> (getCachedComponentImage()))
    {
        // A layer copied from another window was drawn without this window's backdrop,
        // which is captured once the element has been painted.
        if (hasBackgroundBlur && ! blurredBackground.isValid() && ! capturingBackground)
            queueBackgroundCapture();

        layer->draw (g);

        if (drawsOverlayLast())
            paintFill (g, getLocalBounds().toFloat(), overlayColour);
    }
    else
    {
        paintLayers (g, true);
    }
}

bool FigmaElement::drawsOverlayLast() const
{
    const bool outlined = ! strokeColour.isTransparent() && strokeWeight > 0.0f;
    return ! outlined && ! drawsText (*this) && opacity >= 1.0f;
}

void FigmaElement::setOverlayColour (juce::Colour tint)
{
    if (tint == overlayColour)
        return;

    overlayColour = tint;
    auto* parent = getParentComponent();

    // Asked of the parent, the repaint leaves this element's copied layers valid (only a
    // repaint of the whole element makes them stale), which is right when they do not
    // hold the tint.
    if (drawsOverlayLast() && parent != nullptr && ! isTransformed())
        parent->repaint (getBoundsInParent());
    else
        repaint();
}

juce::Rectangle<int> FigmaElement::paintedArea() const
{
    auto area = getLocalBounds();

    if (hasShadow && ! isBg)
    {
        const auto pad = velloran::dropShadowPad (shadow.radius, shadowSpread);
        area = area.getUnion (roundedBounds.withZeroOrigin().expanded (pad) + shadow.offset);
    }

    if (const auto frameBounds = vectorFrameBounds (*this, currentFrame, roundedBounds.withZeroOrigin()); ! frameBounds.isEmpty())
        area = area.getUnion (frameBounds.getSmallestIntegerContainer().expanded (1));

    // Glyphs may stand out of their line by up to a line's height.
    if (drawsText (*this))
    {
        const auto font = textFontOf (*this);
        area = area.getUnion (textRectangleOf (*this, font).expanded (juce::roundToInt (font.getHeight()) + 1));
    }

    return area;
}

void FigmaElement::paintLayers (juce::Graphics& g, bool withOverlay)
{
    const auto area = getLocalBounds().toFloat();
    const bool faded = opacity < 1.0f;

    if (faded)
        g.setOpacity (opacity);

    paintBackdrop (g);
    paintFill (g, area, fillColour);
    paintRadialGradient (g, area);
    paintDropShadow (g);
    paintContent (g, opacity);
    paintInnerShadow (g);
    if (withOverlay)
        paintFill (g, area, overlayColour);

    paintOutline (g, area);
    paintText (g);

    if (faded)
        g.setOpacity (1.0f);
}

void FigmaElement::paintBackdrop (juce::Graphics& g)
{
    if (! hasBackgroundBlur)
        return;

    if (blurredBackground.isValid())
        g.drawImageAt (blurredBackground, 0, 0);
    else if (! capturingBackground)
        queueBackgroundCapture();
}

void FigmaElement::paintFill (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour) const
{
    if (colour.isTransparent())
        return;

    g.setColour (colour);

    if (cornerRadius > 0.0f)
        g.fillRoundedRectangle (area, cornerRadius);
    else
        g.fillRect (area);
}

void FigmaElement::paintRadialGradient (juce::Graphics& g, juce::Rectangle<float> area) const
{
    if (! hasRadialGradient || gradientStops.empty())
        return;

    const auto w = (float) roundedBounds.getWidth(), h = (float) roundedBounds.getHeight();
    juce::ColourGradient gradient;
    gradient.isRadial = true;
    gradient.point1 = juce::Point<float> (w * gradientCentre.x, h * gradientCentre.y);
    gradient.point2 = juce::Point<float> (w * gradientEdge.x, h * gradientEdge.y);

    for (auto& stop : gradientStops)
        gradient.addColour ((double) stop.position, stop.colour);

    g.setGradientFill (gradient);

    if (cornerRadius > 0.0f)
        g.fillRoundedRectangle (area, cornerRadius);
    else
        g.fillRect (area);

    g.setColour (juce::Colours::white);
}

void FigmaElement::paintDropShadow (juce::Graphics& g)
{
    if (! hasShadow || isBg)
        return;

    if (contentFrame != currentFrame || ! contentImage.isValid())
        updateContentCache();

    if (! shadowMask.isValid())
        return;

    // The mask filled with the shadow colour, made once per mask: the same pixels as an
    // alpha-channel fill of the mask, but a scaled window draws a plain image many times
    // faster than it fills through an image's alpha.
    const auto colour = fadedBy (shadow.colour, opacity);

    if (! shadowImage.isValid())
        shadowImage = velloran::colouredMask (shadowMask, colour);

    g.setOpacity (1.0f);
    g.drawImageTransformed (shadowImage,
                            juce::AffineTransform::translation ((float) (shadow.offset.x - shadowPad),
                                                                (float) (shadow.offset.y - shadowPad)));
}

void FigmaElement::paintContent (juce::Graphics& g, float contentOpacity) const
{
    // The colour set by earlier layers would also fade a raster picture; it gets the
    // element's own opacity instead.
    g.setOpacity (contentOpacity);
    drawFrame (g, *this, currentFrame, roundedBounds.withZeroOrigin(), contentOpacity);
}

void FigmaElement::paintInnerShadow (juce::Graphics& g)
{
    if (! hasInnerShadow)
        return;

    if (innerShadowFrame != currentFrame || ! innerShadowImage.isValid())
    {
        if (contentFrame != currentFrame || ! contentImage.isValid())
            updateContentCache();

        innerShadowImage = velloran::makeInnerShadowImage (contentImage, innerShadowColour, innerShadowBlur, innerShadowOffset);
        innerShadowFrame = currentFrame;
    }

    if (innerShadowImage.isValid())
        g.drawImageAt (innerShadowImage, 0, 0);
}

void FigmaElement::paintOutline (juce::Graphics& g, juce::Rectangle<float> area) const
{
    const auto thickness = strokeWeight;

    if (strokeColour.isTransparent() || thickness <= 0.0f)
        return;

    g.setColour (strokeColour);

    if (cornerRadius > 0.0f)
    {
        // Inset by half the line, so that the whole line lies inside the element.
        const juce::Rectangle<float> inset (thickness / 2.0f, thickness / 2.0f,
                                            juce::jmax (0.0f, area.getWidth() - thickness),
                                            juce::jmax (0.0f, area.getHeight() - thickness));
        g.drawRoundedRectangle (inset, cornerRadius, thickness);
    }
    else
    {
        g.drawRect (area, thickness);
    }
}

void FigmaElement::paintText (juce::Graphics& g) const
{
    if (! drawsText (*this))
        return;

    const auto font = textFontOf (*this);

    g.setColour (fadedBy (textColour, opacity));
    g.setFont (font);
    g.drawText (textContent, textRectangleOf (*this, font).toFloat(), justification, true);
}

void FigmaElement::updateContentCache()
{
    const auto size = roundedBounds.withZeroOrigin();
    contentFrame = currentFrame;
    shadowMask = {};
    shadowImage = {};

    if (size.isEmpty())
    {
        contentImage = {};
        return;
    }

    contentImage = juce::Image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);

    {
        juce::Graphics g (contentImage);
        drawFrame (g, *this, currentFrame, size, 1.0f);
    }

    if (! hasShadow)
        return;

    // Every window draws the same artwork, so its masks are made once for the process.
    const juce::SharedResourcePointer<SharedArtwork> artwork;
    auto mask = artwork->dropShadowMask (contentImage, shadow.radius, shadowSpread, shadow.offset);
    shadowMask = mask.mask;
    shadowPad = mask.pad;
}

void FigmaElement::visibilityChanged()
{
    // Shown again after being hidden: what lies behind may have changed, so the backdrop
    // is captured anew at the next paint.
    if (hasBackgroundBlur && isVisible() && ! capturingBackground)
        blurredBackground = {};
}

void FigmaElement::queueBackgroundCapture()
{
    // The capture hides and shows components, which must not happen inside paint, so it
    // runs later; the safe pointer turns it into nothing if the element is gone by then.
    if (captureQueued)
        return;

    captureQueued = true;
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<FigmaElement> (this)]
    {
        if (auto* element = safeThis.getComponent())
        {
            element->captureQueued = false;
            element->captureBackground();
        }
    });
}

void FigmaElement::captureBackground()
{
    auto* parent = getParentComponent();

    if (capturingBackground || parent == nullptr)
        return;

    capturingBackground = true;

    // Whatever lies above the element, and the element itself, must not be in the picture
    // of what lies behind it.
    const auto ownIndex = parent->getIndexOfChildComponent (this);
    juce::Array<juce::Component*> hidden;

    for (int i = parent->getNumChildComponents() - 1; i >= ownIndex && ownIndex >= 0; --i)
    {
        auto* sibling = parent->getChildComponent (i);

        if (! sibling->isVisible())
            continue;

        if (auto* element = dynamic_cast<FigmaElement*> (sibling))
            element->capturingBackground = true;

        sibling->setVisible (false);
        hidden.add (sibling);
    }

    const auto area = juce::Rectangle<int> (getX(), getY(), roundedBounds.getWidth(), roundedBounds.getHeight())
                          .getIntersection (parent->getLocalBounds());
    juce::Image snapshot;

    if (! area.isEmpty())
        snapshot = parent->createComponentSnapshot (area, true, 1.0f);

    for (int i = hidden.size(); --i >= 0;)
    {
        hidden[i]->setVisible (true);

        if (auto* element = dynamic_cast<FigmaElement*> (hidden[i]); element != nullptr && element != this)
            element->capturingBackground = false;
    }

    if (snapshot.isValid())
    {
        if (backgroundBlur > 0.0f)
        {
            // An odd kernel of about twice the radius: 9 × 9 for the panels' radius of 4.
            juce::ImageConvolutionKernel kernel (juce::roundToInt (backgroundBlur * 2.0f) | 1);
            kernel.createGaussianBlur (backgroundBlur);
            blurredBackground = snapshot.createCopy();
            kernel.applyToImage (blurredBackground, snapshot, blurredBackground.getBounds());
        }
        else
        {
            // A radius of 0 or less would fill the kernel with NaN; it means no blur.
            blurredBackground = snapshot.createCopy();
        }

        // Drawn over its last picture, which was made without it.
        repaint();
    }

    capturingBackground = false;
}
