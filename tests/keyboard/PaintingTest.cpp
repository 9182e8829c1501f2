// Pixels of the painted keyboard: which sprite frame a key shows, the anchor tint through
// the key's own shape, the trail's joins, when the cursor shows, and the real artwork.

#include "KeyboardTestSupport.h"

#include <gtest/gtest.h>

using namespace velloran::keyboardtest;

namespace
{
/** The embedded layout's keys without shadows, drawn with solid fixture sprites whose
    colours name their set and frame. */
struct KeyboardFixturePainting : ::testing::Test
{
    KeyboardFixturePainting()
    {
        addSpriteFixtures (files);
        renderer = std::make_unique<FigmaRenderer> (files.lookup());

        auto keys = embeddedKeys();
        for (auto& key : keys)
            key.hasShadow = false;

        keyboard.setKeys (std::move (keys));
        keyboard.loadSprites (*renderer);
        keyboard.keysTop = 42;
        keyboard.setBounds (55, 262, 731, 116);
    }

    /** A pixel of a key below where the black keys reach, or in the middle of a black key. */
    juce::Colour pixelOnKey (const juce::Image& image, int note, float depth) const
    {
        // Right of the octave labels on white keys, centred on black ones.
        const auto* key = keyboard.findKey (note);
        const auto x = key->isBlack ? key->bounds.getCentreX() : key->bounds.getX() + 13.0f;
        return image.getPixelAt ((int) x, (int) (key->bounds.getY() + depth * key->bounds.getHeight()));
    }

    FixtureFiles files;
    std::unique_ptr<FigmaRenderer> renderer;
    ClockedKeyboard keyboard;
};

bool isTinted (juce::Colour pixel, juce::Colour untinted)
{
    return pixel.getGreen() > untinted.getGreen() + 20 && pixel.getRed() < untinted.getRed();
}
} // namespace

TEST_F (KeyboardFixturePainting, EachKeyShowsTheFrameOfItsStateAndPress)
{
    keyboard.setWalkState ({ 61, 30 }, -1, -1, 0);
    const auto image = paintKeyboard (keyboard);

    const struct { int note; int set; int frame; } cases[] = {
        { 60, 0, 0 },     // in range, on
        { 61, 3, 1 },     // in range, off, black, pressed
        { 63, 3, 0 },
        { 36, 4, 0 },     // below the range, on
        { 30, 7, 1 },     // below the range, off, black, pressed
        { 31, 4, 0 },
    };

    for (const auto& c : cases)
    {
        const auto depth = keyboard.findKey (c.note)->isBlack ? 0.5f : 0.8f;
        EXPECT_EQ (pixelOnKey (image, c.note, depth), spriteColour (c.set, c.frame)) << c.note;
    }
}

TEST_F (KeyboardFixturePainting, AnchorTintCoversOnlyTheKeysOpaquePixelsWhileNotesAreHeld)
{
    // The fixture white keys are opaque in their top 60 of 70 rows only.
    const auto untinted = spriteColour (0, 1);

    keyboard.setWalkState ({ 64 }, 64, -1, 0);
    auto image = paintKeyboard (keyboard);
    EXPECT_TRUE (isTinted (pixelOnKey (image, 64, 0.8f), untinted));
    EXPECT_EQ (pixelOnKey (image, 64, 0.95f).getAlpha(), 0);            // transparent part stays clear
    EXPECT_EQ (pixelOnKey (image, 65, 0.8f), spriteColour (0, 0));      // neighbours untouched

    // A black anchor gets the stronger tint.
    keyboard.setWalkState ({ 61 }, 61, -1, 0);
    image = paintKeyboard (keyboard);
    const auto blackTinted = pixelOnKey (image, 61, 0.5f);
    EXPECT_TRUE (isTinted (blackTinted, spriteColour (3, 1)));
    EXPECT_NEAR (blackTinted.getGreen(), spriteColour (3, 1).getGreen() * (1.0f - 0x77 / 255.0f) + 0x77, 2.0f);

    // The anchor is kept but nothing is held: no tint.
    keyboard.setWalkState ({}, 64, -1, 0);
    image = paintKeyboard (keyboard);
    EXPECT_EQ (pixelOnKey (image, 64, 0.8f), spriteColour (0, 0));
}

TEST_F (KeyboardFixturePainting, CursorShowsOnlyWhileNotesAreHeld)
{
    keyboard.setCursorNote (64);
    const auto centre = keyboard.getCursorPosition().toInt();
    const juce::Colour core (0xff64c8ff);

    keyboard.setWalkState ({}, -1, -1, 0);
    EXPECT_NE (paintKeyboard (keyboard).getPixelAt (centre.x, centre.y), core);

    keyboard.setWalkState ({ 60 }, 60, 64, 1);
    EXPECT_EQ (paintKeyboard (keyboard).getPixelAt (centre.x, centre.y), core);

    keyboard.setCursorNote (-1);
    EXPECT_NE (paintKeyboard (keyboard).getPixelAt (centre.x, centre.y), core);
}

TEST (KeyboardTrailPainting, JoinsOnlyPointsAtMostFivePixelsApart)
{
    const struct { float gap; bool joined; } cases[] = { { 5.0f, true }, { 6.0f, false } };

    for (const auto& c : cases)
    {
        // Two narrow keys whose cursor targets lie `gap` apart; showing and hiding the
        // cursor on each leaves one trail point on each.
        PianoKeyboard keyboard;
        keyboard.setBounds (0, 0, 100, 100);
        PianoKeyboard::Key a, b;
        a.noteNumber = 60;
        a.bounds = { 20.0f, 0.0f, c.gap, 50.0f };
        b.noteNumber = 62;
        b.bounds = { 20.0f + c.gap, 0.0f, c.gap, 50.0f };
        keyboard.setKeys ({ a, b });

        for (auto note : { 60, -1, 62, -1 })
            keyboard.setCursorNote (note);

        ASSERT_EQ (keyboard.getGhostTrail().size(), 2u);
        const auto midX = juce::roundToInt (20.0f + c.gap);
        const auto pixel = paintKeyboard (keyboard).getPixelAt (midX, 40);
        EXPECT_EQ (pixel.getAlpha() > 0, c.joined) << "gap " << c.gap;

        if (c.joined)
            EXPECT_GT (pixel.getBlue(), pixel.getRed());
    }
}

TEST (KeyboardMissingArtwork, KeysWithoutAFrameDrawNothingAndGetNoTint)
{
    FixtureFiles files;                        // no files at all
    FigmaRenderer renderer (files.lookup());
    PianoKeyboard keyboard;
    setUpLikeEditor (keyboard, renderer);
    auto keys = keyboard.getKeys();
    for (auto& key : keys)
        key.hasShadow = false;
    keyboard.setKeys (std::move (keys));
    keyboard.setWalkState ({ 64 }, 64, -1, 0);

    const auto image = paintKeyboard (keyboard);
    const auto& e3 = keyboard.findKey (64)->bounds;

    for (int y = (int) e3.getY(); y < (int) e3.getBottom(); y += 3)
        EXPECT_EQ (image.getPixelAt ((int) e3.getX() + 1, y).getAlpha(), 0) << y;
}

//==============================================================================
// The real artwork and fonts.

namespace
{
/** How much darker `area` is than the same area `offset` away, summed over its pixels. */
float inkIn (const juce::Image& image, juce::Rectangle<int> area, int offset)
{
    float ink = 0.0f;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ink += juce::jmax (0.0f, image.getPixelAt (x + offset, y).getBrightness() - image.getPixelAt (x, y).getBrightness());

    return ink;
}
} // namespace

TEST (KeyboardEmbeddedArtwork, EveryCKeyShowsItsOctaveDigit)
{
    PianoKeyboard keyboard;
    setUpLikeEditor (keyboard, embeddedRenderer());
    const auto image = paintKeyboard (keyboard);

    for (int octave = 0; octave < 6; ++octave)
    {
        // Compared with the same place on the D key next to it, which has no label.
        const auto& c = *keyboard.findKey (24 + 12 * octave);
        const auto& d = *keyboard.findKey (26 + 12 * octave);
        const auto labelArea = c.labelBounds.translated (c.bounds.getX(), c.bounds.getY()).withWidth (8.0f).getSmallestIntegerContainer();

        EXPECT_GT (inkIn (image, labelArea, juce::roundToInt (d.bounds.getX() - c.bounds.getX())), 3.0f) << "C" << octave;
    }
}

TEST (KeyboardEmbeddedArtwork, HandlesAndAnchorMarkerAppearAboveTheKeys)
{
    PianoKeyboard keyboard;
    setUpLikeEditor (keyboard, embeddedRenderer());

    auto opaquePixelsIn = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
        return count;
    };

    const auto marker = keyboard.getAnchorMarkerBounds (*keyboard.findKey (60)).getSmallestIntegerContainer();
    auto image = paintKeyboard (keyboard);
    EXPECT_GT (opaquePixelsIn (image, keyboard.getStartHandleBounds()), 100);
    EXPECT_GT (opaquePixelsIn (image, keyboard.getEndHandleBounds()), 100);
    EXPECT_EQ (opaquePixelsIn (image, marker), 0);

    keyboard.setWalkState ({ 60 }, 60, 60, 0);
    image = paintKeyboard (keyboard);
    EXPECT_GT (opaquePixelsIn (image, marker), 20);
}
