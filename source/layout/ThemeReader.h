#pragma once

#include "layout/MenuStyle.h"

#include <juce_core/juce_core.h>

// Reading the pop-up menu look out of "theme.json".
namespace velloran
{
/** A theme colour: "rgba(r, g, b, a)" with exactly four parts (a from 0 to 1) or "#rrggbb";
    anything else is transparent black. */
juce::Colour parseThemeColour (const juce::String& text);

/** Copies the "menu" and "fonts" values of a parsed theme into `style` (typefaces left as
    they are). Inside an existing "menu" or "fonts" object a missing key reads as empty, so
    the defaults survive only group by group. Returns false, changing nothing, when the
    theme has no "menu" object. */
bool readMenuTheme (const juce::var& theme, MenuStyle& style);
} // namespace velloran
