/*
 * Finds menu rows on screen by asking the menu itself which item lies under each point. Also wakes
 * a window's X event loop with a message sent from a separate display connection.
 */
#include "DesktopTestSupport.h"

#include <gtest/gtest.h>

namespace velloran::test
{
juce::Point<int> itemCentreOnScreen (const DropdownMenu& menu, int index)
{
    const auto box = menu.getBox();
    int first = -1, last = -1;

    // Probes every pixel row of the box down its centre column and keeps the first and last y that
    // hit the item, so the midpoint holds for any row height or scroll offset. E.g. hits from 30
    // to 53 give y 41.
    for (int y = box.getY(); y < box.getBottom(); ++y)
    {
        if (menu.itemIndexAt ({ box.getCentreX(), y }) == index)
        {
            if (first < 0)
                first = y;

            last = y;
        }
    }

    EXPECT_GE (first, 0) << "item " << index << " is not visible";
    return menu.localPointToGlobal (juce::Point<int> (box.getCentreX(), (first + last) / 2));
}
} // namespace velloran::test

// Last in the file: Xlib's macros clash with JUCE names.
#include <X11/Xlib.h>

namespace velloran::test
{
void wakeWindowEvents (juce::Component& window)
{
    // A second connection, opened and closed here, so the event arrives from outside the window's
    // own connection.
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return;

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = (::Window) (juce::pointer_sized_uint) window.getWindowHandle();
    event.xclient.format = 32;
    event.xclient.message_type = XInternAtom (display, "VELLORAN_TEST_WAKE", False);
    // With NoEventMask and propagate False, the event goes to the window's creating client.
    XSendEvent (display, event.xclient.window, False, NoEventMask, &event);
    XFlush (display);
    XCloseDisplay (display);
}
} // namespace velloran::test
