// Painting the keyboard, bottom to top: white keys with their anchor tint and octave
// labels, the black keys' shadows, the black keys, the range handles, the anchor marker,
// the cursor's fading trail and the cursor. Nothing fills the background: the editor's
// layout shows through.

#include "widgets/PianoKeyboard.h"

#include "JuceCompat.h"
#include "widgets/PianoKeyboardKeyLayerCache.h"

#include <cmath>

namespace
{
// The anchor key is tinted green through its own image, a little stronger on black keys.
const juce::Colour whiteAnchorTint { 0x5500ff00 };
const juce::Colour blackAnchorTint { 0x7700ff00 };

const juce::Colour cursorBlue { 100, 200, 255 };

// Trail points further apart than this belong to different glides and are not joined.
constexpr float trailJoinDistanceSquared = 25.0f;
constexpr float trailWidthPerSize = 7.0f;
constexpr float trailHaloExtraWidth = 1.5f;

// The cursor's outermost ring, and how far antialiasing reaches past a shape's edge.
constexpr float cursorOuterRadius = 12.0f;
constexpr int antialiasingMargin = 1;

/** A colour's alpha byte from a float alpha: 0 at or below 0, 255 at or above 1. */
juce::uint8 alphaByte (float alpha) noexcept
{
    if (alpha <= 0.0f)
        return 0;

    if (alpha >= 1.0f)
        return 255;

    return (juce::uint8) juce::roundToInt (alpha * 255.0f);
}

juce::Colour withAlphaByte (juce::Colour colour, float alpha) noexcept
{
    return juce::Colour (colour.getRed(), colour.getGreen(), colour.getBlue(), alphaByte (alpha));
}
} // namespace

const juce::Drawable* PianoKeyboard::frameFor (const Key& key) const
{
    const auto& set = spriteFrames[(size_t) spriteIndexFor (key)];
    return set[pressedNotes.count (key.noteNumber) > 0 ? 1 : 0].get();
}

void PianoKeyboard::paint (juce::Graphics& g)
{
    if (! paintKeyLayerFromCache (g))
        paintKeyLayer (g);

    // The trail and cursor lie within their own area: a clip of that one rectangle spares
    // the renderer cutting each stroke to the window's whole repaint region.
    const juce::Graphics::ScopedSaveState state (g);

    if (g.reduceClipRegion (animationArea()))
    {
        paintTrail (g);

        if (isCursorShown())
            paintCursor (g);
    }
}

void PianoKeyboard::paintKeyLayer (juce::Graphics& g) const
{
    for (const auto& key : keys)
    {
        if (key.isBlack)
            continue;

        paintKey (g, key, whiteAnchorTint);
        paintKeyLabel (g, key);
    }

    // The shadows fall on the white keys and lie under the black ones.
    for (const auto& key : keys)
        if (key.isBlack && key.hasShadow)
            key.shadow.drawForRectangle (g, key.bounds.toNearestInt());

    for (const auto& key : keys)
        if (key.isBlack)
            paintKey (g, key, blackAnchorTint);

    paintHandles (g);
    paintAnchorMarker (g);
}

void PianoKeyboard::setKeyLayerCached (bool shouldCache)
{
    if (shouldCache == (keyLayerCache != nullptr))
        return;

    keyLayerCache = shouldCache ? std::make_unique<KeyLayerCache>() : nullptr;
    repaint();
}

bool PianoKeyboard::paintKeyLayerFromCache (juce::Graphics& g)
{
    if (keyLayerCache == nullptr)
        return false;

    PianoKeyboardKeyLayerState state;
    state.keyStates = keyStates;
    state.keySnapStart = keySnapStart;
    state.keySnapEnd = keySnapEnd;
    state.keysTop = keysTop;
    state.anchorNote = pressedNotes.empty() ? -1 : anchorNote;     // without held notes the anchor shows nowhere
    state.pressedNotes = pressedNotes;
    state.contentVersion = contentVersion;
    state.bounds = getLocalBounds();
    state.placement = velloran::placeOnPixelGrid (*this, g, state.bounds);

    return keyLayerCache->draw (g, state, [this] (juce::Graphics& layer) { paintKeyLayer (layer); });
}

void PianoKeyboard::paintKey (juce::Graphics& g, const Key& key, juce::Colour anchorTint) const
{
    const auto* frame = frameFor (key);

    if (frame == nullptr)
        return;

    frame->drawWithin (g, key.bounds, juce::RectanglePlacement::stretchToFit, 1.0f);

    if (key.noteNumber != anchorNote || anchorNote < 0 || pressedNotes.empty())
        return;

    // The tint covers only the key's opaque pixels (its rounded corners stay clear), so
    // the key image itself becomes the clip mask.
    const auto maskWidth = juce::roundToInt (key.bounds.getWidth());
    const auto maskHeight = juce::roundToInt (key.bounds.getHeight());

    if (maskWidth <= 0 || maskHeight <= 0)
        return;

    juce::Image mask (juce::Image::ARGB, maskWidth, maskHeight, true);

    {
        juce::Graphics maskGraphics (mask);
        frame->drawWithin (maskGraphics, mask.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
    }

    juce::Graphics::ScopedSaveState savedState (g);
    g.reduceClipRegion (mask, juce::AffineTransform::translation (key.bounds.getX(), key.bounds.getY()));
    g.setColour (anchorTint);
    g.fillRect (key.bounds);
}

void PianoKeyboard::paintKeyLabel (juce::Graphics& g, const Key& key) const
{
    if (key.label.isEmpty() || ! key.showLabel)
        return;

    auto font = labelTypeface != nullptr ? velloran::compat::makeFont (labelTypeface, key.labelFontSize)
                                         : velloran::compat::makeFont (key.labelFontSize);

    if (! velloran::compat::exactlyEqual (key.labelLetterSpacing, 0.0f))
        font.setExtraKerningFactor (key.labelLetterSpacing);

    g.setColour (key.labelColour);
    g.setFont (font);
    g.drawText (key.label, key.labelBounds.translated (key.bounds.getX(), key.bounds.getY()),
                juce::Justification::centredLeft, false);
}

void PianoKeyboard::paintHandles (juce::Graphics& g) const
{
    if (handleImage == nullptr)
        return;

    for (const auto& handle : { getStartHandleBounds(), getEndHandleBounds() })
        if (! handle.isEmpty())
            handleImage->drawWithin (g, handle.toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

void PianoKeyboard::paintAnchorMarker (juce::Graphics& g) const
{
    if (anchorImage == nullptr || anchorNote < 0 || pressedNotes.empty())
        return;

    if (const auto* key = findKey (anchorNote))
        anchorImage->drawWithin (g, getAnchorMarkerBounds (*key), juce::RectanglePlacement::centred, 1.0f);
}

bool PianoKeyboard::isCursorShown() const noexcept
{
    return cursorNote >= 0 && ! pressedNotes.empty() && cursorPosition.x >= 0.0f;
}

juce::Rectangle<int> PianoKeyboard::animationArea() const
{
    juce::Rectangle<float> area;

    // Every point, joined or not, with the widest stroke its segments can have (the halo).
    for (const auto& point : ghostTrail)
    {
        const auto halfWidth = 0.5f * (trailWidthPerSize * point.size + trailHaloExtraWidth);
        const auto around = juce::Rectangle<float> (point.x - halfWidth, point.y - halfWidth, 2.0f * halfWidth, 2.0f * halfWidth);
        area = area.isEmpty() ? around : area.getUnion (around);
    }

    if (isCursorShown())
    {
        const auto cursor = juce::Rectangle<float> (2.0f * cursorOuterRadius, 2.0f * cursorOuterRadius).withCentre (cursorPosition);
        area = area.isEmpty() ? cursor : area.getUnion (cursor);
    }

    return area.isEmpty() ? juce::Rectangle<int>() : area.getSmallestIntegerContainer().expanded (antialiasingMargin);
}

void PianoKeyboard::repaintAnimation()
{
    // One rectangle around both: they overlap almost entirely from one tick to the next,
    // and a clip of one rectangle costs the renderer far less than of several.
    const auto area = animationArea();
    const auto both = animationAreaShown.isEmpty() ? area : (area.isEmpty() ? animationAreaShown : area.getUnion (animationAreaShown));

    if (! both.isEmpty())
        repaint (both);

    animationAreaShown = area;
}

void PianoKeyboard::paintTrail (juce::Graphics& g) const
{
    // Neighbouring segments of the same fade (all those left in one animation tick) are
    // stroked as one path: a few strokes per tick of trail instead of two per segment.
    juce::Path run;
    float runAlpha = 0.0f, runSize = 0.0f;

    auto strokeRun = [&]
    {
        if (run.isEmpty())
            return;

        const auto width = trailWidthPerSize * runSize;
        g.setColour (withAlphaByte (juce::Colours::black, 0.25f * runAlpha));
        g.strokePath (run, juce::PathStrokeType (width + trailHaloExtraWidth, juce::PathStrokeType::beveled,
                                                 juce::PathStrokeType::rounded));

        g.setColour (withAlphaByte (cursorBlue, juce::jmin (1.0f, 1.4f * runAlpha)));
        g.strokePath (run, juce::PathStrokeType (width, juce::PathStrokeType::beveled, juce::PathStrokeType::rounded));
        run.clear();
    };

    for (size_t i = 0; i + 1 < ghostTrail.size(); ++i)
    {
        const auto& a = ghostTrail[i];
        const auto& b = ghostTrail[i + 1];
        const auto dx = b.x - a.x, dy = b.y - a.y;

        // Points further apart belong to different glides and are not joined.
        if (dx * dx + dy * dy > trailJoinDistanceSquared)
        {
            strokeRun();
            continue;
        }

        const auto alpha = (a.alpha + b.alpha) * 0.5f;
        const auto size = (a.size + b.size) * 0.5f;

        if (alpha <= 0.0f || size <= 0.0f)
        {
            strokeRun();
            continue;
        }

        // Only segments that look exactly alike share a stroke.
        const bool looksLikeRun = velloran::compat::exactlyEqual (alpha, runAlpha)
                               && velloran::compat::exactlyEqual (size, runSize);

        if (! run.isEmpty() && ! looksLikeRun)
            strokeRun();

        if (run.isEmpty())
        {
            run.startNewSubPath (a.x, a.y);
            runAlpha = alpha;
            runSize = size;
        }

        run.lineTo (b.x, b.y);
    }

    strokeRun();
}

void PianoKeyboard::paintCursor (juce::Graphics& g) const
{
    struct Ring
    {
        juce::Colour colour;
        float radius;
    };

    // Glow, glow, dark ring, core: from the outside in.
    const Ring rings[] = {
        { cursorBlue.withAlpha ((juce::uint8) 38), cursorOuterRadius },
        { cursorBlue.withAlpha ((juce::uint8) 76), 8.0f },
        { juce::Colour (0x99000000), 6.5f },
        { juce::Colour (0xff64c8ff), 4.5f }
    };

    for (const auto& ring : rings)
    {
        g.setColour (ring.colour);
        g.fillEllipse (cursorPosition.x - ring.radius, cursorPosition.y - ring.radius, 2.0f * ring.radius, 2.0f * ring.radius);
    }
}
