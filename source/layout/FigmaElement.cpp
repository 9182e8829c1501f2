#include "layout/FigmaElement.h"

#include "layout/PrescaledLayer.h"

namespace velloran
{
std::optional<int> frameForState (int numFrames, bool hovered, bool pressed, bool toggled)
{
    const int on = toggled ? 1 : 0;

    switch (numFrames)
    {
        case 2:  return on;
        case 3:  return pressed ? 1 : (hovered ? 2 : 0);
        case 4:  return hovered ? 2 + on : on;
        case 6:  return pressed ? 2 + on : (hovered ? 4 + on : on);
        default: return std::nullopt;
    }
}
} // namespace velloran

namespace
{
// Wheel strips: 200 units of vertical drag cover the whole range, 800 with Shift.
constexpr float dragPerUnit = 0.005f;
constexpr float fineDragPerUnit = 0.00125f;
constexpr int firstWheelFrameCount = 128;

bool isWheel (int numFrames) { return numFrames >= firstWheelFrameCount; }
bool togglesOnRelease (int numFrames) { return numFrames == 2 || numFrames == 4 || numFrames == 6; }

/** An enclosing element that shows hover frames. */
FigmaElement* hoverableAncestor (juce::Component* component)
{
    auto* element = dynamic_cast<FigmaElement*> (component);
    return element != nullptr && element->numFrames > 1 ? element : nullptr;
}
} // namespace

FigmaElement::FigmaElement()
{
    // An element without children may draw its drop shadow beyond its own bounds.
    setPaintingIsUnclipped (true);

    // A scaled window would otherwise resample pictures and shadows and fill every path
    // again whenever anything near the element is repainted.
    setCachedComponentImage (new PrescaledLayer (*this, [this] (juce::Graphics& g) { paintLayers (g, ! drawsOverlayLast()); },
                                                 [this] { return paintedArea(); }));
}

FigmaElement::~FigmaElement() = default;

bool FigmaElement::hasPicture() const
{
    return image.isValid() || ! rasterFrames.isEmpty() || ! svgFrames.empty();
}

void FigmaElement::shareLayersThrough (LayerImageCache& cache)
{
    if (auto* layer = dynamic_cast<PrescaledLayer*> (getCachedComponentImage()))
        layer->shareImagesThrough (cache, [this] { return layerKey(); });
}

void FigmaElement::updateFrame()
{
    const auto frame = velloran::frameForState (numFrames, hovered, pressed, toggled);

    if (frame && *frame != currentFrame)
    {
        currentFrame = *frame;
        repaint();
    }
}

void FigmaElement::setHoveredState (bool isHovered, bool clearPress)
{
    hovered = isHovered;

    if (clearPress)
        pressed = false;

    updateFrame();
}

bool FigmaElement::containsScreenPoint (juce::Point<int> screenPoint) const
{
    // Through every parent's position and transform, as the mouse position is measured.
    return localAreaToGlobal (getLocalBounds()).contains (screenPoint);
}

void FigmaElement::mouseDown (const juce::MouseEvent& e)
{
    if (numFrames > 1)
    {
        pressed = true;

        if (isWheel (numFrames))
        {
            dragStartY = e.y;
            dragStartValue = (float) currentFrame / (float) (numFrames - 1);
            return;
        }

        updateFrame();
    }

    if (onMouseDown)
        onMouseDown (this, e);
}

void FigmaElement::mouseDrag (const juce::MouseEvent& e)
{
    if (! isWheel (numFrames))
    {
        if (onDrag)
            onDrag (this, e);

        return;
    }

    // Dragging up raises the value.
    const auto perUnit = e.mods.isShiftDown() ? fineDragPerUnit : dragPerUnit;
    const auto value = juce::jlimit (0.0f, 1.0f, (float) (dragStartY - e.y) * perUnit + dragStartValue);
    const auto frame = juce::roundToInt ((float) (numFrames - 1) * value);

    if (frame == currentFrame)
        return;

    currentFrame = frame;
    repaint();

    if (onValue)
        onValue (this, value);
}

void FigmaElement::mouseUp (const juce::MouseEvent& e)
{
    if (numFrames <= 1)
    {
        if (onMouseUp)
            onMouseUp (this, e);
        else if (onValue)
            onValue (this, 0.0f);

        return;
    }

    pressed = false;

    if (isWheel (numFrames))
        return;

    // The framework sends the release to the element that took the press, wherever the
    // mouse is now, so a press that ends outside still toggles.
    if (! momentary && togglesOnRelease (numFrames))
        toggled = ! toggled;

    updateFrame();

    if (onMouseUp)
        onMouseUp (this, e);
    else if (onValue)
        onValue (this, toggled ? 1.0f : 0.0f);
}

void FigmaElement::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (onDoubleClick)
        onDoubleClick (this, e);
}

void FigmaElement::mouseEnter (const juce::MouseEvent&)
{
    if (numFrames > 1)
        setHoveredState (true, false);

    // The framework tells only the innermost component; enclosing elements stay lit too.
    for (auto* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (auto* ancestor = hoverableAncestor (parent); ancestor != nullptr && ! ancestor->hovered)
            ancestor->setHoveredState (true, false);

    if (linked != nullptr && ! linked->hovered)
        linked->setHoveredState (true, false);
}

void FigmaElement::mouseExit (const juce::MouseEvent&)
{
    if (numFrames > 1)
        setHoveredState (false, true);

    const auto mouse = juce::Desktop::getMousePosition();

    for (auto* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (auto* ancestor = hoverableAncestor (parent); ancestor != nullptr && ancestor->hovered)
            if (! ancestor->containsScreenPoint (mouse))
                ancestor->setHoveredState (false, true);

    // Moving from a button onto its panel keeps the panel lit; leaving both turns it off.
    // The partner's press is its own business and stays.
    if (linked != nullptr && linked->hovered && ! linked->containsScreenPoint (mouse))
        linked->setHoveredState (false, false);
}
