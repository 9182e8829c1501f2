// The window following the processor on its timer: host automation, the test-tone glow,
// the walk direction indicators, the wheels, and an idle window painting nothing.

#include "EditorTestSupport.h"

#include <atomic>

using namespace velloran::editortest;

namespace
{
juce::MidiMessage at (juce::MidiMessage message, int position)
{
    message.setTimeStamp (position);
    return message;
}

juce::MidiMessage noteOn (int note, int position = 0)  { return at (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), position); }
juce::MidiMessage noteOff (int note, int position = 0) { return at (juce::MidiMessage::noteOff (1, note), position); }
} // namespace

TEST (EditorRefresh, HostAutomationMovesTheLitElementWithinOneTick)
{
    const char* const speedNames[] { "speed_whole", "speed_half", "speed_quarter", "speed_8th", "speed_16th", "speed_32nd" };
    const char* const unitNames[] { "straight", "dotted", "triplet" };

    PluginProcessor p;
    withEditor (p, [&] (PluginEditor& editor)
    {
        auto* renderer = editor.getRenderer();

        for (const auto& [speed, unit] : { std::pair { 1, 2 }, std::pair { 5, 0 }, std::pair { 0, 1 } })
        {
            p.autoWalkSpeedParam->setValueNotifyingHost (p.autoWalkSpeedParam->convertTo0to1 ((float) speed));
            p.autoWalkUnitParam->setValueNotifyingHost (p.autoWalkUnitParam->convertTo0to1 ((float) unit));
            p.autoWalkEnabled = speed != 5;
            editor.refreshNow();

            for (int i = 0; i < 6; ++i)
                EXPECT_EQ (renderer->findElement (speedNames[i])->toggled, i == speed) << speedNames[i];

            for (int i = 0; i < 3; ++i)
                EXPECT_EQ (renderer->findElement (unitNames[i])->toggled, i == unit) << unitNames[i];

            EXPECT_EQ (renderer->findElement ("auto_walk")->toggled, speed != 5);
        }

        // Transpose, the velocity and lead-mode toggles catch up on the same tick.
        *p.transposeParam = -7;
        p.modWheelToVel = true;
        p.releaseMode = 0;
        editor.refreshNow();
        EXPECT_EQ (renderer->findElement ("transpose_slider")->textContent, "-7");
        EXPECT_TRUE (renderer->findElement ("mw_to_vel")->toggled);
        EXPECT_TRUE (renderer->findElement ("synth_lead_mode")->toggled);
    });
}

TEST (EditorRefresh, GlowFlaresOnEachNewNoteAndFades)
{
    PluginProcessor p;
    p.synthEnabled = true;

    withEditor (p, [&] (PluginEditor& editor)
    {
        auto& glow = *editor.getTestToneGlow();
        auto tick = [&] { editor.refreshNow(); return glow.getAlpha(); };
        constexpr float alphaStep = 1.0f / 255.0f;   // a component keeps its alpha in 8 bits

        EXPECT_EQ (tick(), 0.0f);   // nothing has sounded

        p.displayedOutputNote = 60;
        float expected = 0.85f;
        EXPECT_NEAR (tick(), expected, alphaStep);

        for (int t = 2; t <= 28; ++t)
        {
            expected *= 0.85f;
            ASSERT_NEAR (tick(), expected, alphaStep) << "tick " << t;
        }

        EXPECT_GT (expected, 0.0f);
        EXPECT_EQ (tick(), 0.0f) << "the 29th tick ends the fade";

        // The same note again flares only after a tick has seen silence.
        EXPECT_EQ (tick(), 0.0f);
        p.displayedOutputNote = -1;
        EXPECT_EQ (tick(), 0.0f);
        p.displayedOutputNote = 60;
        EXPECT_NEAR (tick(), 0.85f, alphaStep);

        // A different note flares again at once; switching the tone off hides the glow.
        p.displayedOutputNote = 62;
        EXPECT_NEAR (tick(), 0.85f, alphaStep);
        p.synthEnabled = false;
        EXPECT_EQ (tick(), 0.0f);
        p.displayedOutputNote = 64;
        EXPECT_EQ (tick(), 0.0f);
        EXPECT_FALSE (editor.getRenderer()->findElement ("test_tone")->toggled);
    });
}

TEST (EditorRefresh, DirectionIndicatorsSitAroundTheAnchorKeyAndFlash)
{
    PluginProcessor p;
    prepare (p);
    p.userSettings.windowWidth = 800;

    withEditor (p, [&] (PluginEditor& editor)
    {
        auto* renderer = editor.getRenderer();
        auto& down = *renderer->findElement ("walk_down");
        auto& up = *renderer->findElement ("walk_up");
        auto& keyboard = *editor.getKeyboard();

        editor.refreshNow();
        EXPECT_FALSE (down.isVisible());
        EXPECT_FALSE (up.isVisible());

        processBlock (p, { noteOn (64) });
        processBlock (p, { noteOn (67) });
        ASSERT_GT (p.lastInterval.load(), 0) << "the second key walks up";
        editor.refreshNow();

        ASSERT_TRUE (down.isVisible());
        ASSERT_TRUE (up.isVisible());
        const auto* key = keyboard.findKey (p.firstInputNote);
        ASSERT_NE (key, nullptr);
        const float centre = (float) keyboard.getX() + key->bounds.getX() + key->bounds.getWidth() * 0.5f;

        EXPECT_EQ (down.getRight(), juce::roundToInt (centre - 3.0f));
        EXPECT_EQ (up.getX(), juce::roundToInt (centre + 3.0f));
        EXPECT_EQ (up.getX() - down.getRight(), 6);
        EXPECT_EQ (down.getY(), down.roundedBounds.getY());
        EXPECT_EQ (up.getY(), down.roundedBounds.getY());
        EXPECT_EQ (up.getWidth(), up.roundedBounds.getWidth());

        EXPECT_EQ (up.overlayColour.getARGB(), 0x54f1ffccu);   // alpha 84
        EXPECT_EQ (down.overlayColour.getARGB(), 0x00000000u);

        // The flash shows in the window's pixels over walk_up only.
        const auto lit = snapshot (editor);
        keyboard.upFlash = 0.0f;
        editor.refreshNow();
        EXPECT_EQ (up.overlayColour.getARGB(), 0x00000000u);
        const auto unlit = snapshot (editor);

        auto differingPixels = [&] (const FigmaElement& e)
        {
            const auto area = editor.getLocalArea (&e, e.getLocalBounds());
            int count = 0;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    count += lit.getPixelAt (x, y) != unlit.getPixelAt (x, y) ? 1 : 0;

            return count;
        };

        EXPECT_GT (differingPixels (up), up.getWidth() * up.getHeight() / 2);
        EXPECT_EQ (differingPixels (down), 0);

        processBlock (p, { noteOff (64), noteOff (67) });
        editor.refreshNow();
        EXPECT_FALSE (down.isVisible());
        EXPECT_FALSE (up.isVisible());
    });
}

TEST (EditorRefresh, PitchWheelSpringsBackButAMidiBendStays)
{
    EditorOnScreen screen;
    auto& p = screen.processor;
    auto& wheel = screen.slider ("pitchwheel");

    const auto start = screen.centreOf ("pitchwheel");
    screen.press (start);
    screen.dragTo (start - juce::Point<int> (0, 150));
    screen.dragTo (start - juce::Point<int> (0, 300));
    EXPECT_EQ (p.pitchWheelValue.load(), 16383);

    screen.editor->refreshNow();   // held: the refresh leaves it alone
    EXPECT_EQ (p.pitchWheelValue.load(), 16383);
    EXPECT_DOUBLE_EQ (wheel.getValue(), 1.0);

    screen.release (start - juce::Point<int> (0, 300));
    screen.editor->refreshNow();
    EXPECT_EQ (p.pitchWheelValue.load(), 8192);
    EXPECT_DOUBLE_EQ (wheel.getValue(), 8192.0 / 16383.0);

    processBlock (p, { at (juce::MidiMessage::pitchWheel (1, 12000), 0) });
    ASSERT_EQ (p.pitchWheelValue.load(), 12000);

    for (int t = 0; t < 3; ++t)
        screen.editor->refreshNow();

    EXPECT_EQ (p.pitchWheelValue.load(), 12000);
    EXPECT_DOUBLE_EQ (wheel.getValue(), 12000.0 / 16383.0);

    // The mod wheel follows MIDI too.
    processBlock (p, { at (juce::MidiMessage::controllerEvent (1, 1, 100), 0) });
    screen.editor->refreshNow();
    EXPECT_DOUBLE_EQ (screen.slider ("modwheel").getValue(), 100.0 / 127.0);
}

// A host may open the window long before the first refresh tick on a loaded machine: the
// wheels show the processor's values from the first paint on, not a full down-bend.
TEST (EditorRefresh, TheWheelsShowTheProcessorBeforeTheFirstTick)
{
    struct Case { const char* what; int mod, pitch; };
    const Case cases[] {
        { "at rest", 0, 8192 },
        { "bent up with the mod wheel raised", 100, 12000 },
        { "bent fully down", 127, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SettingsFolder settings;
        PluginProcessor processor;
        processor.modWheelValue = c.mod;
        processor.pitchWheelValue = c.pitch;

        withEditor (processor, [&] (PluginEditor& editor)
        {
            auto* renderer = editor.getRenderer();
            EXPECT_DOUBLE_EQ (renderer->findSlider ("modwheel")->getValue(), c.mod / 127.0);
            EXPECT_DOUBLE_EQ (renderer->findSlider ("pitchwheel")->getValue(), c.pitch / 16383.0);

            const auto firstPaint = snapshot (editor);
            editor.refreshNow();
            const auto afterATick = snapshot (editor);

            for (const auto* name : { "modwheel", "pitchwheel" })
            {
                // The default window is at the layout's own size, so layout and window
                // coordinates agree.
                const auto area = renderer->findSlider (name)->getBoundsInParent();
                int differing = 0;

                for (int y = area.getY(); y < area.getBottom(); ++y)
                    for (int x = area.getX(); x < area.getRight(); ++x)
                        differing += firstPaint.getPixelAt (x, y) != afterATick.getPixelAt (x, y) ? 1 : 0;

                EXPECT_EQ (differing, 0) << name;
            }
        });

        EXPECT_EQ (processor.modWheelValue.load(), c.mod) << "showing a value does not send it";
        EXPECT_EQ (processor.pitchWheelValue.load(), c.pitch);
    }
}

TEST (EditorRefresh, TheRefreshDoesNotFightAHeldModWheel)
{
    EditorOnScreen screen;
    auto& p = screen.processor;
    auto& wheel = screen.slider ("modwheel");

    const auto start = screen.centreOf ("modwheel");
    screen.press (start);
    screen.dragTo (start - juce::Point<int> (0, 300));
    ASSERT_EQ (p.modWheelValue.load(), 127);

    p.modWheelValue = 10;   // a controller arriving while the wheel is held
    screen.editor->refreshNow();
    EXPECT_DOUBLE_EQ (wheel.getValue(), 1.0);

    screen.release (start - juce::Point<int> (0, 300));
    screen.editor->refreshNow();
    EXPECT_DOUBLE_EQ (wheel.getValue(), 10.0 / 127.0);
    EXPECT_EQ (p.modWheelValue.load(), 10);
}

// An open window with nothing happening paints nothing: every refresh tick finds nothing
// changed. A see-through probe over the whole window counts the paints that reach it.
TEST (EditorRefresh, AnIdleWindowPaintsNothing)
{
    EditorOnScreen screen;

    struct PaintProbe final : juce::Component
    {
        std::atomic<int> paints { 0 };
        void paint (juce::Graphics&) override { ++paints; }
    } probe;

    probe.setInterceptsMouseClicks (false, false);
    screen.editor->addAndMakeVisible (probe);
    probe.setBounds (screen.editor->getLocalBounds());

    pump (1500);   // the first paints, backdrop captures and fades settle
    probe.paints = 0;
    pump (1000);
    EXPECT_EQ (probe.paints, 0) << "30 idle ticks";

    // The probe does see a change: a pitch class switched on lights up on the keyboard.
    screen.processor.keyStates[1] = ! screen.processor.keyStates[1];
    pump (200);
    EXPECT_GT (probe.paints, 0);
}
