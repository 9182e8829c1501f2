// Reading "figma-elements.json": colours, alignment, the always / if-present rules and
// the precedence of "text" over "visuals".

#include "layout/LayoutColours.h"
#include "layout/LayoutReader.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velloran;

namespace
{
ElementProperties read (const char* json)
{
    ElementProperties properties;
    readElementProperties (juce::JSON::parse (json), properties);
    return properties;
}
} // namespace

TEST (LayoutColour, ReadsHexWithAlphaReplacement)
{
    struct Case { const char* text; float alpha; juce::uint32 expected; };

    const Case cases[] {
        { "", 1.0f, 0x00000000 },               // empty: transparent black
        { "", 0.5f, 0x00000000 },
        { "#f1ffcc", 1.0f, 0xFFF1FFCC },        // "ff" in front makes it opaque
        { "f1ffcc", 1.0f, 0xFFF1FFCC },         // the "#" is optional
        { "##f1ffcc", 1.0f, 0xFFF1FFCC },       // every leading "#" goes
        { "#80f1ffcc", 1.0f, 0x80F1FFCC },      // eight digits keep their own alpha
        { "#123456789", 1.0f, 0x23456789 },     // only the last eight digits count
        { "#12zz34", 1.0f, 0x00FF1234 },        // non-hex skipped: "ff1234" has no alpha byte
        { "#f1ffcc", 0.5f, 0x80F1FFCC },        // 127.5 rounds to 128
        { "#f1ffcc", 0.35f, 0x59F1FFCC },
        { "#f1ffcc", 0.0f, 0x00F1FFCC },
        { "#f1ffcc", -2.0f, 0x00F1FFCC },
        { "#80f1ffcc", 3.0f, 0x80F1FFCC },      // alpha ≥ 1 keeps the byte from the string
    };

    for (auto& c : cases)
        EXPECT_EQ (parseLayoutColour (c.text, c.alpha).getARGB(), c.expected) << c.text << " alpha " << c.alpha;
}

TEST (LayoutColour, ShadowColoursHaveNoEmptyCase)
{
    // The shadow reading skips the empty-string rule: "" is black with the given alpha.
    EXPECT_EQ (parseShadowColour ("", 0.35f), juce::Colours::black.withAlpha (0.35f));   // not "ff": blue
    EXPECT_EQ (parseShadowColour ("#", 1.0f), juce::Colours::black);
    EXPECT_EQ (parseShadowColour ("#000000", 0.7f), juce::Colours::black.withAlpha (0.7f));
    EXPECT_EQ (parseShadowColour ("#102030", 1.0f).getARGB(), 0xFF102030u);
    EXPECT_EQ (parseShadowColour ("#102030", 0.0f).getAlpha(), 0);
}

TEST (LayoutColour, AlignmentMapping)
{
    EXPECT_EQ (alignmentFor ("CENTER"), juce::Justification::centredTop);
    EXPECT_EQ (alignmentFor ("RIGHT"), juce::Justification::topRight);

    for (auto* other : { "LEFT", "JUSTIFIED", "center", "" })
        EXPECT_EQ (alignmentFor (other), juce::Justification::topLeft) << other;
}

TEST (LayoutReader, EntryCases)
{
    struct Case
    {
        const char* what;
        const char* json;
        std::function<void (const ElementProperties&)> check;
    };

    const Case cases[] {
        { "absent keys read empty, optional keys keep defaults", R"({})",
          [] (auto& p) {
              EXPECT_TRUE (p.name.isEmpty());
              EXPECT_EQ (p.roundedBounds, juce::Rectangle<int>());
              EXPECT_FALSE (p.isBg);
              EXPECT_FLOAT_EQ (p.opacity, 1.0f);
              EXPECT_EQ (p.numFrames, 1);
              EXPECT_EQ (p.justification, juce::Justification::centredLeft);
              EXPECT_EQ (p.textColour, juce::Colours::white);
              EXPECT_EQ (p.fontWeight, 400);
              EXPECT_FALSE (p.hasShadow || p.hasInnerShadow || p.hasBackgroundBlur || p.hasTextBox || p.hasRadialGradient);
          } },
        { "rounded component bounds, float layout bounds",
          R"({"x": 290.857177734375, "y": 199, "width": 64.5, "height": 55.4})",
          [] (auto& p) {
              EXPECT_EQ (p.roundedBounds, juce::Rectangle<int> (291, 199, 64, 55));   // 64.5 rounds to even
              EXPECT_FLOAT_EQ (p.layoutBounds.getX(), 290.857177734375f);
              EXPECT_FLOAT_EQ (p.layoutBounds.getHeight(), 55.4f);
          } },
        { "integers truncate, numbers in strings read as numbers",
          R"({"numFrames": 6.9, "width": "12", "opacity": 0.25, "isBg": true, "isHorizontal": true})",
          [] (auto& p) {
              EXPECT_EQ (p.numFrames, 6);
              EXPECT_EQ (p.roundedBounds.getWidth(), 12);
              EXPECT_FLOAT_EQ (p.opacity, 0.25f);
              EXPECT_TRUE (p.isBg);
              EXPECT_TRUE (p.isHorizontal);
          } },
        { "absurd frame count is limited, not undefined", R"({"numFrames": 1e300})",
          [] (auto& p) { EXPECT_EQ (p.numFrames, std::numeric_limits<int>::max()); } },
        { "text box needs all four keys", R"({"text": {"x": 4, "y": 5, "width": 6}})",
          [] (auto& p) { EXPECT_FALSE (p.hasTextBox); } },
        { "text box truncated", R"({"text": {"x": 4.4287, "y": 53.9, "width": 7.99, "height": 14}})",
          [] (auto& p) {
              EXPECT_TRUE (p.hasTextBox);
              EXPECT_EQ (p.textBox, juce::Rectangle<int> (4, 53, 7, 14));
          } },
        { "bg wins over fills", R"({"visuals": {"bg": "#f1ffcc", "bgOpacity": 0.5, "fills": [{"color": "#ff0000"}]}})",
          [] (auto& p) { EXPECT_EQ (p.fillColour.getARGB(), 0x80F1FFCCu); } },
        { "first fill, opaque", R"({"visuals": {"fills": [{"color": "#00ff00"}, {"color": "#ff0000"}]}})",
          [] (auto& p) { EXPECT_EQ (p.fillColour.getARGB(), 0xFF00FF00u); } },
        { "empty fills change nothing", R"({"visuals": {"fills": []}})",
          [] (auto& p) { EXPECT_TRUE (p.fillColour.isTransparent()); } },
        { "stroke, weight, radius", R"({"visuals": {"strokes": [{"color": "#0000ff"}], "strokeWeight": 2, "radius": 6}})",
          [] (auto& p) {
              EXPECT_EQ (p.strokeColour.getARGB(), 0xFF0000FFu);
              EXPECT_FLOAT_EQ (p.strokeWeight, 2.0f);
              EXPECT_FLOAT_EQ (p.cornerRadius, 6.0f);
          } },
        { "letterSpacing is a percent of the font height", R"({"text": {"letterSpacing": -8}})",
          [] (auto& p) { EXPECT_FLOAT_EQ (p.letterSpacing, -0.08f); } },
        { "text style wins over visuals key by key",
          R"({"visuals": {"color": "#111111", "fontSize": 13, "fontFamily": "Roboto", "textAlignHorizontal": "RIGHT"},
              "text": {"color": "#222222", "fontWeight": 700}})",
          [] (auto& p) {
              EXPECT_EQ (p.textColour.getARGB(), 0xFF222222u);
              EXPECT_FLOAT_EQ (p.fontSize, 13.0f);
              EXPECT_EQ (p.fontFamily, "Roboto");
              EXPECT_EQ (p.fontWeight, 700);
              EXPECT_EQ (p.justification, juce::Justification::topRight);
          } },
        { "drop shadow: blur 0 becomes 1, offsets truncate",
          R"({"shadow": {"color": "#000000", "alpha": 0.35, "blur": 0, "offsetX": 1.2, "offsetY": -4.7, "spread": 2.9}})",
          [] (auto& p) {
              EXPECT_TRUE (p.hasShadow);
              EXPECT_EQ (p.shadow.radius, 1);
              EXPECT_EQ (p.shadow.offset, juce::Point<int> (1, -4));
              EXPECT_EQ (p.shadowSpread, 2);
              EXPECT_EQ (p.shadow.colour, juce::Colours::black.withAlpha (0.35f));
          } },
        { "inner shadow", R"({"innerShadow": {"color": "#ff0000", "alpha": 1, "blur": -3, "offsetX": 2, "offsetY": 3}})",
          [] (auto& p) {
              EXPECT_TRUE (p.hasInnerShadow);
              EXPECT_EQ (p.innerShadowBlur, 1);
              EXPECT_EQ (p.innerShadowOffset, juce::Point<int> (2, 3));
              EXPECT_EQ (p.innerShadowColour.getARGB(), 0xFFFF0000u);
          } },
        { "nested keys that are not objects are skipped", R"({"shadow": 3, "text": "x", "visuals": [1]})",
          [] (auto& p) { EXPECT_FALSE (p.hasShadow || p.hasTextBox || ! p.fillColour.isTransparent()); } },
        { "radial gradient with stops",
          R"({"visuals": {"radialGradient": {"cx": 0.5, "cy": 0.25, "ex": 1, "ey": 0.25,
              "stops": [{"pos": 0, "color": "#ffffff"}, {"pos": 1, "color": "#000000", "alpha": 0.5}]}}})",
          [] (auto& p) {
              EXPECT_TRUE (p.hasRadialGradient);
              EXPECT_EQ (p.gradientCentre, juce::Point<float> (0.5f, 0.25f));
              ASSERT_EQ (p.gradientStops.size(), 2u);
              EXPECT_EQ (p.gradientStops[0].colour.getARGB(), 0xFFFFFFFFu);
              EXPECT_EQ (p.gradientStops[1].colour.getARGB(), 0x80000000u);
          } },
        { "background blur", R"({"backgroundBlur": 4})",
          [] (auto& p) { EXPECT_TRUE (p.hasBackgroundBlur); EXPECT_FLOAT_EQ (p.backgroundBlur, 4.0f); } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.check (read (c.json));
    }
}

TEST (LayoutReader, RoomForText)
{
    // "transpose_dec": a 20-point "-" in a box at y 4, 14 high needs 4 + 20 + 4 = 28.
    auto dec = read (R"({"height": 23, "text": {"fontSize": 20, "x": 4.4287, "y": 4, "width": 11, "height": 14}})");
    EXPECT_EQ (heightNeededForText (dec), 28);

    // "transpose_slider": 7 + 13 + 3 = 23, its own height.
    auto slider = read (R"({"height": 23, "text": {"fontSize": 13, "x": 0, "y": 7, "width": 41, "height": 9}})");
    EXPECT_EQ (heightNeededForText (slider), 23);

    EXPECT_EQ (heightNeededForText (read (R"({"text": {"fontSize": 20}})")), 0);
    EXPECT_EQ (heightNeededForText (read (R"({"text": {"x": 0, "y": 7, "width": 41, "height": 9}})")), 0);
}
