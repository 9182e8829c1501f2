// Mouse gestures on the real elements of the window, delivered through its peer: the speed
// scrub, the velocity toggle, the transpose box and buttons, the wheels and a Shift chord.

#include "EditorTestSupport.h"

using namespace velloran::editortest;

namespace
{
/** Every value the host is told about for one parameter, as integers. */
class HostRecorder final : public juce::AudioProcessorListener
{
public:
    HostRecorder (PluginProcessor& p, juce::AudioParameterInt& watched) : processor (p), parameter (watched)
    {
        processor.addListener (this);
    }

    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float normalised) override
    {
        if (index == parameter.getParameterIndex())
            values.push_back (parameter.getRange().getStart()
                              + juce::roundToInt (normalised * (float) parameter.getRange().getLength()));
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<int> values;

private:
    PluginProcessor& processor;
    juce::AudioParameterInt& parameter;
};

const char* const speedNames[] { "speed_whole", "speed_half", "speed_quarter", "speed_8th", "speed_16th", "speed_32nd" };

juce::ModifierKeys withKeys (juce::ModifierKeys buttons, int keys)
{
    return juce::ModifierKeys (buttons.getRawFlags() | keys);
}
} // namespace

TEST (EditorGestures, SpeedScrubSelectsEachElementOnceAtAnyScale)
{
    for (const int width : { 800, 1200 })
    {
        SCOPED_TRACE (width);
        EditorOnScreen screen (width);
        auto& p = screen.processor;
        ASSERT_FALSE (p.autoWalkEnabled.load());
        HostRecorder host (p, *p.autoWalkSpeedParam);

        screen.press (screen.centreOf ("speed_16th"));
        EXPECT_TRUE (p.autoWalkEnabled.load());
        EXPECT_EQ (p.autoWalkSpeedParam->get(), 4);

        // Across 1/8 into 1/4, with several moves inside each element.
        for (const char* name : { "speed_8th", "speed_8th", "speed_quarter", "speed_quarter" })
        {
            const auto area = screen.element (name).getScreenBounds();
            screen.dragTo (area.getCentre());
            screen.dragTo (area.getCentre() + juce::Point<int> (2, 1));
        }

        screen.dragTo ({ 5, 5 });   // leaving the group changes nothing
        screen.release ({ 5, 5 });

        EXPECT_EQ (host.values, (std::vector<int> { 4, 3, 2 }));
        EXPECT_EQ (p.autoWalkSpeedParam->get(), 2);

        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (screen.element (speedNames[i]).toggled, i == 2) << speedNames[i];
    }
}

TEST (EditorGestures, UnitScrub)
{
    EditorOnScreen screen (1200);
    auto& p = screen.processor;
    screen.press (screen.centreOf ("straight"));
    screen.dragTo (screen.centreOf ("dotted"));
    screen.dragTo (screen.centreOf ("triplet"));
    screen.release (screen.centreOf ("triplet"));

    EXPECT_TRUE (p.autoWalkEnabled.load());
    EXPECT_EQ (p.autoWalkUnitParam->get(), 2);
    EXPECT_FALSE (screen.element ("straight").toggled);
    EXPECT_FALSE (screen.element ("dotted").toggled);
    EXPECT_TRUE (screen.element ("triplet").toggled);
}

TEST (EditorGestures, VelocityToggleSwitchesAutoWalkOnBothWays)
{
    EditorOnScreen screen;
    auto& p = screen.processor;

    for (const bool expected : { true, false, true })
    {
        SCOPED_TRACE (expected);
        p.autoWalkEnabled = false;
        screen.click (screen.centreOf ("mw_to_vel"));
        EXPECT_EQ (p.modWheelToVel.load(), expected);
        EXPECT_TRUE (p.autoWalkEnabled.load());

        screen.editor->refreshNow();   // "auto_walk" catches up on the next tick
        EXPECT_TRUE (screen.element ("auto_walk").toggled);
    }
}

TEST (EditorGestures, TransposeDrags)
{
    struct Case { const char* what; int width; int start; int layoutDy; int keys; int expected; const char* text; };
    const Case cases[] {
        { "up 35", 800, 0, -35, 0, 3, "+3" },
        { "up 35 with Shift", 800, 0, -35, juce::ModifierKeys::shiftModifier, 0, "0" },
        { "up 80 with Shift", 800, 0, -80, juce::ModifierKeys::shiftModifier, 2, "+2" },
        { "down 300 stops at -24", 800, 0, 300, 0, -24, "-24" },
        { "up 300 from 10 stops at 24", 800, 10, -300, 0, 24, "+24" },
        { "down 49 from 2", 800, 2, 49, 0, -2, "-2" },
        { "up 35 in the scaled window", 1200, 0, -35, 0, 3, "+3" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorOnScreen screen (c.width);
        auto& p = screen.processor;
        *p.transposeParam = c.start;

        const float scale = (float) c.width / 800.0f;
        const auto start = screen.centreOf ("transpose_slider");
        const auto mods = withKeys (EditorOnScreen::leftButton(), c.keys);
        const auto end = start + juce::Point<int> (0, juce::roundToInt ((float) c.layoutDy * scale));

        screen.press (start, mods);
        screen.dragTo (start + juce::Point<int> (0, (end.y - start.y) / 2), mods);
        screen.dragTo (end, mods);
        screen.release (end);

        EXPECT_EQ (p.transposeParam->get(), c.expected);
        EXPECT_EQ (screen.element ("transpose_slider").textContent, c.text);
    }
}

TEST (EditorGestures, TransposeButtonsStopAtTheLimits)
{
    struct Case { const char* button; int start; int expected; };
    const Case cases[] {
        { "transpose_inc", 24, 24 },
        { "transpose_inc", 23, 24 },
        { "transpose_inc", -24, -23 },
        { "transpose_dec", -24, -24 },
        { "transpose_dec", -23, -24 },
        { "transpose_dec", 24, 23 },
    };

    EditorOnScreen screen;
    auto& p = screen.processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.button) + " from " + juce::String (c.start));
        *p.transposeParam = c.start;
        screen.click (screen.centreOf (c.button));
        EXPECT_EQ (p.transposeParam->get(), c.expected);
        EXPECT_FALSE (screen.element (c.button).toggled);   // the buttons never latch
    }
}

TEST (EditorGestures, ResetsAndTheRightButton)
{
    struct Case { const char* what; std::function<void (EditorOnScreen&, juce::Point<int>)> act; int expected; bool menuOpens; };
    const Case cases[] {
        { "Ctrl-click resets",
          [] (EditorOnScreen& s, juce::Point<int> at) { s.click (at, withKeys (EditorOnScreen::leftButton(), juce::ModifierKeys::ctrlModifier)); },
          0, false },
        { "Ctrl-click then a drag does not move it",
          [] (EditorOnScreen& s, juce::Point<int> at)
          {
              const auto mods = withKeys (EditorOnScreen::leftButton(), juce::ModifierKeys::ctrlModifier);
              s.press (at, mods);
              s.dragTo (at - juce::Point<int> (0, 60), mods);
              s.release (at - juce::Point<int> (0, 60));
          },
          0, false },
        { "double-click resets",
          [] (EditorOnScreen& s, juce::Point<int> at) { s.click (at); s.click (at); },
          0, false },
        { "right-press and drag changes nothing",
          [] (EditorOnScreen& s, juce::Point<int> at)
          {
              s.press (at, EditorOnScreen::rightButton());
              s.dragTo (at - juce::Point<int> (0, 100), EditorOnScreen::rightButton());
              s.release (at - juce::Point<int> (0, 100));
          },
          7, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorOnScreen screen;
        *screen.processor.transposeParam = 7;
        c.act (screen, screen.centreOf ("transpose_slider"));
        pump (30);

        EXPECT_EQ (screen.processor.transposeParam->get(), c.expected);
        EXPECT_EQ (screen.openMenu() != nullptr, c.menuOpens);
    }
}

TEST (EditorGestures, WheelsSendTheirExtremes)
{
    struct Case { const char* wheel; int dy; int expected; };
    const Case cases[] {
        { "modwheel", -300, 127 },
        { "modwheel", 300, 0 },
        { "pitchwheel", -300, 16383 },
        { "pitchwheel", 300, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.wheel) + " " + juce::String (c.dy));
        EditorOnScreen screen;
        auto& p = screen.processor;
        p.modWheelValue = 64;
        screen.editor->refreshNow();

        const auto start = screen.centreOf (c.wheel);
        screen.press (start);

        for (int step = 1; step <= 6; ++step)
            screen.dragTo (start + juce::Point<int> (0, c.dy * step / 6));

        const int sent = juce::String (c.wheel) == "modwheel" ? p.modWheelValue.load() : p.pitchWheelValue.load();
        EXPECT_EQ (sent, c.expected);
        screen.release (start + juce::Point<int> (0, c.dy));
    }
}

TEST (EditorGestures, ShiftChordLatchesBeforeTheSecondNoteAndClearsLast)
{
    // What the processor's keyboard state sees, with the latch flag at that moment.
    struct Recorder final : juce::MidiKeyboardState::Listener
    {
        explicit Recorder (PluginProcessor& p) : processor (p) {}
        void handleNoteOn (juce::MidiKeyboardState*, int, int note, float) override { log.push_back ("on" + std::to_string (note) + flag()); }
        void handleNoteOff (juce::MidiKeyboardState*, int, int note, float) override { log.push_back ("off" + std::to_string (note) + flag()); }
        std::string flag() const { return processor.keySnapAdditive ? "+" : ""; }

        PluginProcessor& processor;
        std::vector<std::string> log;
    };

    EditorOnScreen screen;
    auto& p = screen.processor;
    Recorder recorder (p);
    p.keyboardState.addListener (&recorder);

    auto& keyboard = *screen.editor->getKeyboard();
    auto onKey = [&] (int note)
    {
        const auto* key = keyboard.findKey (note);
        return keyboard.localPointToGlobal (juce::Point<int> (juce::roundToInt (key->bounds.getCentreX()),
                                                              juce::roundToInt (key->bounds.getBottom() - 8.0f)));
    };

    const auto shiftClick = withKeys (EditorOnScreen::leftButton(), juce::ModifierKeys::shiftModifier);
    screen.click (onKey (60), shiftClick);
    screen.click (onKey (64), shiftClick);
    EXPECT_TRUE (p.keySnapAdditive.load());

    juce::ModifierKeys::currentModifiers = {};   // Shift let go
    pump (80);   // Shift is up: the keyboard lets the chord go on its next animation tick
    p.keyboardState.removeListener (&recorder);

    EXPECT_EQ (recorder.log, (std::vector<std::string> { "on60+", "on64+", "off60+", "off64+" }));
    EXPECT_FALSE (p.keySnapAdditive.load());
}

TEST (EditorGestures, TitleShowsTheVersionForThirtyTicks)
{
    EditorOnScreen screen (1200);
    auto& label = *screen.editor->getVersionLabel();
    EXPECT_EQ (label.getText(), "v" VELLORAN_VERSION);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (518, 31, 60, 18));
    EXPECT_EQ (label.getAlpha(), 0.0f);

    screen.click (screen.centreOf ("title"));
    EXPECT_EQ (label.getAlpha(), 1.0f);

    for (int tick = 1; tick <= 29; ++tick)
        screen.editor->refreshNow();

    EXPECT_EQ (label.getAlpha(), 1.0f);
    screen.editor->refreshNow();
    EXPECT_EQ (label.getAlpha(), 0.0f);
}
