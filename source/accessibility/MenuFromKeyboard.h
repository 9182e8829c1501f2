#pragma once

#include "accessibility/AccessibleControl.h"
#include "widgets/DropdownMenu.h"

namespace velloran
{
/** Readies a menu just opened from a control by a keyboard user: its ticked (or first)
    item is highlighted, so the arrows and Return work at once, and the focus comes back
    to the control when the menu closes, however it closes. */
inline void continueFromKeyboard (DropdownMenu* menu, AccessibleControl& openedFrom)
{
    if (menu == nullptr)
        return;

    menu->startKeyboardNavigation();

    juce::ModalComponentManager::getInstance()->attachCallback (
        menu, juce::ModalCallbackFunction::create ([control = juce::Component::SafePointer<AccessibleControl> (&openedFrom)] (int) {
            if (control != nullptr && control->isShowing())
                control->grabKeyboardFocus();
        }));
}
} // namespace velloran
