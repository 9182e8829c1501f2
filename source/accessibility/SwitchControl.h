#pragma once

#include "accessibility/AccessibleControl.h"

namespace velloran
{
/** An on/off control (a switch of the window, or one choice of a group): read as a toggle
    button or a radio button with its checked state; Space or Return flips it or chooses it. */
class SwitchControl : public AccessibleControl
{
public:
    SwitchControl (const juce::String& title, const juce::String& help, juce::AccessibilityRole role,
                   std::function<bool()> readOn, std::function<void()> activateControl);

    bool isOn() const { return readState(); }
    void activate() { onActivate(); }

    juce::String describeState() const override { return isOn() ? "on" : "off"; }
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

protected:
    bool handleKey (const juce::KeyPress&) override;

private:
    juce::AccessibilityRole role;
    std::function<bool()> readState;
    std::function<void()> onActivate;
};

/** One choice of a radio group. The arrow keys move the choice (and the focus) to the
    neighbouring choice, as in any radio group. */
class ChoiceControl final : public SwitchControl
{
public:
    ChoiceControl (const juce::String& title, const juce::String& help,
                   std::function<bool()> isChosen, std::function<void()> choose);

    // Set by whoever builds the group; null at its ends.
    ChoiceControl* previous = nullptr;
    ChoiceControl* next = nullptr;

protected:
    bool handleKey (const juce::KeyPress&) override;
};
} // namespace velloran
