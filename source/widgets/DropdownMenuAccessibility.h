#pragma once

#include "widgets/DropdownMenu.h"

/** One item of an open DropdownMenu as an accessibility client sees it: a menu item with
    its text, its tick (a checked item), whether it opens a submenu, and the actions to
    choose it or open its submenu. The menu paints its rows itself; this component only
    lies over the row, never catches the mouse and never takes the keyboard focus (the
    menu keeps it and moves the client's focus from item to item). */
class DropdownMenuItemAccessibility final : public juce::Component
{
public:
    DropdownMenuItemAccessibility (DropdownMenu& menu, const DropdownMenu::Item& item, int index);

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    const int index;

private:
    DropdownMenu& menu;
    const bool checked, opensSubmenu;
};
