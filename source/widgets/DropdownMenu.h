#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class DropdownMenuItemAccessibility;

/** The editor's own pop-up menu, drawn in the theme's menu look (`getMenuStyle`) and
    scaled with the window. A top-level menu is made with `new`, handed its items by
    `show`, lives as a modal child covering its owner and deletes itself once closed.
    Press-drag-release, hover-opened submenus (with a safe triangle towards an open
    submenu), wheel scrolling of a shortened menu and Escape are handled here; only the
    top-level menu's `onItemChosen` is ever called, once at most, after every level closed.
    The keyboard works it too (arrows, Home, End, Return, Space, Right and Left into and out
    of submenus), and each item reads as a menu item to an accessibility client
    (DropdownMenuAccessibility.cpp); its title is the menu's component title. */
class DropdownMenu : public juce::Component,
                     public juce::KeyListener,
                     private juce::Timer
{
public:
    struct Item
    {
        juce::String text;
        juce::String prefix;              // when not empty shown as: prefix, two spaces, text
        int id = 0;                       // what `onItemChosen` receives
        bool isSelected = false;          // the current choice: tick and selected colours
        bool isEnabled = true;
        bool isSeparator = false;
        std::vector<Item> subItems;       // not empty: hovering opens a submenu
    };

    /** The menu look's sizes multiplied by the menu's scale and rounded. */
    struct Metrics
    {
        int itemHeight = 0, separatorHeight = 0, padding = 0, leftPad = 0, cornerRadius = 0, shadowMargin = 0;
    };

    DropdownMenu();
    ~DropdownMenu() override;

    /** Lays the menu out and opens it with its box just below `screenPosition`, inside
        `owner` (a top-level menu; a null owner deletes the menu at once). Submenus are
        opened by their parent menu through `showSubmenu`. */
    void show (juce::Point<int> screenPosition, const std::vector<Item>& items, float scale, juce::Component* owner);

    /** Called with the chosen item's id after the whole menu has closed; never when it is
        dismissed without a choice. Assign before `show`. */
    std::function<void (int id)> onItemChosen;

    /** Opens the submenu of item `index` (closing any other); nothing if it has no sub-items. */
    void showSubmenu (int index);

    /** Highlights item `index` (−1: none), opening or closing submenus; towards an open
        submenu the change waits while the pointer stays in the safe triangle. */
    void setHovered (int index);

    /** Chooses item `index` if it can be chosen: the whole menu closes, then the top-level
        menu's `onItemChosen` is called with the item's id. */
    void selectItem (int index);

    /** Closes this menu and every submenu below it (a top-level menu then deletes itself). */
    void dismiss();

    /** Highlights item `index` as the arrow keys do: without opening its submenu, scrolled
        into view, and with an accessibility client's focus on it. */
    void highlightFromKeyboard (int index);

    /** Opens the submenu of item `index` with its first item highlighted. */
    void showSubmenuFromKeyboard (int index);

    /** For a menu opened from the keyboard: highlights the ticked item, or else the first
        one that can be highlighted, so that the arrows and Return work at once. */
    void startKeyboardNavigation();

    /** The item whose row lies under `position` (this component's coordinates), or −1. */
    int itemIndexAt (juce::Point<int> position) const;

    // The state a client or a test may look at.
    bool isOpen() const noexcept                  { return open; }
    bool isSubmenu() const noexcept               { return parentMenu != nullptr; }
    int getHoveredIndex() const noexcept          { return hoveredIndex; }
    int getOpenSubmenuIndex() const noexcept      { return openSubmenuIndex; }
    DropdownMenu* getSubmenu() const noexcept     { return submenu.get(); }
    juce::Rectangle<int> getPanel() const noexcept { return panel; }
    juce::Rectangle<int> getBox() const noexcept  { return panel.reduced (metrics.shadowMargin); }
    int getScrollOffset() const noexcept          { return scrollOffset; }
    int getVisibleHeight() const noexcept         { return visibleHeight; }
    int getContentHeight() const noexcept         { return contentHeight; }
    bool isHoverChangePending() const noexcept    { return pendingHover; }
    bool isDragSelecting() const noexcept         { return dragSelect; }

    // juce::Component
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void paint (juce::Graphics&) override;
    bool hitTest (int x, int y) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void focusLost (FocusChangeType) override;
    void inputAttemptWhenModal() override;

    // juce::KeyListener
    bool keyPressed (const juce::KeyPress&, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;

private:
    void timerCallback() override;
    bool followDragSelection();   // false once the button was released
    void resolvePendingHover();

    void openAt (juce::Point<int> screenPosition, const std::vector<Item>& items, float scale,
                 juce::Component* owner, DropdownMenu* parent);
    void setHoveredAt (int index, juce::Point<int> pointer);
    void cancelPendingHover();
    void closeSubmenu();
    void repaintPanel();
    DropdownMenu& topLevelMenu() noexcept;
    bool isInSafeTriangle (juce::Point<int> pointer) const;
    bool containsInSubmenus (juce::Point<int> position) const;
    bool isInSubmenuChain (const juce::Component*) const;
    juce::Point<int> pointerPosition() const;
    int rowTop (int index) const;
    juce::Rectangle<int> viewport() const;

    // Keyboard and accessibility (DropdownMenuAccessibility.cpp).
    void createAccessibleItems();
    void placeAccessibleItems();
    void moveHighlight (int direction);
    bool handleNavigationKey (const juce::KeyPress&);

    void paintShadowAndBox (juce::Graphics&, juce::Rectangle<int> box) const;
    void paintRows (juce::Graphics&, juce::Rectangle<int> box) const;
    void paintScrollThumb (juce::Graphics&, juce::Rectangle<int> box) const;

    std::vector<Item> items;
    float scale = 1.0f;
    Metrics metrics;
    juce::Component::SafePointer<juce::Component> owner;
    juce::Rectangle<int> panel;
    int hoveredIndex = -1;
    int openSubmenuIndex = -1;
    std::unique_ptr<DropdownMenu> submenu;
    DropdownMenu* parentMenu = nullptr;
    int scrollOffset = 0;
    int visibleHeight = 0;
    int contentHeight = 0;
    bool pendingHover = false;
    int pendingIndex = -1;
    juce::Point<int> lastMousePosition;
    bool dragSelect = false;
    bool buttonWasDown = false;
    bool open = false;
    std::vector<std::unique_ptr<DropdownMenuItemAccessibility>> accessibleItems;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DropdownMenu)
};
