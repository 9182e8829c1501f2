/*
 * Puts a real owner window with one pressable element on the desktop, opens DropdownMenus under
 * that element, and drives them by feeding mouse, wheel and key events straight to the window's
 * peer. After each event the message loop is pumped so timers and repaints run. The element's
 * press callback calls openMenu with the stored items and scale, and pressOnElement reads the
 * result back through lastOpened. MenuWindowTest swaps the shared menu style for the one loaded
 * from the embedded resources and restores the earlier one afterwards, so each test starts from
 * the same look.
 */
#include "MenuTestSupport.h"

#include "JuceCompat.h"
#include "layout/EmbeddedResources.h"
#include "layout/FigmaRenderer.h"

namespace velloran::test
{

// Computed once per process. The first call renders with the embedded resources and keeps the
// style the renderer left in the shared getMenuStyle(); later calls return that copy.
MenuStyle embeddedMenuStyle()
{
    // The renderer loads the fonts and the theme before it looks for the layout; without
    // one it stops there, which is all the menu needs.
    static const MenuStyle style = []
    {
        // The renderer writes into the shared style, so the caller's style is saved here and put
        // back once the loaded one has been copied out.
        const auto saved = getMenuStyle();
        FigmaRenderer renderer ([] (const juce::String& name)
        {
            // Every name except the layout file is looked up among the embedded resources.
            return name == "figma-elements.json" ? ResourceBytes {} : findEmbeddedResource (name);
        });
        renderer.load();

        auto loaded = getMenuStyle();
        getMenuStyle() = saved;
        return loaded;
    }();

    return style;
}

std::vector<DropdownMenu::Item> plainItems (std::initializer_list<int> ids)
{
    std::vector<DropdownMenu::Item> items;

    for (auto id : ids)
    {
        DropdownMenu::Item item;
        item.id = id;
        // The text follows the id, e.g. id 7 gives "Item 7".
        item.text = "Item " + juce::String (id);
        items.push_back (item);
    }

    return items;
}

DropdownMenu::Item itemWithSubmenu (int id, std::vector<DropdownMenu::Item> subItems)
{
    DropdownMenu::Item item;
    item.id = id;
    item.text = "More " + juce::String (id);
    item.subItems = std::move (subItems);
    return item;
}

void pump (int milliseconds)
{
    compat::runMessageLoopFor (milliseconds);
}

//==============================================================================
OwnerWindow::OwnerWindow (juce::Rectangle<int> screenBounds, juce::Rectangle<int> elementBounds)
{
    installQuietXErrorHandler();

    ownerComponent.setBounds (screenBounds);
    ownerComponent.setWantsKeyboardFocus (true);
    element.setBounds (elementBounds);
    ownerComponent.addAndMakeVisible (element);
    ownerComponent.addToDesktop (0);
    installQuietXErrorHandler();
    ownerComponent.setVisible (true);

    // Wait for the window to be mapped and focused, so that focus changes made by the
    // menu happen at once rather than when the window system catches up.
    for (int i = 0; i < 100 && ! (ownerComponent.isShowing() && ownerComponent.getPeer()->isFocused()); ++i)
    {
        // Focus is asked for again on each try, at most 100 tries 10 ms apart (about a second).
        // The loop stops as soon as the window shows and its peer is focused.
        ownerComponent.grabKeyboardFocus();
        pump (10);
    }

    // The menu opens inside mouseDown, while the button is still down; pressOnElement picks it up
    // from lastOpened.
    element.onPress = [this] (const juce::MouseEvent&)
    {
        lastOpened = openMenu (itemsToOpen, scaleToOpen);
    };

    juce::Desktop::setMousePosition ({ 5, 5 });   // the pointer starts away from the window
}

OwnerWindow::~OwnerWindow()
{
    // Clears any buttons left held by a test that pressed without releasing.
    juce::ModifierKeys::currentModifiers = {};

    // Each menu still on the owner is dismissed before the window leaves the desktop.
    for (auto* child : ownerComponent.getChildren())
        if (auto* menu = dynamic_cast<DropdownMenu*> (child))
            menu->dismiss();

    pump (30);   // the framework deletes the dismissed menus
    ownerComponent.removeFromDesktop();
    ownerComponent.removeAllChildren();
    pump (30);
}

DropdownMenu* OwnerWindow::openMenu (const std::vector<DropdownMenu::Item>& items, float scale)
{
    // Not deleted here: the menu owns itself, and the destructor's dismiss and pump let the
    // framework delete it.
    auto* menu = new DropdownMenu();
    menu->onItemChosen = [this] (int id)
    {
        chosen.push_back (id);
        // Stays true only if, at every callback, no component is modal and no visible DropdownMenu
        // is a child of the owner. One open menu makes it false for good.
        menuWasClosedWhenCalled = menuWasClosedWhenCalled && juce::Component::getNumCurrentlyModalComponents() == 0;

        for (auto* child : ownerComponent.getChildren())
            if (dynamic_cast<DropdownMenu*> (child) != nullptr && child->isVisible())
                menuWasClosedWhenCalled = false;
    };

    // show takes a screen point, so the corner is converted with localPointToGlobal.
    const auto corner = element.localPointToGlobal (juce::Point<int> (0, element.getHeight()));
    menu->show (corner, items, scale, &ownerComponent);
    return menu;
}

DropdownMenu* OwnerWindow::pressOnElement (const std::vector<DropdownMenu::Item>& items, bool leftButton)
{
    itemsToOpen = items;
    // Reset so that a press which opens nothing returns null rather than an earlier menu.
    lastOpened = nullptr;
    // Only the press is sent; the caller releases when it chooses.
    press (elementScreenCentre(), leftButton);
    return lastOpened;
}

juce::Point<int> OwnerWindow::elementScreenCentre() const
{
    return element.getScreenBounds().getCentre();
}

juce::Point<float> OwnerWindow::inPeer (juce::Point<int> screen) const
{
    // The owner is the component on the desktop, so its local coordinates are the peer's. E.g.
    // screen (150, 130) with the owner at (100, 100) gives (50, 30).
    return ownerComponent.getLocalPoint (nullptr, screen).toFloat();
}

void OwnerWindow::send (juce::Point<int> screen, juce::ModifierKeys buttons)
{
    // The window system updates the framework's modifier state before it delivers an event.
    juce::ModifierKeys::currentModifiers = buttons;
    // Going through the peer lets the framework hit-test and route the event to whatever component
    // lies under the point.
    ownerComponent.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer (screen), buttons,
                                                juce::MouseInputSource::defaultPressure,
                                                juce::MouseInputSource::defaultOrientation,
                                                juce::Time::currentTimeMillis());
}

void OwnerWindow::moveTo (juce::Point<int> screen)
{
    // The real pointer moves (the menu's timer reads it), and the move is delivered at
    // once: a warped pointer does not reliably produce motion events on a bare display.
    juce::Desktop::setMousePosition (screen);
    // Only the mouse-button bits are kept, so a move while a button is held arrives as a drag.
    send (screen, juce::ModifierKeys::currentModifiers.withOnlyMouseButtons());
    pump (40);
}

void OwnerWindow::press (juce::Point<int> screen, bool leftButton)
{
    moveTo (screen);
    send (screen, juce::ModifierKeys (leftButton ? juce::ModifierKeys::leftButtonModifier
                                                 : juce::ModifierKeys::rightButtonModifier));
}

void OwnerWindow::release (juce::Point<int> screen)
{
    // Empty modifiers mean no button is held, which ends the press.
    send (screen, {});
}

void OwnerWindow::click (juce::Point<int> screen, bool leftButton)
{
    press (screen, leftButton);
    release (screen);
    // Lets work triggered by the click, such as closing the menu, run before the caller checks.
    pump (40);
}

void OwnerWindow::pressEscape()
{
    // The peer hands the key to the focused component, so it reaches whichever menu level holds
    // focus.
    ownerComponent.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    pump (40);
}

void OwnerWindow::wheel (juce::Point<int> screen, float deltaY)
{
    moveTo (screen);
    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = false;
    // All flags off: a discrete, unreversed step whose size comes from deltaY alone.
    details.isSmooth = false;
    details.isInertial = false;
    ownerComponent.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, inPeer (screen),
                                                juce::Time::currentTimeMillis(), details);
    pump (20);
}

//==============================================================================
void MenuWindowTest::SetUp()
{
    // Saved before the swap so TearDown can restore whatever style was active before the test.
    savedStyle = getMenuStyle();
    getMenuStyle() = embeddedMenuStyle();
}

void MenuWindowTest::TearDown()
{
    getMenuStyle() = savedStyle;
}

juce::Rectangle<int> boxOnScreen (const DropdownMenu& menu)
{
    // getBox is in the menu's own coordinates and is mapped to the screen here.
    return menu.localAreaToGlobal (menu.getBox());
}
} // namespace velloran::test
