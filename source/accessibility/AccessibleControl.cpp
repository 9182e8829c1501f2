#include "AccessibleControl.h"

#include "accessibility/ControlKeys.h"
#include "editor/EditorColours.h"

namespace velloran
{
AccessibleControl::AccessibleControl (const juce::String& title, const juce::String& help)
{
    setTitle (title);
    setHelpText (help);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);

    // The drawn control below keeps every mouse gesture.
    setInterceptsMouseClicks (false, false);
}

AccessibleControl::~AccessibleControl() = default;

void AccessibleControl::follow (juce::Component& targetComponent, std::function<juce::Rectangle<int>()> areaInTarget)
{
    target = &targetComponent;
    area = std::move (areaInTarget);
    placeOverTarget();
}

void AccessibleControl::placeOverTarget()
{
    auto* parent = getParentComponent();

    if (target == nullptr || parent == nullptr)
        return;

    const auto drawn = area != nullptr ? area() : target->getLocalBounds();

    // Converted through every transform on the way, so it matches the window's scale.
    setBounds (parent->getLocalArea (target.getComponent(), drawn).expanded (outlineMargin));
}

void AccessibleControl::notifyIfStateChanged()
{
    const auto state = describeState();

    if (state == lastState)
        return;

    lastState = state;

    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
}

void AccessibleControl::paint (juce::Graphics& g)
{
    if (! hasKeyboardFocus (false))
        return;

    // A rounded line in the design's accent colour: pills for the switches, soft corners
    // for the panels and the keyboard.
    const auto outline = getLocalBounds().toFloat().reduced (1.0f);
    const auto corner = juce::jmin (outline.getHeight() * 0.5f, 8.0f);
    g.setColour (paleLime);
    g.drawRoundedRectangle (outline, corner, 2.0f);
}

void AccessibleControl::focusGained (FocusChangeType)
{
    repaint();
}

void AccessibleControl::focusLost (FocusChangeType)
{
    repaint();
}

bool AccessibleControl::keyPressed (const juce::KeyPress& key)
{
    if (onShowMenu != nullptr && controlkeys::isContextMenu (key))
    {
        onShowMenu();
        return true;
    }

    return handleKey (key);
}

juce::AccessibilityActions AccessibleControl::withMenuAction (juce::AccessibilityActions actions)
{
    if (onShowMenu != nullptr)
        actions.addAction (juce::AccessibilityActionType::showMenu, [this] { onShowMenu(); });

    return actions;
}
} // namespace velloran
