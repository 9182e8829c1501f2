#pragma once

#include "widgets/DropdownMenu.h"

// Helpers shared by the test suites that put real windows and menus on the (virtual) desktop.
namespace velloran::test
{
/** A bare virtual display has no window manager: showing a window raises BadAtom, which
    Xlib's default handler turns into an exit. Installs a handler that ignores X errors. */
void installQuietXErrorHandler();

/** The screen point at the middle of a visible menu item (fails the test when not visible). */
juce::Point<int> itemCentreOnScreen (const DropdownMenu& menu, int index);
} // namespace velloran::test
