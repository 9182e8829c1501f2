#include "SwitchControl.h"

#include "accessibility/ControlKeys.h"

namespace velloran
{
namespace
{
/** The framework's handler with the checked state of the control added. */
class CheckableHandler final : public juce::AccessibilityHandler
{
public:
    CheckableHandler (SwitchControl& control, juce::AccessibilityRole controlRole, juce::AccessibilityActions controlActions)
        : AccessibilityHandler (control, controlRole, std::move (controlActions)), owner (control)
    {
    }

    juce::AccessibleState getCurrentState() const override
    {
        const auto state = AccessibilityHandler::getCurrentState().withCheckable();
        return owner.isOn() ? state.withChecked() : state;
    }

private:
    SwitchControl& owner;
};
} // namespace

SwitchControl::SwitchControl (const juce::String& title, const juce::String& help, juce::AccessibilityRole accessibilityRole,
                              std::function<bool()> readOn, std::function<void()> activateControl)
    : AccessibleControl (title, help), role (accessibilityRole), readState (std::move (readOn)),
      onActivate (std::move (activateControl))
{
}

std::unique_ptr<juce::AccessibilityHandler> SwitchControl::createAccessibilityHandler()
{
    auto actions = juce::AccessibilityActions()
                       .addAction (juce::AccessibilityActionType::press, [this] { activate(); })
                       .addAction (juce::AccessibilityActionType::toggle, [this] { activate(); });
    return std::make_unique<CheckableHandler> (*this, role, withMenuAction (std::move (actions)));
}

bool SwitchControl::handleKey (const juce::KeyPress& key)
{
    if (! controlkeys::isActivation (key))
        return false;

    activate();
    return true;
}

//==============================================================================
ChoiceControl::ChoiceControl (const juce::String& title, const juce::String& help,
                              std::function<bool()> isChosen, std::function<void()> choose)
    : SwitchControl (title, help, juce::AccessibilityRole::radioButton, std::move (isChosen), std::move (choose))
{
}

bool ChoiceControl::handleKey (const juce::KeyPress& key)
{
    if (const auto step = controlkeys::arrowDirection (key); step != 0)
    {
        // At either end of the group the arrow is still this group's key: it stays here.
        if (auto* neighbour = step > 0 ? next : previous)
        {
            neighbour->activate();
            neighbour->grabKeyboardFocus();
        }

        return true;
    }

    return SwitchControl::handleKey (key);
}
} // namespace velloran
