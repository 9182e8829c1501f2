// Submenus in a real window: opening on hover, to the left near the edge, the safe
// triangle towards an open submenu, Escape from a submenu, and a second level.

#include "MenuTestSupport.h"

using namespace velloran::test;
using Item = DropdownMenu::Item;

namespace
{
// 0: submenu of five items (51 … 55), then items 2, 3, 4.
std::vector<Item> itemsWithSubmenuFirst()
{
    std::vector<Item> items { itemWithSubmenu (1, plainItems ({ 51, 52, 53, 54, 55 })) };

    for (auto& item : plainItems ({ 2, 3, 4 }))
        items.push_back (item);

    return items;
}

DropdownMenu* openByRightClick (OwnerWindow& w, const std::vector<Item>& items)
{
    auto* menu = w.pressOnElement (items, false);
    w.release (w.elementScreenCentre());
    pump (40);
    return menu;
}

juce::Point<int> rowPoint (const DropdownMenu& menu, int index, int xFromBoxLeft)
{
    return { boxOnScreen (menu).getX() + xFromBoxLeft, itemCentreOnScreen (menu, index).y };
}
} // namespace

class Submenus : public MenuWindowTest {};

TEST_F (Submenus, OpenOnHoverBesideTheirRow)
{
    struct Case { const char* what; juce::Rectangle<int> element; bool opensLeft; };

    const Case cases[] {
        { "room on the right",  { 20, 20, 60, 20 },  false },
        { "near the right edge", { 320, 20, 60, 20 }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        OwnerWindow window ({ 100, 100, 400, 300 }, c.element);
        const juce::Component::SafePointer<DropdownMenu> menu (openByRightClick (window, itemsWithSubmenuFirst()));
        ASSERT_NE (menu, nullptr);

        window.moveTo (itemCentreOnScreen (*menu, 0));
        auto* submenu = menu->getSubmenu();
        ASSERT_NE (submenu, nullptr);
        EXPECT_EQ (menu->getOpenSubmenuIndex(), 0);
        EXPECT_EQ (menu->getHoveredIndex(), 0);
        EXPECT_EQ (submenu->getParentComponent(), menu.getComponent());
        EXPECT_TRUE (submenu->isShowing());

        const auto parentBox = boxOnScreen (*menu);
        const auto subBox = boxOnScreen (*submenu);

        if (c.opensLeft)
            EXPECT_EQ (subBox.getRight(), parentBox.getX());
        else
            EXPECT_EQ (subBox.getX(), parentBox.getRight());

        // The submenu's box starts 2 pixels below the top of its parent row.
        EXPECT_EQ (itemCentreOnScreen (*submenu, 0).y, itemCentreOnScreen (*menu, 0).y + 2 + 4);

        // Moving on to a plain row, away from the submenu, closes it.
        const auto boxWidth = menu->getBox().getWidth();
        window.moveTo (rowPoint (*menu, 2, c.opensLeft ? boxWidth - 8 : 8));
        EXPECT_EQ (menu->getSubmenu(), nullptr);
        EXPECT_EQ (menu->getHoveredIndex(), 2);
    }
}

TEST_F (Submenus, SafeTriangleKeepsTheSubmenuOnTheWayToIt)
{
    OwnerWindow window;
    const juce::Component::SafePointer<DropdownMenu> menu (openByRightClick (window, itemsWithSubmenuFirst()));
    ASSERT_NE (menu, nullptr);
    const auto boxWidth = menu->getBox().getWidth();

    window.moveTo (itemCentreOnScreen (*menu, 0));
    ASSERT_NE (menu->getSubmenu(), nullptr);
    const juce::Component::SafePointer<DropdownMenu> submenu (menu->getSubmenu());

    // Diagonally down towards the submenu, across the next row: the change waits.
    window.moveTo (rowPoint (*menu, 1, boxWidth - 10));
    EXPECT_EQ (menu->getHoveredIndex(), 0);
    EXPECT_EQ (menu->getSubmenu(), submenu.getComponent());
    EXPECT_TRUE (menu->isHoverChangePending());

    // Resting there: no timeout.
    pump (150);
    EXPECT_EQ (menu->getSubmenu(), submenu.getComponent());
    EXPECT_TRUE (menu->isHoverChangePending());

    // Arriving in the submenu: the parent row stays lit, the submenu row lights up.
    window.moveTo (itemCentreOnScreen (*submenu, 3));
    EXPECT_FALSE (menu->isHoverChangePending());
    EXPECT_EQ (menu->getHoveredIndex(), 0);
    EXPECT_EQ (submenu->getHoveredIndex(), 3);

    // Back across the parent, well away from the way to the submenu: it switches at once.
    window.moveTo (itemCentreOnScreen (*menu, 0));
    ASSERT_EQ (menu->getSubmenu(), submenu.getComponent());
    window.moveTo (rowPoint (*menu, 2, 8));
    EXPECT_EQ (menu->getHoveredIndex(), 2);
    EXPECT_EQ (menu->getSubmenu(), nullptr);
    EXPECT_EQ (submenu, nullptr) << "a closed submenu is deleted";
    EXPECT_FALSE (menu->isHoverChangePending());
    EXPECT_TRUE (window.chosen.empty());
}

TEST_F (Submenus, EscapeInASubmenuClosesEveryLevel)
{
    OwnerWindow window;
    const juce::Component::SafePointer<DropdownMenu> menu (openByRightClick (window, itemsWithSubmenuFirst()));
    ASSERT_NE (menu, nullptr);

    window.moveTo (itemCentreOnScreen (*menu, 0));
    ASSERT_NE (menu->getSubmenu(), nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), menu->getSubmenu());

    window.pressEscape();
    pump (60);
    EXPECT_EQ (menu, nullptr);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    EXPECT_TRUE (window.chosen.empty());
}

TEST_F (Submenus, SecondLevelStaysOpenAndCanBeChosen)
{
    // 0: submenu [0: submenu (71, 72), 1: item 62], then item 2. Every level is a child
    // of the top-level menu; the second level must take clicks and focus like the first.
    std::vector<Item> items { itemWithSubmenu (1, { itemWithSubmenu (61, plainItems ({ 71, 72 })), plainItems ({ 62 })[0] }) };
    items.push_back (plainItems ({ 2 })[0]);

    OwnerWindow window ({ 20, 100, 600, 300 });
    const juce::Component::SafePointer<DropdownMenu> menu (openByRightClick (window, items));
    ASSERT_NE (menu, nullptr);

    window.moveTo (itemCentreOnScreen (*menu, 0));
    auto* first = menu->getSubmenu();
    ASSERT_NE (first, nullptr);

    // Open the second level, close it, open it again: the focus meanwhile went back to the
    // top-level menu and now moves into the second level, which is not leaving the menu.
    window.moveTo (itemCentreOnScreen (*first, 0));
    ASSERT_NE (first->getSubmenu(), nullptr);
    window.moveTo (rowPoint (*first, 1, 8));
    ASSERT_EQ (first->getSubmenu(), nullptr);
    window.moveTo (itemCentreOnScreen (*first, 0));
    auto* second = first->getSubmenu();
    ASSERT_NE (second, nullptr);
    EXPECT_TRUE (menu->isOpen());
    EXPECT_EQ (second->getParentComponent(), menu.getComponent());

    window.moveTo (itemCentreOnScreen (*second, 1));
    EXPECT_EQ (second->getHoveredIndex(), 1);
    window.click (itemCentreOnScreen (*second, 1));
    pump (60);

    EXPECT_EQ (window.chosen, std::vector<int> { 72 });
    EXPECT_EQ (menu, nullptr);
}
