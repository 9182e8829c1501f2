#pragma once

#include "accessibility/AccessibleControl.h"

namespace velloran
{
/** A push button of the window (the Transpose steps, or a button that opens a menu):
    read as a button, with a read-only value when the button shows one (the current
    choice of the menu it opens); Space or Return presses it. */
class ButtonControl final : public AccessibleControl
{
public:
    ButtonControl (const juce::String& title, const juce::String& help, std::function<void()> press,
                   std::function<juce::String()> shownValue = {});

    void press() { onPress(); }
    juce::String getShownValue() const { return shownValue != nullptr ? shownValue() : juce::String(); }

    juce::String describeState() const override { return getShownValue(); }
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    bool handleKey (const juce::KeyPress&) override;

    std::function<void()> onPress;
    std::function<juce::String()> shownValue;
};
} // namespace velloran
