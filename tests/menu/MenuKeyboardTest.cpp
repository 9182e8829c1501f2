// A menu worked from the keyboard and read by an accessibility client: the arrows move the
// highlight past separators and disabled items, Return and Space choose, Right and Left go
// into a submenu and back, Tab stays inside; every item is a menu item with its state.

#include "MenuTestSupport.h"

#include "JuceCompat.h"

#include <algorithm>

using namespace velloran::test;
using Item = DropdownMenu::Item;

namespace
{
// 0: item 1; 1: separator; 2: item 3 (disabled); 3: item 4 (ticked); 4: submenu 5 (51, 52).
std::vector<Item> mixedItems()
{
    auto items = plainItems ({ 1 });
    Item separator;
    separator.isSeparator = true;
    items.push_back (separator);

    auto more = plainItems ({ 3, 4 });
    more[0].isEnabled = false;
    more[1].isSelected = true;
    items.insert (items.end(), more.begin(), more.end());
    items.push_back (itemWithSubmenu (5, plainItems ({ 51, 52 })));
    return items;
}

/** Opens the menu and lets whatever the window system still holds (pointer moves, the
    window's "focus in") be handled before the keys. */
DropdownMenu* openSettled (OwnerWindow& window)
{
    auto* menu = window.openMenu (mixedItems());
    wakeWindowEvents (window.owner());
    pump (60);
    return menu;
}

bool press (OwnerWindow& window, int keyCode, int modifiers = 0)
{
    const auto used = window.owner().getPeer()->handleKeyPress (juce::KeyPress (keyCode, juce::ModifierKeys (modifiers), 0));
    pump (40);
    return used;
}
} // namespace

class MenuKeyboard : public MenuWindowTest {};

TEST_F (MenuKeyboard, ArrowsMoveTheHighlightOverWhatCanBeChosen)
{
    OwnerWindow window;
    const juce::Component::SafePointer<DropdownMenu> menu (openSettled (window));
    ASSERT_NE (menu, nullptr);

    const struct { int key; int hovered; } steps[] {
        { juce::KeyPress::homeKey, 0 },
        { juce::KeyPress::downKey, 3 },   // past the separator and the disabled item
        { juce::KeyPress::downKey, 4 },   // a submenu row is highlighted, not opened
        { juce::KeyPress::downKey, 0 },   // round to the top
        { juce::KeyPress::upKey,   4 },
        { juce::KeyPress::endKey,  4 },
        { juce::KeyPress::homeKey, 0 },
    };

    for (const auto& step : steps)
    {
        EXPECT_TRUE (press (window, step.key));
        EXPECT_EQ (menu->getHoveredIndex(), step.hovered);
        EXPECT_EQ (menu->getSubmenu(), nullptr);
    }

    EXPECT_TRUE (press (window, juce::KeyPress::tabKey));        // stays in the menu
    EXPECT_FALSE (press (window, 's', juce::ModifierKeys::ctrlModifier));
    ASSERT_NE (menu, nullptr);
    EXPECT_TRUE (menu->isOpen());

    EXPECT_TRUE (press (window, juce::KeyPress::downKey));
    EXPECT_TRUE (press (window, juce::KeyPress::spaceKey));
    EXPECT_EQ (window.chosen, (std::vector<int> { 4 }));
    EXPECT_EQ (menu, nullptr);
}

TEST_F (MenuKeyboard, RightAndLeftGoIntoASubmenuAndBack)
{
    OwnerWindow window;
    const juce::Component::SafePointer<DropdownMenu> menu (openSettled (window));
    ASSERT_NE (menu, nullptr);

    menu->highlightFromKeyboard (4);
    EXPECT_TRUE (press (window, juce::KeyPress::rightKey));
    auto* submenu = menu->getSubmenu();
    ASSERT_NE (submenu, nullptr);
    EXPECT_EQ (submenu->getHoveredIndex(), 0);
    EXPECT_TRUE (submenu->hasKeyboardFocus (false));

    EXPECT_TRUE (press (window, juce::KeyPress::leftKey));
    EXPECT_EQ (menu->getSubmenu(), nullptr);
    EXPECT_EQ (menu->getHoveredIndex(), 4);
    EXPECT_TRUE (menu->hasKeyboardFocus (false));

    EXPECT_TRUE (press (window, juce::KeyPress::returnKey));     // Return opens it too
    ASSERT_NE (menu->getSubmenu(), nullptr);
    EXPECT_TRUE (press (window, juce::KeyPress::downKey));
    EXPECT_TRUE (press (window, juce::KeyPress::returnKey));
    EXPECT_EQ (window.chosen, (std::vector<int> { 52 }));
    EXPECT_TRUE (window.menuWasClosedWhenCalled);
}

TEST_F (MenuKeyboard, EveryItemIsAMenuItemWithItsState)
{
    OwnerWindow window;
    const juce::Component::SafePointer<DropdownMenu> menu (openSettled (window));
    ASSERT_NE (menu, nullptr);
    menu->setTitle ("Things");

    auto* handler = menu->getAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::popupMenu);
    EXPECT_EQ (handler->getTitle(), "Things");

    // The disabled item is not offered (JUCE 7 leaves every disabled component out of the
    // tree; JUCE 8 keeps it, marked disabled, and it is not counted here).
    struct Row { const char* title; bool checked; bool expandable; };
    const Row rows[] { { "Item 1", false, false }, { "Item 4", true, false }, { "More 5", false, true } };
    auto children = handler->getChildren();
    if constexpr (velloran::compat::accessibilityTreeKeepsDisabledComponents)
        children.erase (std::remove_if (children.begin(), children.end(),
                                        [] (auto* child) { return ! child->getComponent().isEnabled(); }),
                        children.end());
    ASSERT_EQ (children.size(), std::size (rows));

    for (size_t i = 0; i < children.size(); ++i)
    {
        SCOPED_TRACE (rows[i].title);
        EXPECT_EQ (children[i]->getRole(), juce::AccessibilityRole::menuItem);
        EXPECT_EQ (children[i]->getTitle(), rows[i].title);
        EXPECT_EQ (children[i]->getCurrentState().isChecked(), rows[i].checked);
        EXPECT_EQ (children[i]->getCurrentState().isExpandable(), rows[i].expandable);
    }

    // The highlight carries the client's focus, so a screen reader reads the item.
    EXPECT_TRUE (press (window, juce::KeyPress::downKey));
    EXPECT_TRUE (press (window, juce::KeyPress::downKey));
    EXPECT_TRUE (children[1]->hasFocus (false));

    // The client's press chooses.
    children[0]->getActions().invoke (juce::AccessibilityActionType::press);
    pump (40);
    EXPECT_EQ (window.chosen, (std::vector<int> { 1 }));
}
