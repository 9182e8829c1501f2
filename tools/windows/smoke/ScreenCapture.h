#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velloran::smoke
{
/** What the screen shows inside `component` (which must be on the desktop), read back from
    the display with GDI. A hosted VST3 editor draws into its own child window, so JUCE's
    component snapshots of the host side are blank; the screen is where its pixels are. */
juce::Image captureFromScreen (juce::Component& component);

/** The number of distinct colours in an image (an editor that painted nothing has one). */
int countColours (const juce::Image& image);
} // namespace velloran::smoke
