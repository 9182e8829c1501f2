#include "layout/ThemeReader.h"

#include "layout/LayoutReader.h"

#include <cmath>
#include <optional>

namespace velloran
{
namespace
{
    /** One colour channel of an rgba() part: blanks skipped, an optional sign, digits up to
        the first other character; only the low eight bits are kept (unsigned arithmetic
        wraps instead of overflowing, which keeps those bits intact). */
    juce::uint8 channelValue (const juce::String& part)
    {
        const auto trimmed = part.trimStart();
        auto text = trimmed.getCharPointer();
        bool negative = false;

        if (*text == '-' || *text == '+')
            negative = (text.getAndAdvance() == '-');

        juce::uint32 value = 0;

        while (text.isDigit())
            value = value * 10u + (juce::uint32) (text.getAndAdvance() - '0');

        return (juce::uint8) (negative ? 0u - value : value);
    }

    juce::StringArray splitAtEveryComma (const juce::String& text)
    {
        juce::StringArray parts;
        int start = 0;

        for (int comma = text.indexOfChar (','); comma >= 0; comma = text.indexOfChar (start, ','))
        {
            parts.add (text.substring (start, comma));
            start = comma + 1;
        }

        parts.add (text.substring (start));
        return parts;
    }

    /** Nothing unless the brackets hold exactly four parts. */
    std::optional<juce::Colour> rgbaColour (const juce::String& text)
    {
        const auto parts = splitAtEveryComma (text.substring (5, text.length() - 1));

        if (parts.size() != 4)
            return std::nullopt;

        // An alpha beyond 0 … 1 is limited to the byte's range instead of wrapping round.
        const auto scaledAlpha = parts[3].getDoubleValue() * 255.0;
        const auto alpha = std::isnan (scaledAlpha) ? 0.0 : juce::jlimit (0.0, 255.0, scaledAlpha);

        return juce::Colour (channelValue (parts[0]), channelValue (parts[1]), channelValue (parts[2]),
                             (juce::uint8) (int) alpha);
    }

    float fontSizeOf (const juce::var& value) { return (float) truncatedInt (value); }
} // namespace

juce::Colour parseThemeColour (const juce::String& text)
{
    if (text.startsWith ("rgba("))
    {
        if (auto colour = rgbaColour (text))
            return *colour;

        // A wrong number of parts is not an rgba colour; the hex form below cannot match
        // it either, so it ends as transparent black.
    }

    if (text.startsWith ("#") && text.length() == 7)
        return juce::Colour (0xFF000000 | (juce::uint32) text.substring (1).getHexValue32());

    return juce::Colour (0x00000000);
}

bool readMenuTheme (const juce::var& theme, MenuStyle& style)
{
    const auto& menu = theme["menu"];

    if (! menu.isObject())
        return false;

    style.bg = parseThemeColour (menu["bg"].toString());
    style.text = parseThemeColour (menu["text"].toString());
    style.border = parseThemeColour (menu["border"].toString());
    style.hoverBg = parseThemeColour (menu["hoverBg"].toString());
    style.selectedBg = parseThemeColour (menu["selectedBg"].toString());
    style.selectedText = parseThemeColour (menu["selectedText"].toString());
    style.disabledText = juce::Colour (0xFF9E9E9E);

    style.itemHeight = truncatedInt (menu["itemHeight"]);
    style.headerHeight = truncatedInt (menu["headerHeight"]);
    style.separatorHeight = truncatedInt (menu["separatorHeight"]);
    style.padding = truncatedInt (menu["padding"]);
    style.leftPad = truncatedInt (menu["leftPad"]);
    style.cornerRadius = truncatedInt (menu["cornerRadius"]);
    style.shadowMargin = truncatedInt (menu["shadowMargin"]);

    const auto& fonts = theme["fonts"];

    if (fonts.isObject())
    {
        style.menuSize = fontSizeOf (fonts["menuSize"]);
        style.menuHeaderSize = fontSizeOf (fonts["menuHeaderSize"]);
    }
    else
    {
        style.menuSize = 12.0f;
        style.menuHeaderSize = 10.0f;
    }

    return true;
}
} // namespace velloran
