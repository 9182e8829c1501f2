// Reading the menu look out of "theme.json".

#include "layout/EmbeddedResources.h"
#include "layout/ThemeReader.h"

#include <gtest/gtest.h>

using namespace velloran;

TEST (ThemeColour, Forms)
{
    struct Case { const char* text; juce::uint32 expected; };

    const Case cases[] {
        { "rgba(0,122,255,0.35)", 0x59007AFF },
        { "rgba(100, 200, 255, 0.95)", 0xF264C8FF },   // blanks after the commas
        { "rgba(300,0,0,1)", 0xFF2C0000 },             // only the low eight bits of a channel
        { "rgba(1,2,3,7)", 0xFF010203 },               // an alpha beyond 1 is limited
        { "rgba(1,2,3)", 0x00000000 },                 // three parts: not a colour
        { "rgba(1,2,3,4,5)", 0x00000000 },
        { "#1a1a2e", 0xFF1A1A2E },
        { "#1a1a2e80", 0x00000000 },                   // only "#rrggbb"
        { "#abc", 0x00000000 },
        { "rgb(1,2,3)", 0x00000000 },
        { "red", 0x00000000 },
        { "", 0x00000000 },
    };

    for (auto& c : cases)
        EXPECT_EQ (parseThemeColour (c.text).getARGB(), c.expected) << c.text;
}

TEST (MenuTheme, EmbeddedTheme)
{
    const auto text = utf8TextOf (findEmbeddedResource ("theme.json"));
    ASSERT_TRUE (text.has_value());

    MenuStyle style;
    ASSERT_TRUE (readMenuTheme (juce::JSON::parse (*text), style));

    EXPECT_EQ (style.bg.getARGB(), 0xFFD4D4D4u);
    EXPECT_EQ (style.text.getARGB(), 0xFF1D1D1Fu);
    EXPECT_EQ (style.border.getARGB(), 0xFFC2C1C1u);
    EXPECT_EQ (style.hoverBg.getARGB(), 0x59007AFFu);
    EXPECT_EQ (style.selectedBg.getARGB(), 0xFF007AFFu);
    EXPECT_EQ (style.selectedText.getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (style.disabledText.getARGB(), 0xFF9E9E9Eu);
    EXPECT_FLOAT_EQ (style.menuSize, 12.0f);
    EXPECT_FLOAT_EQ (style.menuHeaderSize, 0.0f);   // "fonts" exists without it
    EXPECT_EQ (style.itemHeight, 24);
    EXPECT_EQ (style.headerHeight, 18);
    EXPECT_EQ (style.separatorHeight, 9);
    EXPECT_EQ (style.padding, 4);
    EXPECT_EQ (style.leftPad, 24);
    EXPECT_EQ (style.cornerRadius, 6);
    EXPECT_EQ (style.shadowMargin, 8);
}

TEST (MenuTheme, DefaultsHoldOnlyGroupWise)
{
    const MenuStyle defaults;

    {
        MenuStyle style;
        EXPECT_FALSE (readMenuTheme (juce::JSON::parse (R"({"fonts": {"menuSize": 20}})"), style));
        EXPECT_EQ (style.shadowMargin, defaults.shadowMargin);
        EXPECT_FLOAT_EQ (style.menuSize, defaults.menuSize);
    }
    {
        MenuStyle style;
        style.menuSize = 99.0f;
        ASSERT_TRUE (readMenuTheme (juce::JSON::parse (R"({"menu": {"itemHeight": 30.7}})"), style));
        EXPECT_EQ (style.itemHeight, 30);
        EXPECT_EQ (style.shadowMargin, 0);                 // missing inside "menu": 0, not 16
        EXPECT_TRUE (style.bg.isTransparent());            // missing colour: transparent
        EXPECT_FLOAT_EQ (style.menuSize, 12.0f);           // no "fonts": both sizes default
        EXPECT_FLOAT_EQ (style.menuHeaderSize, 10.0f);
    }
    {
        MenuStyle style;
        ASSERT_TRUE (readMenuTheme (juce::JSON::parse (R"({"menu": {}, "fonts": {"menuSize": 13.9, "menuHeaderSize": 9}})"), style));
        EXPECT_FLOAT_EQ (style.menuSize, 13.0f);
        EXPECT_FLOAT_EQ (style.menuHeaderSize, 9.0f);
    }
    {
        MenuStyle style;
        EXPECT_FALSE (readMenuTheme (juce::JSON::parse ("not json"), style));
        EXPECT_FALSE (readMenuTheme (juce::JSON::parse (R"({"menu": "#ffffff"})"), style));
        EXPECT_EQ (style.bg, defaults.bg);
    }
}
