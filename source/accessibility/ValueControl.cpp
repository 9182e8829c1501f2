#include "ValueControl.h"

#include "accessibility/ControlKeys.h"

namespace velloran
{
namespace
{
/** The value as an accessibility client sees it: a number in a range with a step, read
    out as the control's own text. */
class IntegerValue final : public juce::AccessibilityValueInterface
{
public:
    explicit IntegerValue (ValueControl& c) : control (c) {}

    bool isReadOnly() const override { return false; }
    double getCurrentValue() const override { return control.getValue(); }
    juce::String getCurrentValueAsString() const override { return control.getValueText(); }
    void setValue (double newValue) override { control.setValue (juce::roundToInt (newValue)); }
    void setValueAsString (const juce::String& newValue) override { control.setValue (newValue.getIntValue()); }

    AccessibleValueRange getRange() const override
    {
        const auto& range = control.getRange();
        return { { (double) range.minimum, (double) range.maximum }, (double) range.step };
    }

private:
    ValueControl& control;
};
} // namespace

ValueControl::ValueControl (const juce::String& title, const juce::String& help, Range valueRange,
                            std::function<int()> readValue, std::function<void (int)> writeValue,
                            std::function<juce::String (int)> valueText)
    : AccessibleControl (title, help), range (valueRange), read (std::move (readValue)),
      write (std::move (writeValue)), text (std::move (valueText))
{
}

void ValueControl::setValue (int newValue)
{
    const auto limited = juce::jlimit (range.minimum, range.maximum, newValue);

    if (limited != getValue())
        write (limited);
}

std::unique_ptr<juce::AccessibilityHandler> ValueControl::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::slider,
                                                         withMenuAction ({}),
                                                         juce::AccessibilityHandler::Interfaces (std::make_unique<IntegerValue> (*this)));
}

bool ValueControl::handleKey (const juce::KeyPress& key)
{
    const auto change = controlkeys::arrowDirection (key) * range.step + controlkeys::pageDirection (key) * range.page;

    if (change == 0)
        return false;

    setValue (getValue() + change);
    return true;
}
} // namespace velloran
