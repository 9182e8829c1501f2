// Choosing and closing, in a real window: clicks, press-drag-release from the element that
// opened the menu, items that cannot be chosen, dismissal, and the callback's timing.

#include "MenuTestSupport.h"

using namespace velloran::test;
using Item = DropdownMenu::Item;
using MenuPointer = juce::Component::SafePointer<DropdownMenu>;   // the menu deletes itself when it closes

namespace
{
// 0: "Item 1", 1: disabled, 2: separator, 3: submenu (41, 42), 4: "Item 5".
std::vector<Item> menuItems()
{
    auto items = plainItems ({ 1, 2, 3 });
    items[1].isEnabled = false;
    items[2].isSeparator = true;
    items.push_back (itemWithSubmenu (4, plainItems ({ 41, 42 })));
    items.push_back (plainItems ({ 5 })[0]);
    return items;
}

MenuPointer rightClickOpen (OwnerWindow& w)
{
    MenuPointer menu (w.pressOnElement (menuItems(), false));
    w.release (w.elementScreenCentre());
    pump (60);
    return menu;
}

MenuPointer clickItem (OwnerWindow& w, int index)
{
    auto menu = rightClickOpen (w);
    w.click (itemCentreOnScreen (*menu, index));
    return menu;
}

MenuPointer dragOntoAndRelease (OwnerWindow& w, std::function<juce::Point<int> (DropdownMenu&)> target)
{
    MenuPointer menu (w.pressOnElement (menuItems(), true));
    const auto point = target (*menu);
    w.moveTo (point);
    pump (60);   // the menu follows the held button on its timer
    EXPECT_TRUE (menu != nullptr && menu->isDragSelecting());

    w.release (point);
    pump (60);
    return menu;
}
} // namespace

class MenuChoosing : public MenuWindowTest {};

TEST_F (MenuChoosing, ChoosingAndClosingTable)
{
    struct Case
    {
        const char* what;
        std::function<MenuPointer (OwnerWindow&)> act;
        std::vector<int> chosen;
        bool staysOpen;
    };

    const Case cases[] {
        { "right-click, then click an item", [] (OwnerWindow& w) { return clickItem (w, 0); }, { 1 }, false },
        { "right-click, wait: no drag-select, stays open",
          [] (OwnerWindow& w)
          {
              auto menu = rightClickOpen (w);
              EXPECT_FALSE (menu->isDragSelecting());
              pump (100);
              return menu;
          },
          {}, true },
        { "press, drag onto an item, release",
          [] (OwnerWindow& w) { return dragOntoAndRelease (w, [] (DropdownMenu& m) { return itemCentreOnScreen (m, 4); }); },
          { 5 }, false },
        { "press, drag into the submenu, release on its item",
          [] (OwnerWindow& w)
          {
              return dragOntoAndRelease (w, [&w] (DropdownMenu& m)
              {
                  w.moveTo (itemCentreOnScreen (m, 3));
                  pump (60);
                  EXPECT_NE (m.getSubmenu(), nullptr);
                  return m.getSubmenu() != nullptr ? itemCentreOnScreen (*m.getSubmenu(), 1) : juce::Point<int>();
              });
          },
          { 42 }, false },
        { "press, drag, release away from the items",
          [] (OwnerWindow& w)
          {
              auto menu = dragOntoAndRelease (w, [] (DropdownMenu& m) { return boxOnScreen (m).getBottomRight() + juce::Point<int> (60, 60); });
              EXPECT_FALSE (menu->isDragSelecting());
              return menu;
          },
          {}, true },
        { "press and release on the element",
          [] (OwnerWindow& w) { return dragOntoAndRelease (w, [&w] (DropdownMenu&) { return w.elementScreenCentre(); }); },
          {}, true },
        { "click a disabled item", [] (OwnerWindow& w) { return clickItem (w, 1); }, {}, true },
        { "click a separator",
          [] (OwnerWindow& w)
          {
              auto menu = rightClickOpen (w);
              const auto box = boxOnScreen (*menu);
              const auto separatorY = (itemCentreOnScreen (*menu, 1).y + itemCentreOnScreen (*menu, 3).y) / 2;
              w.click ({ box.getCentreX(), separatorY });
              return menu;
          },
          {}, true },
        { "click an item with a submenu", [] (OwnerWindow& w) { return clickItem (w, 3); }, {}, true },
        { "click outside the menu",
          [] (OwnerWindow& w)
          {
              auto menu = rightClickOpen (w);
              w.click (boxOnScreen (*menu).getBottomRight() + juce::Point<int> (60, 60));
              return menu;
          },
          {}, false },
        { "Escape",
          [] (OwnerWindow& w)
          {
              auto menu = rightClickOpen (w);
              w.pressEscape();
              return menu;
          },
          {}, false },
        { "the keyboard focus moves elsewhere",
          [] (OwnerWindow& w)
          {
              auto menu = rightClickOpen (w);
              w.owner().grabKeyboardFocus();
              pump (40);
              return menu;
          },
          {}, false },
        { "the keyboard focus moves elsewhere while a submenu is open",
          [] (OwnerWindow& w)
          {
              auto menu = rightClickOpen (w);
              w.moveTo (itemCentreOnScreen (*menu, 3));
              pump (60);
              EXPECT_NE (menu->getSubmenu(), nullptr);
              w.owner().grabKeyboardFocus();
              pump (40);
              return menu;
          },
          {}, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        OwnerWindow window;
        const auto menu = c.act (window);
        pump (60);

        EXPECT_EQ (window.chosen, c.chosen);
        EXPECT_TRUE (window.menuWasClosedWhenCalled) << "the callback ran before the menu had closed";

        if (c.staysOpen)
        {
            ASSERT_NE (menu, nullptr);
            EXPECT_TRUE (menu->isOpen() && menu->isShowing());
            EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), menu.getComponent());
        }
        else
        {
            EXPECT_EQ (menu, nullptr) << "a closed menu deletes itself";
            EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
        }
    }
}

TEST_F (MenuChoosing, GeometryInTheOwner)
{
    // Two items at scale 1 with the embedded theme: the panel is W + 16 by 72, the box
    // W by 56, starting 2 pixels below the element's bottom-left corner.
    OwnerWindow window;
    const juce::Component::SafePointer<DropdownMenu> menu (window.openMenu (plainItems ({ 1, 2 })));
    ASSERT_NE (menu, nullptr);

    const auto panel = menu->getPanel();
    const auto box = menu->getBox();
    EXPECT_EQ (panel.getWidth(), box.getWidth() + 16);
    EXPECT_EQ (panel.getHeight(), 72);
    EXPECT_EQ (box.getHeight(), 56);
    EXPECT_EQ (box.getPosition(), juce::Point<int> (20, 42));
    EXPECT_EQ (menu->getBounds(), window.owner().getLocalBounds()) << "the menu covers its owner";
    EXPECT_EQ (menu->getParentComponent(), &window.owner());

    // A click on the shadow margin is inside the panel: nothing happens.
    window.click (menu->localPointToGlobal (panel.getTopLeft() + juce::Point<int> (2, 2)));
    EXPECT_NE (menu, nullptr);
    EXPECT_TRUE (window.chosen.empty());
}

TEST_F (MenuChoosing, OwnerGoingAwayClosesTheMenuWithoutACall)
{
    juce::Component::SafePointer<DropdownMenu> menu;
    std::vector<int> chosen;

    {
        OwnerWindow window;
        menu = window.openMenu (plainItems ({ 1, 2 }));
        window.owner().setVisible (false);
        pump (60);
        chosen = window.chosen;
    }

    pump (60);
    EXPECT_EQ (menu, nullptr);
    EXPECT_TRUE (chosen.empty());
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (MenuChoosing, MenuWithoutOwnerDeletesItself)
{
   #if ! JUCE_DEBUG
    const juce::Component::SafePointer<DropdownMenu> menu (new DropdownMenu());
    menu->show ({ 10, 10 }, plainItems ({ 1 }), 1.0f, nullptr);
    EXPECT_EQ (menu, nullptr);
   #endif
}
