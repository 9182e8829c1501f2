// Mouse gestures and what the editor hears of them: clicks, glissandi, Shift-latched
// chords, re-strikes, clicks that miss, and the range handles.

#include "KeyboardTestSupport.h"

#include <gtest/gtest.h>

using namespace velloran::keyboardtest;

namespace
{
/** A keyboard set up like the editor's, with every callback written to a log. */
struct RecordingKeyboard
{
    RecordingKeyboard()
    {
        setUpLikeEditor (keyboard, embeddedRenderer());

        keyboard.onKeyPressed = [this] (int note, float velocity, bool latched)
        {
            log.push_back ("press " + std::to_string (note) + (latched ? " latched" : ""));
            lastVelocity = velocity;
        };
        keyboard.onKeyReleased = [this] (int note) { log.push_back ("release " + std::to_string (note)); };
        keyboard.onAllReleased = [this] { log.push_back ("all released"); };
        keyboard.onSnapRangeChanged = [this] (int start, int end)
        {
            log.push_back ("range " + std::to_string (start) + " " + std::to_string (end));
        };
    }

    ~RecordingKeyboard()
    {
        juce::ModifierKeys::currentModifiers = {};
        keyboard.onKeyPressed = nullptr;
        keyboard.onKeyReleased = nullptr;
        keyboard.onAllReleased = nullptr;
    }

    ClockedKeyboard keyboard;
    std::vector<std::string> log;
    float lastVelocity = -1.0f;
};

// Where a step of a gesture happens.
constexpr int gapBetweenC3AndD3 = -1;
constexpr int aboveTheKeys = -2;
constexpr int startHandle = -3;

enum class Action { down, drag, up, letGoOfShift, tick };

struct Step
{
    Action action;
    int target = 0;        // a note, or one of the places above
    bool shift = false;
};

juce::Point<int> positionOf (const PianoKeyboard& keyboard, int target)
{
    if (target == gapBetweenC3AndD3)
    {
        // The one-pixel column between two white keys, below the black keys.
        const auto x = (int) std::ceil (keyboard.findKey (60)->bounds.getRight());
        jassert ((float) x < keyboard.findKey (62)->bounds.getX());
        return { x, 105 };
    }

    if (target == aboveTheKeys)
        return { 400, 10 };

    if (target == startHandle)
        return keyboard.getStartHandleBounds().getCentre();

    return pointOnKey (keyboard, target);
}

void perform (RecordingKeyboard& recorder, const std::vector<Step>& steps)
{
    auto& keyboard = recorder.keyboard;

    for (const auto& step : steps)
    {
        // The framework's modifier state follows the keys the player holds.
        const auto mods = step.shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
        juce::ModifierKeys::currentModifiers = mods;

        switch (step.action)
        {
            case Action::down:  keyboard.mouseDown (mouseAt (keyboard, positionOf (keyboard, step.target), mods.withFlags (juce::ModifierKeys::leftButtonModifier))); break;
            case Action::drag:  keyboard.mouseDrag (mouseAt (keyboard, positionOf (keyboard, step.target), mods.withFlags (juce::ModifierKeys::leftButtonModifier))); break;
            case Action::up:    keyboard.mouseUp (mouseAt (keyboard, positionOf (keyboard, step.target), mods)); break;
            case Action::letGoOfShift:
            case Action::tick:  keyboard.timerCallback(); break;
        }
    }
}

Step down (int target, bool shift = false) { return { Action::down, target, shift }; }
Step drag (int target, bool shift = false) { return { Action::drag, target, shift }; }
Step up (int target, bool shift = false) { return { Action::up, target, shift }; }
Step tickWithShift() { return { Action::tick, 0, true }; }
Step letGoOfShift() { return { Action::letGoOfShift, 0, false }; }

const std::vector<Step> shiftChordCEG { down (60, true), up (60, true), down (64, true), up (64, true), down (67, true), up (67, true) };

std::vector<Step> operator+ (std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}
} // namespace

TEST (KeyboardGestures, CallbacksFollowTheGesture)
{
    const struct
    {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    } gestures[] = {
        { "click and release",
          { down (60), up (60) },
          { "press 60", "release 60", "all released" } },

        { "Shift chord, released when Shift is let go",
          shiftChordCEG + std::vector<Step> { tickWithShift(), tickWithShift(), letGoOfShift(), tickWithShift() },
          { "press 60 latched", "press 64 latched", "press 67 latched", "release 60", "release 64", "release 67", "all released" } },

        { "first note of the chord clicked again: nothing",
          shiftChordCEG + std::vector<Step> { down (60, true), up (60, true) },
          { "press 60 latched", "press 64 latched", "press 67 latched" } },

        { "another note of the chord clicked again: struck anew",
          shiftChordCEG + std::vector<Step> { down (64, true), up (64, true) },
          { "press 60 latched", "press 64 latched", "press 67 latched", "release 64", "press 64 latched" } },

        { "a click without Shift ends the chord first",
          shiftChordCEG + std::vector<Step> { down (72), up (72) },
          { "press 60 latched", "press 64 latched", "press 67 latched", "release 60", "release 64", "release 67",
            "all released", "press 72", "release 72", "all released" } },

        { "glissando over four keys",
          { down (60), drag (60), drag (61), drag (62), drag (62), drag (64), up (64) },
          { "press 60", "release 60", "all released", "press 61", "release 61", "all released",
            "press 62", "release 62", "all released", "press 64", "release 64", "all released" } },

        { "glissando with Shift gathers a chord",
          { down (60, true), drag (61, true), drag (62, true), drag (64, true), up (64, true) },
          { "press 60 latched", "press 61 latched", "press 62 latched", "press 64 latched" } },

        { "click between two keys",
          { down (gapBetweenC3AndD3), up (gapBetweenC3AndD3) },
          {} },

        { "a miss without Shift still releases a latched chord on release",
          shiftChordCEG + std::vector<Step> { down (gapBetweenC3AndD3), up (gapBetweenC3AndD3) },
          { "press 60 latched", "press 64 latched", "press 67 latched", "release 60", "release 64", "release 67", "all released" } },

        { "a click above the keys away from the handles, with Shift: the chord stays",
          shiftChordCEG + std::vector<Step> { down (aboveTheKeys, true), up (aboveTheKeys, true), tickWithShift() },
          { "press 60 latched", "press 64 latched", "press 67 latched" } },

        { "dragging from a miss onto keys plays nothing",
          { down (aboveTheKeys), drag (60), drag (62), up (62) },
          {} },

        { "a handle grabbed during a latch: letting go of Shift still ends the chord",
          std::vector<Step> { down (60, true), up (60, true), down (startHandle, true), drag (startHandle, true),
                              up (startHandle), letGoOfShift() },
          { "press 60 latched", "release 60", "all released" } },
    };

    for (const auto& gesture : gestures)
    {
        RecordingKeyboard recorder;
        perform (recorder, gesture.steps);
        EXPECT_EQ (recorder.log, gesture.expected) << gesture.name;

        // Whatever was pressed and not released is exactly what the keyboard still holds.
        std::set<int> sounding;
        for (const auto& entry : recorder.log)
        {
            if (entry.rfind ("press ", 0) == 0)    sounding.insert (std::stoi (entry.substr (6)));
            if (entry.rfind ("release ", 0) == 0)  sounding.erase (std::stoi (entry.substr (8)));
        }
        EXPECT_EQ (sounding, recorder.keyboard.getMouseNotes()) << gesture.name;
        EXPECT_EQ (recorder.keyboard.getDragMode(), 0) << gesture.name;
    }
}

TEST (KeyboardGestures, LatchKeepsTheTimerAliveOnlyWhileShiftIsHeld)
{
    RecordingKeyboard recorder;
    perform (recorder, { down (60, true), up (60, true) });
    EXPECT_TRUE (recorder.keyboard.isTimerRunning());
    EXPECT_EQ (recorder.keyboard.getFirstLatchedNote(), 60);

    for (int i = 0; i < 100; ++i)
        perform (recorder, { tickWithShift() });

    EXPECT_TRUE (recorder.keyboard.isTimerRunning());
    EXPECT_EQ (recorder.keyboard.getMouseNotes(), std::set<int> { 60 });

    perform (recorder, { letGoOfShift() });
    EXPECT_TRUE (recorder.keyboard.getMouseNotes().empty());
    EXPECT_EQ (recorder.keyboard.getFirstLatchedNote(), -1);
    EXPECT_FALSE (recorder.keyboard.isTimerRunning());
}

TEST (KeyboardGestures, VelocityComesFromWhereTheKeyIsStruck)
{
    RecordingKeyboard recorder;
    auto& keyboard = recorder.keyboard;
    const auto& c3 = keyboard.findKey (60)->bounds;
    const auto x = juce::roundToInt (c3.getX() + 3.0f);

    keyboard.mouseDown (mouseAt (keyboard, { x, (int) c3.getBottom() - 1 }));
    EXPECT_NEAR (recorder.lastVelocity, 0.1f + 0.9f * (std::floor (c3.getBottom() - 1.0f) - c3.getY()) / c3.getHeight(), 1.0e-5f);
    keyboard.mouseUp (mouseAt (keyboard, { x, 100 }));

    const auto& cSharp3 = keyboard.findKey (61)->bounds;
    keyboard.mouseDown (mouseAt (keyboard, { juce::roundToInt (cSharp3.getCentreX()), (int) std::ceil (cSharp3.getY()) }));
    EXPECT_LT (recorder.lastVelocity, 0.13f);
    keyboard.mouseUp (mouseAt (keyboard, { 0, 0 }));
}

TEST (KeyboardGestures, DestroyingTheKeyboardReleasesHeldNotes)
{
    std::vector<std::string> log;

    {
        ClockedKeyboard keyboard;
        setUpLikeEditor (keyboard, embeddedRenderer());
        keyboard.onKeyPressed = [&log] (int note, float, bool) { log.push_back ("press " + std::to_string (note)); };
        keyboard.onKeyReleased = [&log] (int note) { log.push_back ("release " + std::to_string (note)); };
        keyboard.onAllReleased = [&log] { log.push_back ("all released"); };

        const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
        keyboard.mouseDown (mouseAt (keyboard, pointOnKey (keyboard, 60), shift));
        keyboard.mouseUp (mouseAt (keyboard, pointOnKey (keyboard, 60), shift));
        keyboard.mouseDown (mouseAt (keyboard, pointOnKey (keyboard, 64), shift));   // window closed mid-press
    }

    EXPECT_EQ (log, (std::vector<std::string> { "press 60", "press 64", "release 60", "release 64", "all released" }));
}

//==============================================================================
namespace
{
struct HandleDrag
{
    const char* name;
    int start, end;            // range before the drag
    bool grabEnd;              // the end handle, else the start handle
    int dragToX;               // mouse x of the drag
    int expectedStart, expectedEnd;
    bool reported;
};

int centreXOf (const PianoKeyboard& keyboard, int note)
{
    return juce::roundToInt (keyboard.findKey (note)->bounds.getCentreX());
}
} // namespace

TEST (KeyboardHandles, DragsStayWithinTheKeyboardAndKeepTwoNotes)
{
    PianoKeyboard layoutKeys;
    setUpLikeEditor (layoutKeys, embeddedRenderer());
    const auto farRight = 730, farLeft = 0;

    const HandleDrag drags[] = {
        { "start to a key",                  48, 95, false, centreXOf (layoutKeys, 53), 53, 95, true },
        { "start past the end",              48, 72, false, farRight, 71, 72, true },
        { "start to the far left",           48, 95, false, farLeft, 24, 95, true },
        { "end to the far right",            48, 72, true, farRight, 48, 95, true },
        { "end past the start",              60, 72, true, farLeft, 60, 61, true },
        { "end to a black key",              48, 72, true, centreXOf (layoutKeys, 66), 48, 66, true },
        { "start onto its own key",          48, 95, false, centreXOf (layoutKeys, 48), 48, 95, false },
        { "end onto its own key",            48, 72, true, centreXOf (layoutKeys, 72) + 2, 48, 72, false },
    };

    for (const auto& d : drags)
    {
        RecordingKeyboard recorder;
        auto& keyboard = recorder.keyboard;
        keyboard.keySnapStart = d.start;
        keyboard.keySnapEnd = d.end;

        const auto handle = d.grabEnd ? keyboard.getEndHandleBounds() : keyboard.getStartHandleBounds();
        keyboard.mouseDown (mouseAt (keyboard, handle.getCentre()));
        EXPECT_EQ (keyboard.getDragMode(), d.grabEnd ? 2 : 1) << d.name;

        keyboard.mouseDrag (mouseAt (keyboard, { d.dragToX, handle.getCentreY() }));
        keyboard.mouseUp (mouseAt (keyboard, { d.dragToX, handle.getCentreY() }));

        EXPECT_EQ (keyboard.keySnapStart, d.expectedStart) << d.name;
        EXPECT_EQ (keyboard.keySnapEnd, d.expectedEnd) << d.name;
        const auto expectedLog = d.reported ? std::vector<std::string> { "range " + std::to_string (d.expectedStart) + " " + std::to_string (d.expectedEnd) }
                                            : std::vector<std::string>();
        EXPECT_EQ (recorder.log, expectedLog) << d.name;
    }
}

TEST (KeyboardHandles, NearestCentreTiesGoToTheEarlierKey)
{
    // A white and a black key with the same centre: the white one comes first in the list.
    PianoKeyboard keyboard;
    PianoKeyboard::Key white, black, other;
    white.noteNumber = 64;
    white.bounds = { 100.0f, 20.0f, 16.0f, 70.0f };
    black.noteNumber = 63;
    black.isBlack = true;
    black.bounds = { 102.0f, 20.0f, 12.0f, 47.0f };
    other.noteNumber = 48;
    other.bounds = { 10.0f, 20.0f, 16.0f, 70.0f };
    keyboard.setKeys ({ black, white, other });
    keyboard.keysTop = 20;
    keyboard.keySnapStart = 48;
    keyboard.keySnapEnd = 90;

    keyboard.mouseDown (mouseAt (keyboard, keyboard.getStartHandleBounds().getCentre()));
    keyboard.mouseDrag (mouseAt (keyboard, { 108, 10 }));
    EXPECT_EQ (keyboard.keySnapStart, 64);
}
