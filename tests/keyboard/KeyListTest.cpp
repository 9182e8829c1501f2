// The key list: names to notes, the keys read from the layout, their order, hit testing
// and the shapes that painting and the mouse share.

#include "KeyboardTestSupport.h"

#include "layout/FigmaElement.h"

#include <gtest/gtest.h>

using namespace velloran::keyboardtest;
using Key = PianoKeyboard::Key;

namespace
{
// Sets only note, colour and bounds, leaving every label and shadow field at its default, so the
// geometry tests don't depend on the layout's styling.
Key makeKey (int note, bool black, juce::Rectangle<float> bounds)
{
    Key key;
    key.noteNumber = note;
    key.isBlack = black;
    key.bounds = bounds;
    return key;
}
} // namespace

TEST (KeyboardKeyNames, ReadPitchAndOctave)
{
    // The note is 24 + 12 × octave + pitch class, so "csharp3" is 24 + 36 + 1 = 61 and "b5" is 24
    // + 60 + 11 = 95. Any name that doesn't fit that pattern gives -1.
    const struct { const char* name; int note; } cases[] = {
        { "c0", 24 }, { "csharp3", 61 }, { "c3", 60 }, { "b5", 95 }, { "fsharp1", 42 }, { "asharp5", 94 },
        { "c12", 24 + 144 },                                       // notes above the keyboard stay notes
        { "c", -1 }, { "csharp", -1 },                             // a bare prefix
        { "c3x", -1 }, { "csharpx", -1 }, { "c-1", -1 }, { "c 3", -1 },   // anything but digits after it
        { "C3", -1 }, { "Csharp3", -1 },                           // upper case
        { "h3", -1 }, { "", -1 }, { "keyboard", -1 },
        { "c99999999999", -1 },                                    // an octave no note can hold
    };

    // Each failure is tagged with its name, so one bad parse is reported without hiding the rest.
    for (const auto& c : cases)
        EXPECT_EQ (PianoKeyboard::noteNumberForKeyName (c.name), c.note) << c.name;
}

TEST (KeyboardKeyList, TakesEveryChildThatNamesANote)
{
    juce::Component layoutKeyboard;
    juce::OwnedArray<juce::Component> children;

    // The elements are created without being made visible, so this shows that visibility doesn't
    // matter. The OwnedArray is declared after the parent, so it is destroyed first and deletes
    // the elements while their parent still exists.
    auto addElement = [&] (const char* name, juce::Rectangle<float> bounds) -> FigmaElement&
    {
        auto* element = new FigmaElement();
        element->name = name;
        element->layoutBounds = bounds;
        children.add (element);
        layoutKeyboard.addChildComponent (element);
        return *element;
    };

    // The only child here with text, so it is the only one that should come back with a label.
    auto& c3 = addElement ("c3", { 357.5f, 4.0f, 16.0f, 70.0f });
    c3.textContent = "3";
    c3.hasTextBox = true;
    c3.textBox = { 4, 53, 7, 14 };
    c3.fontSize = 10.4f;
    c3.textColour = juce::Colour (0xff123456);
    c3.letterSpacing = 0.08f;

    // A black key whose drop shadow should be copied into the key.
    auto& cSharp3 = addElement ("csharp3", { 368.0f, 0.87f, 12.0f, 47.0f });
    cSharp3.hasShadow = true;
    cSharp3.shadow = juce::DropShadow (juce::Colour (0x59000000), 10, { 0, 4 });

    // Three elements that name no note (upper case, empty and a plain word) and must be skipped.
    addElement ("C3", { 0.0f, 0.0f, 16.0f, 70.0f });
    addElement ("", { 0.0f, 0.0f, 16.0f, 70.0f });
    addElement ("label", { 0.0f, 0.0f, 16.0f, 70.0f });

    juce::Component plainComponent;                       // not a layout element
    plainComponent.setName ("d3");
    layoutKeyboard.addChildComponent (plainComponent);

    const auto keys = PianoKeyboard::keysFromLayout (layoutKeyboard);
    // Only "c3" and "csharp3" qualify. Keys come back white first, so keys[0] is the white one.
    ASSERT_EQ (keys.size(), 2u);

    const auto& white = keys[0];
    EXPECT_EQ (white.noteNumber, 60);
    EXPECT_FALSE (white.isBlack);
    EXPECT_EQ (white.label, "3");
    // These are the layout bounds moved 8 right and 42 down: 357.5 + 8 = 365.5 and 4 + 42 = 46.
    EXPECT_EQ (white.bounds, juce::Rectangle<float> (365.5f, 46.0f, 16.0f, 70.0f));
    EXPECT_TRUE (white.showLabel);
    EXPECT_FLOAT_EQ (white.labelFontSize, 10.4f);
    // The text box is kept as it is, relative to the key, and converted to float.
    EXPECT_EQ (white.labelBounds, juce::Rectangle<float> (4.0f, 53.0f, 7.0f, 14.0f));
    EXPECT_EQ (white.labelColour, juce::Colour (0xff123456));
    EXPECT_FLOAT_EQ (white.labelLetterSpacing, 0.08f);
    EXPECT_FALSE (white.hasShadow);

    const auto& black = keys[1];
    EXPECT_EQ (black.noteNumber, 61);
    EXPECT_TRUE (black.isBlack);
    // A key without text shows no label.
    EXPECT_FALSE (black.showLabel);
    EXPECT_TRUE (black.hasShadow);
    EXPECT_EQ (black.shadow.colour, juce::Colour (0x59000000));
    EXPECT_EQ (black.shadow.radius, 10);
    EXPECT_EQ (black.shadow.offset, juce::Point<int> (0, 4));
}

TEST (KeyboardKeyList, EmbeddedLayoutGivesSixOctaves)
{
    PianoKeyboard keyboard;
    keyboard.setKeys (embeddedKeys());
    const auto& keys = keyboard.getKeys();
    // Six octaves of 12 keys give 72 keys: 42 white and 30 black.
    ASSERT_EQ (keys.size(), 72u);

    // White keys 24 … 95 ascending, then the black ones ascending.
    for (size_t i = 0; i + 1 < keys.size(); ++i)
    {
        const auto& a = keys[i];
        const auto& b = keys[i + 1];
        // Allows a single switch from white to black. Otherwise neighbours must share a colour and
        // rise strictly in note, so black before white or a repeated note fails.
        EXPECT_TRUE ((! a.isBlack && b.isBlack) || (a.isBlack == b.isBlack && a.noteNumber < b.noteNumber)) << i;
    }

    EXPECT_EQ (std::count_if (keys.begin(), keys.end(), [] (const Key& k) { return k.isBlack; }), 30);
    EXPECT_EQ (keys.front().noteNumber, 24);
    // Index 41 is the last of the 42 white keys.
    EXPECT_EQ (keys[41].noteNumber, 95);

    const auto* c0 = keyboard.findKey (24);
    EXPECT_EQ (c0->bounds, juce::Rectangle<float> (8.0f, 46.0f, 16.0f, 70.0f));
    EXPECT_EQ (c0->label, "0");
    EXPECT_EQ (c0->labelBounds, juce::Rectangle<float> (4.0f, 53.0f, 8.0f, 14.0f));
    EXPECT_EQ (c0->labelColour, juce::Colour (0xff000000));

    const auto* b5 = keyboard.findKey (95);
    EXPECT_NEAR (b5->bounds.getRight(), 8.0f + 715.0f - 0.87f, 0.01f);

    const auto* fSharp3 = keyboard.findKey (66);
    EXPECT_TRUE (fSharp3->isBlack);
    EXPECT_TRUE (fSharp3->hasShadow);
    EXPECT_EQ (fSharp3->shadow.radius, 10);
    EXPECT_EQ (fSharp3->shadow.offset, juce::Point<int> (0, 4));
    // 89 is the 0x59 alpha of the shadow colour, as in the layout test above.
    EXPECT_EQ (fSharp3->shadow.colour.getAlpha(), 89);
}

TEST (KeyboardKeyList, SortIsStableWhiteBeforeBlackByNote)
{
    PianoKeyboard keyboard;
    auto first60 = makeKey (60, false, { 0, 0, 10, 10 });
    auto second60 = makeKey (60, false, { 50, 0, 10, 10 });
    // Both C3 keys are equal under the sort and differ only in x, so their output order shows
    // whether the sort is stable.
    keyboard.setKeys ({ makeKey (63, true, {}), first60, makeKey (61, true, {}), makeKey (64, false, {}), second60 });

    std::vector<std::pair<int, bool>> order;
    for (const auto& key : keyboard.getKeys())
        order.emplace_back (key.noteNumber, key.isBlack);

    const std::vector<std::pair<int, bool>> expected { { 60, false }, { 60, false }, { 64, false }, { 61, true }, { 63, true } };
    EXPECT_EQ (order, expected);
    EXPECT_EQ (keyboard.getKeys()[0].bounds.getX(), 0.0f);     // equal keys keep their order
    // findKey returns the first of two keys with the same note.
    EXPECT_EQ (keyboard.findKey (60)->bounds.getX(), 0.0f);
}

TEST (KeyboardGeometry, HitTestPrefersBlackKeysAndUsesHalfOpenEdges)
{
    PianoKeyboard keyboard;
    keyboard.setKeys (embeddedKeys());

    const auto* c3 = keyboard.findKey (60);
    const auto* cSharp3 = keyboard.findKey (61);
    // Two units inside the black key's left edge, at its vertical centre, a point that also lies
    // inside C3.
    const juce::Point<float> overlap { cSharp3->bounds.getX() + 2.0f, cSharp3->bounds.getCentreY() };
    ASSERT_TRUE (c3->bounds.contains (overlap));

    // The black key wins the overlap. The rectangles are half open: the left and top edges belong
    // to the key, the bottom and right edges do not.
    const struct { juce::Point<float> point; int note; } cases[] = {
        { overlap, 61 },
        { { c3->bounds.getX() + 2.0f, c3->bounds.getBottom() - 2.0f }, 60 },
        { c3->bounds.getPosition(), 60 },                                              // left and top edges belong to the key
        { { c3->bounds.getX() + 2.0f, c3->bounds.getBottom() }, -1 },                  // the bottom edge does not
        { { c3->bounds.getRight(), c3->bounds.getBottom() - 1.0f }, -1 },              // nor the right edge (a gap follows)
        { { 100.0f, 10.0f }, -1 },                                                     // the band above the keys
    };

    for (const auto& c : cases)
        EXPECT_EQ (keyboard.noteAt (c.point), c.note) << c.point.toString();
}

TEST (KeyboardGeometry, SpriteSetFollowsRangePitchClassAndColour)
{
    PianoKeyboard keyboard;
    keyboard.setKeys (embeddedKeys());

    // The cases fit index = 4 if below the range, + 2 if the pitch class is off, + 1 if black. The
    // range starts at 48, and C major has C on and F♯ and C♯ off: 30 (F♯, below, off) gives 4 + 2
    // + 1 = 7, and 36 (C, below, on) gives 4.
    const struct { int note; int sprite; } cases[] = {
        { 48, 0 }, { 60, 0 }, { 95, 0 }, { 64, 0 },   // white keys in range, all on in C major
        { 49, 3 }, { 61, 3 }, { 94, 3 },              // black keys in range, all off
        { 30, 7 },                                     // F♯ below the range
        { 36, 4 },                                     // C below the range
        { 47, 4 }, { 37, 7 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (keyboard.spriteIndexFor (*keyboard.findKey (c.note)), c.sprite) << c.note;

    // Turning the pitch classes around flips the off bit. C♯3 goes 3 → 1 and C3 goes 0 → 2, while
    // the notes below the range keep their extra 4.
    keyboard.keyStates[1] = true;       // C♯ on
    keyboard.keyStates[0] = false;      // C off
    EXPECT_EQ (keyboard.spriteIndexFor (*keyboard.findKey (61)), 1);
    EXPECT_EQ (keyboard.spriteIndexFor (*keyboard.findKey (37)), 5);
    EXPECT_EQ (keyboard.spriteIndexFor (*keyboard.findKey (60)), 2);
    EXPECT_EQ (keyboard.spriteIndexFor (*keyboard.findKey (36)), 6);
}

TEST (KeyboardGeometry, HandlesSitOnTheOuterEdgesOfTheRange)
{
    PianoKeyboard keyboard;
    keyboard.setKeys (embeddedKeys());
    keyboard.keysTop = 42;

    const auto startKeyLeft = keyboard.findKey (48)->bounds.getX();
    const auto endKeyRight = keyboard.findKey (95)->bounds.getRight();
    // A 14×19 handle is centred on the rounded x of the range's outer edge. Its y of 23 = 42 − 19
    // puts its bottom on keysTop.
    EXPECT_EQ (keyboard.getStartHandleBounds(), juce::Rectangle<int> (juce::roundToInt (startKeyLeft) - 7, 23, 14, 19));
    EXPECT_EQ (keyboard.getEndHandleBounds(), juce::Rectangle<int> (juce::roundToInt (endKeyRight) - 7, 23, 14, 19));

    // A range end without a key has no handle.
    keyboard.keySnapStart = 10;
    keyboard.keySnapEnd = 120;
    // Notes 10 and 120 have no key, so both handle rectangles are empty.
    EXPECT_TRUE (keyboard.getStartHandleBounds().isEmpty());
    EXPECT_TRUE (keyboard.getEndHandleBounds().isEmpty());
}

TEST (KeyboardGeometry, MarkerAndCursorPositionsOnAKey)
{
    PianoKeyboard keyboard;
    keyboard.keysTop = 42;
    const auto white = makeKey (60, false, { 100.0f, 46.0f, 16.0f, 70.0f });
    const auto black = makeKey (61, true, { 110.0f, 42.5f, 12.0f, 47.0f });

    // The 14-wide marker is centred on the key's centre, 108 − 7 = 101. Its bottom sits at 39.5,
    // 2.5 above keysTop.
    EXPECT_EQ (keyboard.getAnchorMarkerBounds (white), juce::Rectangle<float> (101.0f, 25.5f, 14.0f, 14.0f));
    // A white key's target is its centre x, 56 = 0.8 × 70 below its top.
    EXPECT_EQ (PianoKeyboard::cursorTargetFor (white), juce::Point<float> (108.0f, 46.0f + 56.0f));
    // A black key's target is its centre x, 110 + 6 = 116, at 0.7 of its height.
    EXPECT_EQ (PianoKeyboard::cursorTargetFor (black), juce::Point<float> (116.0f, 42.5f + 0.7f * 47.0f));
}

TEST (KeyboardGeometry, VelocityRisesTowardsTheBottomOfTheKey)
{
    PianoKeyboard keyboard;
    keyboard.setKeys ({ makeKey (60, false, { 100.0f, 46.0f, 16.0f, 70.0f }) });

    // Velocity is linear from 0.1 at the key's top to 1.0 at its bottom: y 81 is half of 70 down,
    // so 0.1 + 0.9 × 0.5 = 0.55. A note with no key gives 0.8.
    const struct { int note; int y; float velocity; } cases[] = {
        { 60, 46, 0.1f }, { 60, 81, 0.55f }, { 60, 116, 1.0f },
        { 60, 0, 0.1f }, { 60, 400, 1.0f },       // clamped outside the key
        { 72, 81, 0.8f },                          // no key for the note
    };

    for (const auto& c : cases)
        EXPECT_NEAR (keyboard.velocityFor (c.note, c.y), c.velocity, 1.0e-6f) << c.note << " at " << c.y;
}
