#include "layout/TextPlacement.h"

#include <cmath>

namespace velloran
{
juce::Rectangle<int> textRectangleFor (const TextPlacement& p)
{
    if (! p.hasTextBox)
        return p.componentBounds.withZeroOrigin();

    const auto& box = p.textBox;
    const auto lineHeight = juce::roundToInt (p.fontHeight);
    const auto centredLineY = box.getY() + box.getHeight() / 2 - lineHeight / 2;

    if (p.dynamicText)
    {
        if (p.decorated)
            return { box.getX(), centredLineY, p.layoutWidth - box.getX(), lineHeight };

        return { box.getX(), box.getY(), p.layoutWidth - box.getX(),
                 juce::jmax (box.getHeight(), lineHeight) + (int) std::ceil (p.fontHeight * 0.2f) };
    }

    if (p.decorated)
        return { box.getX(), centredLineY, box.getWidth(), lineHeight };

    // A font as tall as the element itself gets half a line of extra width, so that its
    // wider glyphs are not cut off.
    const auto extraWidth = p.fontHeight >= (float) p.layoutHeight ? (int) std::ceil (p.fontHeight * 0.5f) : 0;
    return { box.getX(), box.getY(), box.getWidth() + extraWidth, box.getHeight() };
}
} // namespace velloran
