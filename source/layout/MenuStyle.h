#pragma once

#include <juce_graphics/juce_graphics.h>

/** The look of every pop-up menu: one record for the whole process, built with these
    defaults on first use and overwritten from "theme.json" when the layout loads. */
struct MenuStyle
{
    juce::Colour bg { 0xFFD4D4D4 };
    juce::Colour text { 0xFF1D1D1F };
    juce::Colour border { 0xFFC2C1C1 };
    juce::Colour hoverBg { 0x59007AFF };
    juce::Colour selectedBg { 0xFF007AFF };
    juce::Colour selectedText { 0xFFFFFFFF };
    juce::Colour disabledText { 0xFF9E9E9E };
    float menuSize = 12.0f;
    float menuHeaderSize = 10.0f;
    int itemHeight = 24;
    int headerHeight = 18;
    int separatorHeight = 9;
    int padding = 4;
    int leftPad = 18;
    int cornerRadius = 6;
    int shadowMargin = 16;
    juce::Typeface::Ptr typeface;        // DM Sans regular, once the fonts are loaded
    juce::Typeface::Ptr boldTypeface;    // DM Sans bold
};

/** The shared menu style (created on first use, safely from any thread). */
MenuStyle& getMenuStyle();
