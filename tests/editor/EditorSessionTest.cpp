// The window used through a live session: a state recalled while it is open, clicks on
// every part of the toggle panels, the pointer crossing the walk indicators, host
// automation gestures, closing it with the menu open, and the end of an indicator flash.

#include "EditorTestSupport.h"

#include <atomic>

using namespace velloran::editortest;

namespace
{
juce::MidiMessage noteOn (int note, int position = 0)
{
    auto message = juce::MidiMessage::noteOn (1, note, (juce::uint8) 100);
    message.setTimeStamp (position);
    return message;
}

/** Begin, value and end of every host parameter, in order: "speed+", "speed=4", "speed-". */
class GestureLog final : public juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureLog (PluginProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~GestureLog() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    void parameterValueChanged (int index, float) override
    {
        auto* parameter = dynamic_cast<juce::AudioParameterInt*> (processor.getParameters()[index]);
        entries.push_back (nameOf (index) + "=" + std::to_string (parameter->get()));
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        entries.push_back (nameOf (index) + (starting ? "+" : "-"));
    }

    std::vector<std::string> entries;

private:
    std::string nameOf (int index) const
    {
        auto* parameter = processor.getParameters()[index];

        if (parameter == processor.autoWalkSpeedParam) return "speed";
        if (parameter == processor.autoWalkUnitParam) return "unit";
        if (parameter == processor.transposeParam) return "transpose";
        return "other";
    }

    PluginProcessor& processor;
};

using Strings = std::vector<std::string>;

juce::ModifierKeys withKeys (juce::ModifierKeys buttons, int keys)
{
    return juce::ModifierKeys (buttons.getRawFlags() | keys);
}

/** A point inside `name` that the test-tone glow also covers: the strip of the panels
    around the switch where the glow used to swallow clicks. */
juce::Point<int> pointUnderTheGlow (EditorOnScreen& screen, const char* name)
{
    const auto panel = screen.element (name).getScreenBounds();
    const auto glow = screen.editor->getTestToneGlow()->getScreenBounds();
    const auto overlap = panel.getIntersection (glow);
    EXPECT_FALSE (overlap.isEmpty()) << name << " must lie partly under the glow";
    return overlap.getCentre();
}

/** The settings file as the processor last wrote it. */
bool synthEnabledInSettingsFile (const SettingsFolder& settings)
{
    const auto xml = juce::parseXML (settings.file());
    const auto* synth = xml != nullptr ? xml->getChildByName ("Synth") : nullptr;
    return synth != nullptr && synth->getBoolAttribute ("enabled");
}

juce::Point<int> onScreen (PianoKeyboard& keyboard, juce::Point<int> local)
{
    return keyboard.localPointToGlobal (local);
}

/** Counts the paints that reach an area of the window: a see-through probe on top. */
struct PaintProbe final : juce::Component
{
    std::atomic<int> paints { 0 };
    PaintProbe() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics&) override { ++paints; }
};
} // namespace

TEST (EditorSession, WindowScenarios)
{
    struct Scenario
    {
        const char* what;
        int width;
        std::function<void (EditorOnScreen&, const SettingsFolder&)> run;
    };

    const Scenario scenarios[] {
        { "a recalled state shows within a tick; a handle drag then moves only its own end", 800,
          [] (EditorOnScreen& s, const SettingsFolder&)
          {
              PluginProcessor saved;
              saved.keySnapStart = 36;
              saved.keySnapEnd = 72;
              saved.keyStates[1] = true;
              saved.releaseMode = 0;
              saved.autoWalkEnabled = true;
              saved.modWheelToVel = true;
              *saved.autoWalkSpeedParam = 1;
              *saved.autoWalkUnitParam = 2;
              *saved.transposeParam = -5;
              juce::MemoryBlock state;
              saved.getStateInformation (state);

              auto& keyboard = *s.editor->getKeyboard();
              s.editor->refreshNow();
              s.processor.setStateInformation (state.getData(), (int) state.getSize());
              s.editor->refreshNow();

              EXPECT_EQ (keyboard.keySnapStart, 36);
              EXPECT_EQ (keyboard.keySnapEnd, 72);
              EXPECT_TRUE (keyboard.keyStates[1]);
              EXPECT_TRUE (s.element ("synth_lead_mode").toggled);
              EXPECT_TRUE (s.element ("auto_walk").toggled);
              EXPECT_TRUE (s.element ("mw_to_vel").toggled);
              EXPECT_TRUE (s.element ("speed_half").toggled);
              EXPECT_TRUE (s.element ("triplet").toggled);
              EXPECT_EQ (s.element ("transpose_slider").textContent, "-5");

              // The start handle one key up.
              const auto handle = keyboard.getStartHandleBounds().getCentre();
              const auto nextKey = juce::roundToInt (keyboard.findKey (37)->bounds.getCentreX());
              s.press (onScreen (keyboard, handle));
              s.dragTo (onScreen (keyboard, { nextKey, handle.y }));
              s.release (onScreen (keyboard, { nextKey, handle.y }));

              EXPECT_EQ (s.processor.keySnapStart.load(), 37);
              EXPECT_EQ (s.processor.keySnapEnd.load(), 72);
          } },

        { "a range changed while a handle is held waits for the release, then only the other end is kept", 800,
          [] (EditorOnScreen& s, const SettingsFolder&)
          {
              auto& keyboard = *s.editor->getKeyboard();
              s.editor->refreshNow();
              const auto handle = keyboard.getEndHandleBounds().getCentre();
              const auto lowerKey = juce::roundToInt (keyboard.findKey (90)->bounds.getCentreX());
              s.press (onScreen (keyboard, handle));
              s.processor.keySnapStart = 40;   // the host recalls a state mid-drag
              s.editor->refreshNow();
              EXPECT_EQ (keyboard.keySnapStart, 48) << "the keyboard is not changed under the drag";
              s.dragTo (onScreen (keyboard, { lowerKey, handle.y }));
              s.release (onScreen (keyboard, { lowerKey, handle.y }));
              s.editor->refreshNow();

              EXPECT_EQ (s.processor.keySnapStart.load(), 40);
              EXPECT_EQ (s.processor.keySnapEnd.load(), 90);
              EXPECT_EQ (keyboard.keySnapStart, 40);
          } },

        { "clicking the lead-mode panel where the glow lies over it toggles it", 800,
          [] (EditorOnScreen& s, const SettingsFolder&)
          {
              const auto wasOn = s.processor.releaseMode == 0;
              s.click (pointUnderTheGlow (s, "synth_lead_mode"));
              EXPECT_EQ (s.processor.releaseMode == 0, ! wasOn);
              EXPECT_EQ (s.element ("synth_lead_mode").toggled, ! wasOn);
          } },

        { "the same in the largest window", 1200,
          [] (EditorOnScreen& s, const SettingsFolder&)
          {
              const auto wasOn = s.processor.releaseMode == 0;
              s.click (pointUnderTheGlow (s, "synth_lead_mode"));
              EXPECT_EQ (s.processor.releaseMode == 0, ! wasOn);
          } },

        { "clicking auto_walk switches the walk", 800,
          [] (EditorOnScreen& s, const SettingsFolder&)
          {
              s.click (s.centreOf ("auto_walk"));
              EXPECT_TRUE (s.processor.autoWalkEnabled.load());
              s.click (s.centreOf ("auto_walk"));
              EXPECT_FALSE (s.processor.autoWalkEnabled.load());
          } },

        { "clicking test_tone switches the tone and writes the settings file", 800,
          [] (EditorOnScreen& s, const SettingsFolder& settings)
          {
              const bool before = s.processor.synthEnabled;
              s.click (s.centreOf ("test_tone"));
              EXPECT_EQ (s.processor.synthEnabled.load(), ! before);
              EXPECT_EQ (synthEnabledInSettingsFile (settings), ! before);
              s.click (s.centreOf ("test_tone"));
              EXPECT_EQ (s.processor.synthEnabled.load(), before);
              EXPECT_EQ (synthEnabledInSettingsFile (settings), before);
          } },

        { "the pointer over a walk indicator during a walk leaves it showing its own frame", 800,
          [] (EditorOnScreen& s, const SettingsFolder&)
          {
              processBlock (s.processor, { noteOn (64) });
              processBlock (s.processor, { noteOn (67) });
              s.editor->refreshNow();

              for (const char* name : { "walk_down", "walk_up" })
              {
                  SCOPED_TRACE (name);
                  auto& indicator = s.element (name);
                  ASSERT_TRUE (indicator.isShowing());
                  const auto at = indicator.getScreenBounds().getCentre();
                  s.moveTo (at);
                  s.press (at);
                  s.editor->refreshNow();

                  EXPECT_EQ (indicator.currentFrame, 0);
                  EXPECT_FALSE (indicator.hovered);
                  EXPECT_TRUE (indicator.isShowing());
                  s.release (at);
              }
          } },

        { "every editor change of a host parameter is one gesture", 800,
          [] (EditorOnScreen& s, const SettingsFolder&)
          {
              GestureLog log (s.processor);
              *s.processor.transposeParam = 7;
              log.entries.clear();

              // A speed scrub, a unit click.
              s.press (s.centreOf ("speed_16th"));
              s.dragTo (s.centreOf ("speed_8th"));
              s.dragTo (s.centreOf ("speed_quarter"));
              s.release (s.centreOf ("speed_quarter"));
              s.click (s.centreOf ("dotted"));
              EXPECT_EQ (log.entries, (Strings { "speed+", "speed=4", "speed=3", "speed=2", "speed-", "unit+", "unit=1", "unit-" }));
              log.entries.clear();

              // A transpose drag: two steps up, one gesture from press to release.
              const auto box = s.centreOf ("transpose_slider");
              s.press (box);
              s.dragTo (box - juce::Point<int> (0, 11));
              s.dragTo (box - juce::Point<int> (0, 22));
              s.release (box - juce::Point<int> (0, 22));
              EXPECT_EQ (log.entries, (Strings { "transpose+", "transpose=8", "transpose=9", "transpose-" }));
              log.entries.clear();

              // The buttons, a Ctrl-click reset, and a double-click reset: one gesture each.
              s.click (s.centreOf ("transpose_inc"));
              s.click (s.centreOf ("transpose_dec"));
              s.click (box, withKeys (EditorOnScreen::leftButton(), juce::ModifierKeys::ctrlModifier));
              EXPECT_EQ (log.entries, (Strings { "transpose+", "transpose=10", "transpose-", "transpose+", "transpose=9",
                                                 "transpose-", "transpose+", "transpose=0", "transpose-" }));
              log.entries.clear();

              *s.processor.transposeParam = 5;
              log.entries.clear();
              // A double-click: each press opens a drag that moves nothing, and the reset is a
              // gesture of its own between them, never one inside another.
              s.click (box);
              s.click (box);
              EXPECT_EQ (log.entries, (Strings { "transpose+", "transpose-", "transpose+", "transpose=0", "transpose-",
                                                 "transpose+", "transpose-" }));
          } },

        { "closing the window with the MIDI-learn menu open frees the menu", 800,
          [] (EditorOnScreen& s, const SettingsFolder&)
          {
              const auto box = s.centreOf ("transpose_slider");
              s.press (box, EditorOnScreen::rightButton());
              s.release (box);
              pump (30);
              const juce::Component::SafePointer<DropdownMenu> menu (s.openMenu());
              ASSERT_NE (menu, nullptr);

              s.editor->removeFromDesktop();
              s.editor.reset();
              pump (50);
              EXPECT_EQ (menu, nullptr) << "the menu outlived its window";
          } },

        { "an indicator flash ending repaints the indicator once more", 800,
          [] (EditorOnScreen& s, const SettingsFolder&)
          {
              processBlock (s.processor, { noteOn (64) });
              processBlock (s.processor, { noteOn (67) });
              auto& keyboard = *s.editor->getKeyboard();
              auto& up = s.element ("walk_up");
              s.editor->refreshNow();
              pump (100);

              // Only the flash moves from here: the keyboard's own animation is held still.
              keyboard.stopTimer();
              PaintProbe probe;
              s.editor->addAndMakeVisible (probe);
              probe.setBounds (s.editor->getLocalArea (&up, up.getLocalBounds()));

              keyboard.upFlash = 0.02f;
              s.editor->refreshNow();
              pump (100);
              ASSERT_NE (up.overlayColour.getAlpha(), 0);
              probe.paints = 0;

              keyboard.upFlash = 0.0f;
              s.editor->refreshNow();
              pump (100);
              EXPECT_EQ (up.overlayColour.getARGB(), 0u);
              EXPECT_GT (probe.paints, 0) << "the last faint tint stays on screen";
              s.editor->removeChildComponent (&probe);
          } },
    };

    for (const auto& scenario : scenarios)
    {
        SCOPED_TRACE (scenario.what);
        SettingsFolder settings;
        EditorOnScreen screen (scenario.width);
        scenario.run (screen, settings);
    }
}
