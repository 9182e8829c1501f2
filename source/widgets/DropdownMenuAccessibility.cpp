// What a keyboard and a screen reader need from a menu: an item component per row for the
// accessibility client, and the arrow, Return and Space keys that move through the items.

#include "widgets/DropdownMenuAccessibility.h"

#include "widgets/DropdownMenuGeometry.h"

namespace
{
bool canHighlight (const DropdownMenu::Item& item)
{
    return ! item.isSeparator && item.isEnabled;
}

bool isPlain (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown());
}

/** The handler of an item: its state depends on the menu at the moment it is asked. */
class ItemHandler final : public juce::AccessibilityHandler
{
public:
    ItemHandler (DropdownMenuItemAccessibility& item, juce::AccessibilityActions itemActions, bool isChecked, bool opensSubmenu,
                 std::function<bool()> isSubmenuOpen)
        : AccessibilityHandler (item, juce::AccessibilityRole::menuItem, std::move (itemActions)),
          checked (isChecked), submenu (opensSubmenu), submenuOpen (std::move (isSubmenuOpen))
    {
    }

    juce::AccessibleState getCurrentState() const override
    {
        auto state = AccessibilityHandler::getCurrentState();

        if (checked)
            state = state.withCheckable().withChecked();

        if (submenu)
            state = submenuOpen() ? state.withExpandable().withExpanded() : state.withExpandable().withCollapsed();

        return state;
    }

private:
    const bool checked, submenu;
    std::function<bool()> submenuOpen;
};
} // namespace

DropdownMenuItemAccessibility::DropdownMenuItemAccessibility (DropdownMenu& owner, const DropdownMenu::Item& item, int itemIndex)
    : index (itemIndex), menu (owner), checked (item.isSelected), opensSubmenu (! item.subItems.empty())
{
    setTitle (item.prefix.isEmpty() ? item.text : item.prefix + " " + item.text);
    setEnabled (item.isEnabled);
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

std::unique_ptr<juce::AccessibilityHandler> DropdownMenuItemAccessibility::createAccessibilityHandler()
{
    auto actions = juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, [this] {
        if (opensSubmenu)
            menu.showSubmenuFromKeyboard (index);
        else
            menu.selectItem (index);
    });

    if (opensSubmenu)
        actions.addAction (juce::AccessibilityActionType::showMenu, [this] { menu.showSubmenuFromKeyboard (index); });

    return std::make_unique<ItemHandler> (*this, std::move (actions), checked, opensSubmenu,
                                          [this] { return menu.getOpenSubmenuIndex() == index; });
}

//==============================================================================
std::unique_ptr<juce::AccessibilityHandler> DropdownMenu::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::popupMenu);
}

void DropdownMenu::createAccessibleItems()
{
    // The items belong to this menu in the accessibility tree, not to the window under it.
    setFocusContainerType (FocusContainerType::focusContainer);
    accessibleItems.clear();

    for (int i = 0; i < (int) items.size(); ++i)
    {
        if (items[(size_t) i].isSeparator)
            continue;

        accessibleItems.push_back (std::make_unique<DropdownMenuItemAccessibility> (*this, items[(size_t) i], i));
        addAndMakeVisible (*accessibleItems.back());
    }

    placeAccessibleItems();
}

void DropdownMenu::placeAccessibleItems()
{
    const auto box = getBox();

    for (auto& item : accessibleItems)
        item->setBounds (box.getX(), rowTop (item->index), box.getWidth(), metrics.itemHeight);
}

void DropdownMenu::highlightFromKeyboard (int index)
{
    if (! juce::isPositiveAndBelow (index, items.size()))
        return;

    cancelPendingHover();

    if (openSubmenuIndex != index)
        closeSubmenu();

    hoveredIndex = index;

    // A shortened menu scrolls the row into view.
    const auto view = viewport();
    const auto top = rowTop (index);
    const auto bottom = top + metrics.itemHeight;

    if (top < view.getY())
        scrollOffset -= view.getY() - top;
    else if (bottom > view.getBottom())
        scrollOffset += bottom - view.getBottom();

    scrollOffset = juce::jlimit (0, juce::jmax (0, contentHeight - visibleHeight), scrollOffset);
    placeAccessibleItems();
    repaintPanel();

    for (auto& item : accessibleItems)
        if (item->index == index)
            if (auto* handler = item->getAccessibilityHandler())
                handler->grabFocus();
}

void DropdownMenu::showSubmenuFromKeyboard (int index)
{
    highlightFromKeyboard (index);
    showSubmenu (index);

    if (submenu != nullptr)
        submenu->startKeyboardNavigation();
}

void DropdownMenu::startKeyboardNavigation()
{
    for (int i = 0; i < (int) items.size(); ++i)
    {
        if (items[(size_t) i].isSelected && canHighlight (items[(size_t) i]))
        {
            highlightFromKeyboard (i);
            return;
        }
    }

    hoveredIndex = -1;
    moveHighlight (+1);
}

void DropdownMenu::moveHighlight (int direction)
{
    const auto count = (int) items.size();

    // From no highlight, Down starts at the top and Up at the bottom; the ends wrap round.
    auto index = hoveredIndex;

    for (int tried = 0; tried < count; ++tried)
    {
        index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;

        if (canHighlight (items[(size_t) index]))
        {
            highlightFromKeyboard (index);
            return;
        }
    }
}

bool DropdownMenu::handleNavigationKey (const juce::KeyPress& key)
{
    // A modal menu keeps the focus: Tab does nothing rather than leave it.
    if (key.isKeyCode (juce::KeyPress::tabKey))
        return true;

    if (! isPlain (key))
        return false;

    const auto code = key.getKeyCode();
    const auto hovered = juce::isPositiveAndBelow (hoveredIndex, items.size()) ? &items[(size_t) hoveredIndex] : nullptr;

    if (code == juce::KeyPress::downKey || code == juce::KeyPress::upKey)
    {
        moveHighlight (code == juce::KeyPress::downKey ? 1 : -1);
        return true;
    }

    if (code == juce::KeyPress::homeKey || code == juce::KeyPress::endKey)
    {
        hoveredIndex = -1;
        moveHighlight (code == juce::KeyPress::homeKey ? 1 : -1);
        return true;
    }

    if (code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey || code == juce::KeyPress::rightKey)
    {
        if (hovered != nullptr && ! hovered->subItems.empty())
            showSubmenuFromKeyboard (hoveredIndex);
        else if (code != juce::KeyPress::rightKey)
            selectItem (hoveredIndex);

        return true;
    }

    if (code == juce::KeyPress::leftKey)
    {
        if (auto* parent = parentMenu)
        {
            // This menu is deleted here: only the parent is used after it.
            const auto from = parent->openSubmenuIndex;
            parent->closeSubmenu();
            parent->grabKeyboardFocus();
            parent->highlightFromKeyboard (from);
        }

        return true;
    }

    return false;
}
