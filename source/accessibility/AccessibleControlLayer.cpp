#include "AccessibleControlLayer.h"

#include "accessibility/ControlKeys.h"
#include "accessibility/KeyboardControl.h"

namespace velloran
{
AccessibleControlLayer::AccessibleControlLayer (juce::Component& windowToCover) : window (windowToCover)
{
    setInterceptsMouseClicks (false, true);
    setBounds (window.getLocalBounds());
    window.addAndMakeVisible (this);
    window.addComponentListener (this);
    window.addKeyListener (this);

    // Focus on the window itself is focus on no control: every key goes on to the host.
    window.setWantsKeyboardFocus (true);

    startTimer (tickIntervalMs);
}

AccessibleControlLayer::~AccessibleControlLayer()
{
    stopTimer();
    window.removeKeyListener (this);
    window.removeComponentListener (this);
}

AccessibleControl& AccessibleControlLayer::add (std::unique_ptr<AccessibleControl> control, juce::Component& target,
                                                std::function<juce::Rectangle<int>()> areaInTarget, int position)
{
    auto& added = *control;
    const auto at = position < 0 ? controls.size() : juce::jmin ((size_t) position, controls.size());
    controls.insert (controls.begin() + (std::ptrdiff_t) at, std::move (control));

    addAndMakeVisible (added);
    added.follow (target, std::move (areaInTarget));

    // The framework lists and traverses children by this order before their position.
    for (size_t i = 0; i < controls.size(); ++i)
        controls[i]->setExplicitFocusOrder ((int) i + 1);

    return added;
}

std::vector<AccessibleControl*> AccessibleControlLayer::getControls() const
{
    std::vector<AccessibleControl*> inOrder;

    for (const auto& control : controls)
        inOrder.push_back (control.get());

    return inOrder;
}

int AccessibleControlLayer::indexOf (const juce::String& title) const
{
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i]->getTitle() == title)
            return (int) i;

    return -1;
}

AccessibleControl* AccessibleControlLayer::findControl (const juce::String& title) const
{
    for (const auto& control : controls)
        if (control->getTitle() == title)
            return control.get();

    return nullptr;
}

AccessibleControl* AccessibleControlLayer::getFocusedControl() const
{
    for (const auto& control : controls)
        if (control->hasKeyboardFocus (false))
            return control.get();

    return nullptr;
}

void AccessibleControlLayer::tick()
{
    if (! focusTakenOnOpening && window.isShowing())
    {
        focusTakenOnOpening = true;

        if (! window.hasKeyboardFocus (true))
            window.grabKeyboardFocus();
    }

    placeControls();

    const auto now = juce::Time::getMillisecondCounter();
    const auto windowHasFocus = window.hasKeyboardFocus (true);

    for (const auto& control : controls)
    {
        control->notifyIfStateChanged();

        if (auto* keyboard = dynamic_cast<KeyboardControl*> (control.get()))
            keyboard->listen (now, windowHasFocus);
    }
}

std::unique_ptr<juce::AccessibilityHandler> AccessibleControlLayer::createAccessibilityHandler()
{
    // Only a carrier: clients see its controls as the window's own.
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::ignored);
}

void AccessibleControlLayer::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (wasResized)
        setBounds (window.getLocalBounds());

    placeControls();
}

void AccessibleControlLayer::placeControls()
{
    for (const auto& control : controls)
        control->placeOverTarget();
}

bool AccessibleControlLayer::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (! key.isKeyCode (juce::KeyPress::tabKey) || ! controlkeys::isPlain (key))
        return false;

    // Tab belongs to the window only while the window or one of its controls has the
    // focus; an open menu keeps its own keys.
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused != &window && getFocusedControl() == nullptr)
        return false;

    moveFocus (! key.getModifiers().isShiftDown());
    return true;
}

void AccessibleControlLayer::moveFocus (bool forwards)
{
    std::vector<AccessibleControl*> reachable;

    for (const auto& control : controls)
        if (control->isVisible() && control->isEnabled())
            reachable.push_back (control.get());

    if (reachable.empty())
        return;

    const auto current = std::find (reachable.begin(), reachable.end(), getFocusedControl());
    const auto count = (std::ptrdiff_t) reachable.size();
    std::ptrdiff_t index;

    if (current == reachable.end())
        index = forwards ? 0 : count - 1;   // from the window: the first or the last control
    else
        index = ((current - reachable.begin()) + (forwards ? 1 : count - 1)) % count;

    reachable[(size_t) index]->grabKeyboardFocus();
}
} // namespace velloran
