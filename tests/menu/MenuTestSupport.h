#pragma once

#include "support/DesktopTestSupport.h"

#include "layout/MenuStyle.h"
#include "widgets/DropdownMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace velloran::test
{
/** The menu look of the embedded "theme.json" with the embedded DM Sans typefaces
    (itemHeight 24, padding 4, leftPad 24, shadowMargin 8). */
MenuStyle embeddedMenuStyle();

/** Items with the given ids and texts "Item <id>". */
std::vector<DropdownMenu::Item> plainItems (std::initializer_list<int> ids);

DropdownMenu::Item itemWithSubmenu (int id, std::vector<DropdownMenu::Item> subItems);

/** Lets queued messages, timers and X events happen, without a modal loop. */
void pump (int milliseconds = 40);

/** An editor-like window on the desktop of the virtual display: an owner component at a
    known screen place with one "element" that opens a menu when pressed, as the editor's
    number box does. Clicks, drags, keys and the wheel go through the window's peer, the
    way the window system delivers them; the pointer itself is really moved. */
class OwnerWindow
{
public:
    explicit OwnerWindow (juce::Rectangle<int> screenBounds = { 100, 100, 400, 300 },
                          juce::Rectangle<int> elementBounds = { 20, 20, 60, 20 });
    ~OwnerWindow();

    juce::Component& owner() noexcept { return ownerComponent; }

    /** Opens a menu at the element's bottom-left corner, like the editor. Returns the menu
        (owned by itself); ids chosen are appended to `chosen`. */
    DropdownMenu* openMenu (const std::vector<DropdownMenu::Item>& items, float scale = 1.0f);

    /** Presses the left or right button on the element (which opens the menu). */
    DropdownMenu* pressOnElement (const std::vector<DropdownMenu::Item>& items, bool leftButton);

    juce::Point<int> elementScreenCentre() const;

    void moveTo (juce::Point<int> screen);
    void press (juce::Point<int> screen, bool leftButton = true);
    void release (juce::Point<int> screen);
    void click (juce::Point<int> screen, bool leftButton = true);
    void pressEscape();
    void wheel (juce::Point<int> screen, float deltaY);

    std::vector<int> chosen;
    bool menuWasClosedWhenCalled = true;   // every callback saw the whole menu closed

private:
    struct Element : juce::Component
    {
        std::function<void (const juce::MouseEvent&)> onPress;
        void mouseDown (const juce::MouseEvent& e) override { if (onPress) onPress (e); }
    };

    juce::Point<float> inPeer (juce::Point<int> screen) const;
    void send (juce::Point<int> screen, juce::ModifierKeys buttons);

    juce::Component ownerComponent;
    Element element;
    std::vector<DropdownMenu::Item> itemsToOpen;
    float scaleToOpen = 1.0f;
    DropdownMenu* lastOpened = nullptr;
};

/** Every test in a window starts from the embedded menu look and ends with it restored. */
class MenuWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

private:
    MenuStyle savedStyle;
};


/** A menu's box in screen coordinates. */
juce::Rectangle<int> boxOnScreen (const DropdownMenu& menu);
} // namespace velloran::test
