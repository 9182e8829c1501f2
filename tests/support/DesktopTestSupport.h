#pragma once

#include "QuietXErrors.h"
#include "widgets/DropdownMenu.h"

// Helpers shared by the test suites that put real windows and menus on the (virtual) desktop.
namespace velloran::test
{
/** Xlib reads the window system's events into its own queue while it waits for a reply,
    and an event queued like that (the "focus in" that follows a window taking the focus)
    is only handled when another event wakes the event loop, possibly much later, when it
    would move the focus back to the window. Sends the window a harmless event from a
    second connection so that everything queued before it is handled at the next pump. */
void wakeWindowEvents (juce::Component& window);

/** The screen point at the middle of a visible menu item (fails the test when not visible). */
juce::Point<int> itemCentreOnScreen (const DropdownMenu& menu, int index);
} // namespace velloran::test
