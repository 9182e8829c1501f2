#include "widgets/DropdownMenu.h"

#include "widgets/DropdownMenuAccessibility.h"
#include "widgets/DropdownMenuGeometry.h"

namespace
{
// How often an open menu follows a held button or a hover change waiting in the safe triangle.
constexpr int followIntervalMs = 16;

// The live pointer position in logical screen pixels: JUCE's main mouse source already
// divides the raw position by the desktop scale factor.
juce::Point<int> pointerScreenPosition()
{
    return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
}

bool isChoosable (const DropdownMenu::Item& item)
{
    return ! item.isSeparator && item.isEnabled && item.subItems.empty();
}
} // namespace

DropdownMenu::DropdownMenu()
{
    setOpaque (false);
}

DropdownMenu::~DropdownMenu()
{
    // The framework deletes a top-level menu whose owner went away without a dismissal:
    // nothing may go on ticking or listening after that.
    stopTimer();
    removeKeyListener (this);
    submenu.reset();
}

//==============================================================================
void DropdownMenu::show (juce::Point<int> screenPosition, const std::vector<Item>& newItems, float newScale,
                         juce::Component* ownerComponent)
{
    if (ownerComponent == nullptr)
    {
        // Nothing to open in; a menu handed over with `new` must not be left behind.
        jassertfalse;
        delete this;
        return;
    }

    openAt (screenPosition, newItems, newScale, ownerComponent, nullptr);
}

void DropdownMenu::openAt (juce::Point<int> screenPosition, const std::vector<Item>& newItems, float newScale,
                           juce::Component* ownerComponent, DropdownMenu* parent)
{
    namespace geometry = velloran::dropdown;
    const auto& style = getMenuStyle();

    items = newItems;
    scale = newScale;
    owner = ownerComponent;
    parentMenu = parent;
    hoveredIndex = -1;
    openSubmenuIndex = -1;
    scrollOffset = 0;
    metrics = geometry::scaledMetrics (style, scale);

    const auto width = geometry::contentWidth (items, geometry::itemFont (style, scale), metrics.leftPad, scale);
    contentHeight = geometry::contentHeight (items, metrics);
    visibleHeight = contentHeight;

    if (parent == nullptr)
    {
        const auto position = owner->getLocalPoint (nullptr, screenPosition);
        const auto placement = geometry::placeTopLevel (position, width, contentHeight, owner->getLocalBounds(),
                                                        metrics, scale);
        panel = placement.panel;
        visibleHeight = placement.visibleHeight;

        // Covering the whole owner lets the menu see every click outside its box.
        setBounds (owner->getLocalBounds());
        owner->addChildComponent (this);
    }
    else
    {
        // Every submenu, at any depth, lies in the top-level menu.
        auto& top = topLevelMenu();
        const auto position = top.getLocalPoint (nullptr, screenPosition);
        setBounds (geometry::placeSubmenu (position, width, contentHeight, top.getLocalBounds(), metrics, scale));
        panel = getLocalBounds();
        top.addChildComponent (this);
    }

    createAccessibleItems();
    open = true;
    setVisible (true);
    toFront (true);
    setWantsKeyboardFocus (true);
    grabKeyboardFocus();
    addKeyListener (this);

    if (isSubmenu())
        return;

    enterModalState (true, nullptr, true);

    // Opened from a press that is still held: the release chooses (press-drag-release).
    if (juce::ModifierKeys::currentModifiers.isLeftButtonDown())
    {
        dragSelect = true;
        buttonWasDown = true;
        startTimer (followIntervalMs);
    }
}

//==============================================================================
juce::Rectangle<int> DropdownMenu::viewport() const
{
    const auto box = getBox();
    return { box.getX(), box.getY() + metrics.padding, box.getWidth(), visibleHeight };
}

int DropdownMenu::rowTop (int index) const
{
    return viewport().getY() - scrollOffset + velloran::dropdown::rowOffset (items, index, metrics);
}

int DropdownMenu::itemIndexAt (juce::Point<int> position) const
{
    return velloran::dropdown::itemIndexAt (items, position, getBox(), viewport(), scrollOffset, metrics);
}

DropdownMenu& DropdownMenu::topLevelMenu() noexcept
{
    auto* menu = this;

    while (menu->parentMenu != nullptr)
        menu = menu->parentMenu;

    return *menu;
}

juce::Point<int> DropdownMenu::pointerPosition() const
{
    return getLocalPoint (nullptr, pointerScreenPosition());
}

bool DropdownMenu::isInSafeTriangle (juce::Point<int> pointer) const
{
    if (submenu == nullptr)
        return false;

    const auto bounds = getLocalArea (submenu->getParentComponent(), submenu->getBounds());
    const auto edgeX = bounds.getX() + metrics.shadowMargin;

    return velloran::dropdown::isInSafeTriangle (lastMousePosition, { edgeX, bounds.getY() },
                                                 { edgeX, bounds.getBottom() }, pointer);
}

bool DropdownMenu::containsInSubmenus (juce::Point<int> position) const
{
    for (auto* menu = submenu.get(); menu != nullptr; menu = menu->submenu.get())
        if (menu->isVisible() && menu->getLocalBounds().contains (menu->getLocalPoint (this, position)))
            return true;

    return false;
}

bool DropdownMenu::isInSubmenuChain (const juce::Component* component) const
{
    if (component == nullptr)
        return false;

    for (auto* menu = submenu.get(); menu != nullptr; menu = menu->submenu.get())
        if (component == menu || menu->isParentOf (component))
            return true;

    return false;
}

//==============================================================================
void DropdownMenu::setHovered (int index)
{
    setHoveredAt (index, pointerPosition());
}

void DropdownMenu::setHoveredAt (int index, juce::Point<int> pointer)
{
    if (openSubmenuIndex >= 0 && openSubmenuIndex != index && isInSafeTriangle (pointer))
    {
        // On its way to the open submenu the pointer may cross other rows: wait and see.
        pendingIndex = index;

        if (! pendingHover)
        {
            pendingHover = true;
            startTimer (followIntervalMs);
        }

        return;
    }

    cancelPendingHover();
    hoveredIndex = index;
    repaintPanel();

    if (juce::isPositiveAndBelow (index, items.size()) && ! items[(size_t) index].subItems.empty())
        showSubmenu (index);
    else if (submenu != nullptr)
        closeSubmenu();
}

void DropdownMenu::cancelPendingHover()
{
    pendingHover = false;
    pendingIndex = -1;

    if (! dragSelect)
        stopTimer();
}

void DropdownMenu::showSubmenu (int index)
{
    if (index == openSubmenuIndex)
        return;

    closeSubmenu();

    if (! juce::isPositiveAndBelow (index, items.size()) || items[(size_t) index].subItems.empty())
        return;

    const auto& subItems = items[(size_t) index].subItems;
    const auto subWidth = velloran::dropdown::contentWidth (subItems, velloran::dropdown::itemFont (getMenuStyle(), scale),
                                                            metrics.leftPad, scale);
    const auto box = getBox();
    juce::Point<int> anchor (box.getRight(), rowTop (index));

    if (velloran::dropdown::submenuOpensLeft (topLevelMenu().getScreenBounds().getRight(),
                                              localPointToGlobal (anchor).x, subWidth))
        anchor.x = box.getX() - subWidth;

    // Known as the open submenu before it takes the focus, so that the focus moving to it
    // is not mistaken for the menu losing it.
    openSubmenuIndex = index;
    submenu = std::make_unique<DropdownMenu>();
    submenu->openAt (localPointToGlobal (anchor), subItems, scale, owner, this);
}

void DropdownMenu::closeSubmenu()
{
    if (submenu != nullptr)
    {
        submenu->dismiss();
        submenu.reset();
    }

    openSubmenuIndex = -1;
}

//==============================================================================
void DropdownMenu::selectItem (int index)
{
    if (! juce::isPositiveAndBelow (index, items.size()) || ! isChoosable (items[(size_t) index]))
        return;

    auto& top = topLevelMenu();

    if (! top.open)
        return;   // a late event after the menu closed without a choice

    const auto id = items[(size_t) index].id;
    auto callback = std::move (top.onItemChosen);
    top.onItemChosen = nullptr;

    // Closing the top-level menu deletes this menu if it is a submenu: from here on only
    // locals are used.
    top.dismiss();

    if (callback != nullptr)
        callback (id);
}

void DropdownMenu::dismiss()
{
    if (! open)
        return;

    // Cleared first: hiding moves the keyboard focus, which calls back into focusLost.
    open = false;
    dragSelect = false;
    buttonWasDown = false;
    cancelPendingHover();
    stopTimer();
    closeSubmenu();
    removeKeyListener (this);

    if (! isSubmenu())
        exitModalState (0);   // the framework deletes the menu once it has left the modal state

    setVisible (false);
}

void DropdownMenu::repaintPanel()
{
    // A top-level menu covers its whole owner to see clicks outside; only its box changes.
    repaint (panel);
}

//==============================================================================
bool DropdownMenu::hitTest (int x, int y)
{
    // Submenus of every depth are children of the top-level menu, so all of them count here.
    return panel.contains (x, y) || containsInSubmenus ({ x, y });
}

void DropdownMenu::mouseMove (const juce::MouseEvent& event)
{
    const auto position = event.getPosition();
    const auto index = itemIndexAt (position);

    if (index != hoveredIndex)
        setHoveredAt (index, position);

    lastMousePosition = position;
}

void DropdownMenu::mouseExit (const juce::MouseEvent&)
{
    cancelPendingHover();

    if (submenu == nullptr || ! submenu->isVisible())
    {
        hoveredIndex = -1;
        repaintPanel();
    }
}

void DropdownMenu::mouseDown (const juce::MouseEvent& event)
{
    if (! isSubmenu() && ! panel.contains (event.getPosition()))
        dismiss();
}

void DropdownMenu::mouseUp (const juce::MouseEvent& event)
{
    selectItem (itemIndexAt (event.getPosition()));
}

void DropdownMenu::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (visibleHeight >= contentHeight)
        return;

    scrollOffset = velloran::dropdown::scrolledOffset (scrollOffset, wheel.deltaY, metrics.itemHeight,
                                                       contentHeight, visibleHeight);
    placeAccessibleItems();
    repaintPanel();
}

bool DropdownMenu::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto mods = key.getModifiers();

    if (key.getKeyCode() != juce::KeyPress::escapeKey || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return handleNavigationKey (key);

    // Escape in a submenu closes every level, like Escape in the top-level menu.
    topLevelMenu().dismiss();
    return true;
}

void DropdownMenu::focusLost (FocusChangeType)
{
    if (! open)
        return;

    // The focus moving between the levels of this menu is not leaving it; moving anywhere
    // else closes every level, whichever level had it.
    auto& top = topLevelMenu();
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused == &top || top.isInSubmenuChain (focused))
        return;

    top.dismiss();
}

void DropdownMenu::inputAttemptWhenModal()
{
    dismiss();
}

//==============================================================================
void DropdownMenu::timerCallback()
{
    if (dragSelect && ! followDragSelection())
    {
        // The button was released: this tick ends with the choice (or without one).
        if (! open || ! pendingHover)
            stopTimer();

        return;
    }

    if (open && pendingHover)
        resolvePendingHover();

    if (! open || (! dragSelect && ! pendingHover))
        stopTimer();
}

bool DropdownMenu::followDragSelection()
{
    const auto screen = pointerScreenPosition();
    const auto point = getLocalPoint (nullptr, screen);
    const auto overItem = itemIndexAt (point);
    auto overSubItem = -1;
    auto overSubmenu = false;

    if (submenu != nullptr && submenu->isVisible())
    {
        const auto subPoint = submenu->getLocalPoint (nullptr, screen);
        overSubItem = submenu->itemIndexAt (subPoint);
        overSubmenu = overSubItem >= 0 || submenu->getLocalBounds().contains (subPoint);
    }

    if (overSubmenu)
    {
        cancelPendingHover();

        if (hoveredIndex != openSubmenuIndex)
        {
            hoveredIndex = openSubmenuIndex;   // the parent row stays lit
            repaintPanel();
        }

        if (overSubItem >= 0 && overSubItem != submenu->hoveredIndex)
        {
            submenu->hoveredIndex = overSubItem;
            submenu->repaintPanel();
        }
    }
    else if (overItem != hoveredIndex)
    {
        setHoveredAt (overItem, point);
    }

    lastMousePosition = point;

    const auto buttonIsDown = juce::ModifierKeys::currentModifiers.isLeftButtonDown();

    if (buttonWasDown && ! buttonIsDown)
    {
        dragSelect = false;

        if (overSubItem >= 0 && submenu != nullptr)
            submenu->selectItem (overSubItem);
        else if (overItem >= 0)
            selectItem (overItem);

        return false;
    }

    buttonWasDown = buttonIsDown;

    if (! buttonIsDown)
        dragSelect = false;

    return true;
}

void DropdownMenu::resolvePendingHover()
{
    const auto screen = pointerScreenPosition();
    const auto pointer = getLocalPoint (nullptr, screen);

    if (submenu != nullptr && submenu->isVisible() && submenu->getScreenBounds().contains (screen))
    {
        cancelPendingHover();   // arrived in the submenu
        lastMousePosition = pointer;
        return;
    }

    if (isInSafeTriangle (pointer))
    {
        lastMousePosition = pointer;   // still on the way: no timeout
        return;
    }

    const auto index = pendingIndex;
    cancelPendingHover();
    lastMousePosition = pointer;
    hoveredIndex = index;
    repaintPanel();

    if (juce::isPositiveAndBelow (index, items.size()) && ! items[(size_t) index].subItems.empty())
        showSubmenu (index);
    else
        closeSubmenu();
}
