// What the editor feeds in every tick: held notes, anchor, walk target and the cursor.

#include "KeyboardTestSupport.h"

#include <gtest/gtest.h>

using namespace velloran::keyboardtest;

namespace
{
struct KeyboardWalkState : ::testing::Test
{
    KeyboardWalkState() { keyboard.setKeys (embeddedKeys()); }

    juce::Point<float> targetOf (int note) const { return PianoKeyboard::cursorTargetFor (*keyboard.findKey (note)); }

    ClockedKeyboard keyboard;
};
} // namespace

TEST_F (KeyboardWalkState, NewTargetsFlashTheirDirection)
{
    const struct { int output; int direction; float up; float down; } steps[] = {
        { 62, 1, 1.0f, 0.0f },      // a step up
        { 62, 1, 0.0f, 0.0f },      // the same target again: no new flash
        { 59, -3, 0.0f, 1.0f },     // a step down
        { 64, 0, 0.0f, 0.0f },      // no direction: the anchor itself
        { -1, 1, 0.0f, 0.0f },      // nothing sounding
        { 64, 1, 1.0f, 0.0f },      // after −1 even the same note flashes
    };

    for (const auto& step : steps)
    {
        keyboard.upFlash = keyboard.downFlash = 0.0f;
        keyboard.setWalkState ({ 60 }, 60, step.output, step.direction);
        EXPECT_EQ (keyboard.upFlash, step.up) << step.output;
        EXPECT_EQ (keyboard.downFlash, step.down) << step.output;
    }
}

TEST_F (KeyboardWalkState, EmptyHeldListClearsTheAnchorButStillFlashes)
{
    keyboard.setWalkState ({ 60 }, 60, 60, 0);
    EXPECT_EQ (keyboard.getAnchorNote(), 60);
    EXPECT_FALSE (keyboard.isTimerRunning());

    keyboard.setWalkState ({}, 60, 62, 1);
    EXPECT_EQ (keyboard.getAnchorNote(), -1);
    EXPECT_TRUE (keyboard.getPressedNotes().empty());
    EXPECT_EQ (keyboard.upFlash, 1.0f);
    EXPECT_TRUE (keyboard.isTimerRunning());

    // 62 is now the previous output: repeating it flashes nothing.
    keyboard.upFlash = 0.0f;
    keyboard.setWalkState ({}, 60, 62, 1);
    EXPECT_EQ (keyboard.upFlash, 0.0f);

    keyboard.setWalkState ({ 64, 48, 60 }, 48, 62, 1);
    EXPECT_EQ (keyboard.getPressedNotes(), (std::set<int> { 48, 60, 64 }));
    EXPECT_EQ (keyboard.getAnchorNote(), 48);
}

TEST_F (KeyboardWalkState, CursorJumpsWhenHiddenAndGlidesWhenShown)
{
    keyboard.setCursorNote (60);
    EXPECT_EQ (keyboard.getCursorNote(), 60);
    EXPECT_EQ (keyboard.getCursorPosition(), targetOf (60));
    EXPECT_FALSE (keyboard.isGliding());
    EXPECT_TRUE (keyboard.getGhostTrail().empty());
    EXPECT_TRUE (keyboard.isTimerRunning());

    keyboard.setCursorNote (64);
    EXPECT_TRUE (keyboard.isGliding());
    EXPECT_EQ (keyboard.getCursorPosition(), targetOf (60));     // the glide starts where the cursor is
    ASSERT_EQ (keyboard.getGhostTrail().size(), 1u);
    const auto& point = keyboard.getGhostTrail().front();
    EXPECT_EQ (juce::Point<float> (point.x, point.y), targetOf (60));
    EXPECT_FLOAT_EQ (point.alpha, 0.6f);
    EXPECT_FLOAT_EQ (point.size, 1.0f);

    // The same note again changes nothing.
    keyboard.now += 30.0;
    keyboard.setCursorNote (64);
    EXPECT_EQ (keyboard.getGhostTrail().size(), 1u);
    EXPECT_TRUE (keyboard.isGliding());
}

TEST_F (KeyboardWalkState, HidingLeavesOneTrailPointWhereTheCursorWas)
{
    keyboard.setCursorNote (60);
    keyboard.setCursorNote (200);                   // no key for it: hidden

    EXPECT_EQ (keyboard.getCursorNote(), 200);
    EXPECT_LT (keyboard.getCursorPosition().x, 0.0f);
    EXPECT_FALSE (keyboard.isGliding());
    ASSERT_EQ (keyboard.getGhostTrail().size(), 1u);
    EXPECT_EQ (juce::Point<float> (keyboard.getGhostTrail()[0].x, keyboard.getGhostTrail()[0].y), targetOf (60));

    // Hiding a hidden cursor leaves nothing more.
    keyboard.setCursorNote (-1);
    EXPECT_EQ (keyboard.getGhostTrail().size(), 1u);

    // Shown again it jumps: no glide from the old place, no trail point.
    keyboard.setCursorNote (72);
    EXPECT_EQ (keyboard.getCursorPosition(), targetOf (72));
    EXPECT_FALSE (keyboard.isGliding());
    EXPECT_EQ (keyboard.getGhostTrail().size(), 1u);
}
