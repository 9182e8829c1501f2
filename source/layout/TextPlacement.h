#pragma once

#include <juce_graphics/juce_graphics.h>

namespace velloran
{
/** What decides where an element's text goes. */
struct TextPlacement
{
    bool hasTextBox = false;
    juce::Rectangle<int> textBox;           // relative to the element
    bool dynamicText = false;               // text the program changes at run time
    bool decorated = false;                 // the element has a picture or a visible fill
    float fontHeight = 0.0f;                // the font's height in pixels
    juce::Rectangle<int> componentBounds;   // the component's local bounds (maybe grown for text)
    int layoutWidth = 0, layoutHeight = 0;  // the element's layout size W × H
};

/** The rectangle the text is drawn in. Without a box: the whole component. Over a picture
    or fill: one font-height line centred on the box's centre line. Otherwise the box, grown
    so the text fits. A dynamic text always runs to the element's right edge. */
juce::Rectangle<int> textRectangleFor (const TextPlacement& placement);
} // namespace velloran
