#include "layout/LayoutColours.h"

namespace velloran
{
namespace
{
    // "ff" in front gives colours without their own alpha an opaque one; a string that
    // brings eight digits pushes it out, because only the last eight digits are kept.
    juce::uint32 argbFromHex (const juce::String& text)
    {
        return (juce::uint32) ("ff" + text.trimCharactersAtStart ("#")).getHexValue32();
    }
} // namespace

juce::Colour parseLayoutColour (const juce::String& text, float alpha)
{
    if (text.isEmpty())
        return juce::Colour (0x00000000);

    const juce::Colour colour (argbFromHex (text));

    if (alpha >= 1.0f)
        return colour;

    if (alpha > 0.0f)
        return colour.withAlpha ((juce::uint8) juce::jlimit (0, 255, juce::roundToInt (alpha * 255.0f)));

    return colour.withAlpha ((juce::uint8) 0);
}

juce::Colour parseShadowColour (const juce::String& text, float alpha)
{
    // Read the same way, "" would be "ff" alone: pure blue. A shadow without a colour is
    // black, the design tool's own default.
    if (text.trimCharactersAtStart ("#").isEmpty())
        return juce::Colours::black.withAlpha (juce::jlimit (0.0f, 1.0f, alpha));

    return juce::Colour (argbFromHex (text)).withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
}

juce::Justification alignmentFor (const juce::String& textAlignHorizontal)
{
    if (textAlignHorizontal == "CENTER")
        return juce::Justification::centredTop;

    if (textAlignHorizontal == "RIGHT")
        return juce::Justification::topRight;

    return juce::Justification::topLeft;
}
} // namespace velloran
