// The 16 ms animation tick, driven by hand with a hand-set clock: the cursor glide and the
// trail it leaves, the trail's fade, the direction flashes, and stopping when idle.

#include "KeyboardTestSupport.h"

#include <gtest/gtest.h>

using namespace velloran::keyboardtest;

namespace
{
struct KeyboardAnimation : ::testing::Test
{
    KeyboardAnimation() { keyboard.setKeys (embeddedKeys()); }

    juce::Point<float> targetOf (int note) const { return PianoKeyboard::cursorTargetFor (*keyboard.findKey (note)); }

    ClockedKeyboard keyboard;
};
} // namespace

TEST_F (KeyboardAnimation, GlideEasesToTheTargetInAHundredMilliseconds)
{
    keyboard.setCursorNote (48);
    keyboard.setCursorNote (60);
    const auto from = targetOf (48), to = targetOf (60);

    const struct { double elapsedMs; float eased; } samples[] = {
        { 0.0, 0.0f }, { 25.0, 0.4375f }, { 50.0, 0.75f }, { 99.0, 0.9999f }, { 100.0, 1.0f },
    };

    const auto start = keyboard.now;

    for (const auto& sample : samples)
    {
        keyboard.now = start + sample.elapsedMs;
        keyboard.timerCallback();
        const auto expected = from + (to - from) * sample.eased;
        EXPECT_NEAR (keyboard.getCursorPosition().x, expected.x, 1.0e-3f) << sample.elapsedMs;
        EXPECT_NEAR (keyboard.getCursorPosition().y, expected.y, 1.0e-3f) << sample.elapsedMs;
    }

    EXPECT_EQ (keyboard.getCursorPosition(), to);
    EXPECT_FALSE (keyboard.isGliding());
}

TEST_F (KeyboardAnimation, GlideLeavesAPointEveryTwoPixelsEndingAtTheCursor)
{
    keyboard.setCursorNote (48);
    keyboard.setCursorNote (60);
    const auto travel = targetOf (48).getDistanceFrom (targetOf (60));

    // One long tick: the whole way at once, no fading yet beyond that tick's own.
    keyboard.now += 200.0;
    keyboard.timerCallback();

    const auto& trail = keyboard.getGhostTrail();
    ASSERT_EQ (trail.size(), 1u + (size_t) (int) (travel / 2.0f));   // the start point plus one per two pixels
    EXPECT_NEAR (trail.back().x, targetOf (60).x, 1.0e-3f);
    EXPECT_NEAR (trail.back().y, targetOf (60).y, 1.0e-3f);

    for (size_t i = 1; i < trail.size(); ++i)
    {
        const auto step = juce::Point<float> (trail[i].x, trail[i].y).getDistanceFrom ({ trail[i - 1].x, trail[i - 1].y });
        EXPECT_LE (step, 2.1f);
        EXPECT_GE (step, 2.0f);
    }

    EXPECT_NEAR (trail.back().alpha, 0.6f - 0.014f, 1.0e-6f);
    EXPECT_NEAR (trail.back().size, 1.0f - 0.02f, 1.0e-6f);
}

TEST_F (KeyboardAnimation, ShortMovesLeaveNoPointsUntilTwoPixelsAreCovered)
{
    keyboard.setCursorNote (48);
    keyboard.setCursorNote (60);
    keyboard.now += 0.1;                       // a tiny part of the way: less than two pixels
    keyboard.timerCallback();
    EXPECT_EQ (keyboard.getGhostTrail().size(), 1u);
}

TEST_F (KeyboardAnimation, TrailPointLivesFortyTwoTicks)
{
    keyboard.setCursorNote (60);
    keyboard.setCursorNote (-1);
    ASSERT_EQ (keyboard.getGhostTrail().size(), 1u);

    for (int tick = 1; tick <= 42; ++tick)
    {
        keyboard.timerCallback();
        ASSERT_EQ (keyboard.getGhostTrail().size(), 1u) << tick;
    }

    keyboard.timerCallback();                  // the 43rd removes it
    EXPECT_TRUE (keyboard.getGhostTrail().empty());
    EXPECT_TRUE (keyboard.isTimerRunning());   // that tick still animated

    keyboard.timerCallback();
    EXPECT_FALSE (keyboard.isTimerRunning());
}

TEST_F (KeyboardAnimation, FlashLastsSeventeenTicks)
{
    keyboard.setWalkState ({ 60 }, 60, 62, 1);
    keyboard.setWalkState ({ 60, 55 }, 60, 57, -1);
    ASSERT_EQ (keyboard.upFlash, 1.0f);
    ASSERT_EQ (keyboard.downFlash, 1.0f);

    for (int tick = 1; tick <= 16; ++tick)
    {
        keyboard.timerCallback();
        EXPECT_GT (keyboard.upFlash, 0.0f) << tick;
    }

    EXPECT_NEAR (keyboard.upFlash, 0.04f, 1.0e-5f);
    keyboard.timerCallback();
    EXPECT_EQ (keyboard.upFlash, 0.0f);
    EXPECT_EQ (keyboard.downFlash, 0.0f);

    keyboard.timerCallback();
    EXPECT_FALSE (keyboard.isTimerRunning());
}

TEST_F (KeyboardAnimation, StopsOneTickAfterEverythingHasSettled)
{
    keyboard.setCursorNote (48);
    keyboard.setCursorNote (95);
    keyboard.setWalkState ({ 48 }, 48, 95, 1);

    auto tick = [this] { keyboard.now += 16.0; keyboard.timerCallback(); };
    int ticks = 0;

    while (keyboard.isGliding() && ticks < 100)
    {
        tick();
        ++ticks;
    }

    EXPECT_EQ (ticks, 7);                       // 100 ms of 16 ms ticks
    EXPECT_EQ (keyboard.getCursorPosition(), targetOf (95));

    // The glide's last trail points were made on one of its final ticks and fade for
    // at most 43 ticks.
    int fadeTicks = 0;

    while (! keyboard.getGhostTrail().empty() && fadeTicks < 100)
    {
        tick();
        ++fadeTicks;
    }

    EXPECT_GE (fadeTicks, 41);
    EXPECT_LE (fadeTicks, 43);
    EXPECT_EQ (keyboard.upFlash, 0.0f);
    EXPECT_TRUE (keyboard.isTimerRunning());    // the tick that removed the last point animated

    tick();
    EXPECT_FALSE (keyboard.isTimerRunning());
}
