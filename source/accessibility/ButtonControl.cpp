#include "ButtonControl.h"

#include "accessibility/ControlKeys.h"
#include "accessibility/ReadOnlyText.h"

namespace velloran
{
ButtonControl::ButtonControl (const juce::String& title, const juce::String& help, std::function<void()> pressButton,
                              std::function<juce::String()> valueShown)
    : AccessibleControl (title, help), onPress (std::move (pressButton)), shownValue (std::move (valueShown))
{
}

std::unique_ptr<juce::AccessibilityHandler> ButtonControl::createAccessibilityHandler()
{
    auto actions = withMenuAction (juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press,
                                                                           [this] { press(); }));
    juce::AccessibilityHandler::Interfaces interfaces;

    if (shownValue != nullptr)
        interfaces.value = std::make_unique<ReadOnlyText> ([this] { return getShownValue(); });

    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::button,
                                                         std::move (actions), std::move (interfaces));
}

bool ButtonControl::handleKey (const juce::KeyPress& key)
{
    if (! controlkeys::isActivation (key))
        return false;

    press();
    return true;
}
} // namespace velloran
