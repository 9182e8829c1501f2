#pragma once

#include "accessibility/AccessibleControl.h"

namespace velloran
{
/** A whole-number value of the window (Transpose, an end of the walking range, a wheel):
    read as a slider with its range, step and its value as text ("+12 semitones"); the
    arrow keys move it by one step, Page Up and Page Down by a page. */
class ValueControl final : public AccessibleControl
{
public:
    struct Range
    {
        int minimum = 0, maximum = 0, step = 1, page = 1;
    };

    ValueControl (const juce::String& title, const juce::String& help, Range,
                  std::function<int()> read, std::function<void (int)> write,
                  std::function<juce::String (int)> text);

    int getValue() const { return read(); }

    /** Writes the value, limited to the range; nothing when it is already there. */
    void setValue (int newValue);

    const Range& getRange() const noexcept { return range; }
    juce::String getValueText() const { return text (getValue()); }

    juce::String describeState() const override { return getValueText(); }
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    bool handleKey (const juce::KeyPress&) override;

    Range range;
    std::function<int()> read;
    std::function<void (int)> write;
    std::function<juce::String (int)> text;
};
} // namespace velloran
