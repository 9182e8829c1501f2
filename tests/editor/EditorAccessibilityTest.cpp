// The window as a screen reader and a keyboard meet it, on the virtual display (the
// framework gives accessibility handlers only to components in a window): every control's
// role, title, state or value and what its action does; Tab order from the window's first
// focus; the keys each control takes and the keys it leaves to the host; one host gesture
// per keyboard change; the focus outline; the notes announced from the keyboard.

#include "EditorTestSupport.h"

#include "accessibility/AccessibleControlLayer.h"
#include "accessibility/KeyboardControl.h"
#include "widgets/DropdownMenu.h"

using namespace velloran::editortest;
using Role = juce::AccessibilityRole;

namespace
{
const std::vector<juce::String> readingOrder {
    "Test Tone", "Synth Lead Mode", "Auto Walk", "Mod wheel to velocity",
    "Rate 1/1", "Rate 1/2", "Rate 1/4", "Rate 1/8", "Rate 1/16", "Rate 1/32",
    "Straight", "Dotted", "Triplet",
    "Transpose down", "Transpose", "Transpose up",
    "Pitch wheel", "Mod wheel", "Scale",
    "Range start", "Range end", "Keyboard"
};

/** The editor on screen with a fresh settings file, given the time to take the focus. */
struct AccessibleEditor
{
    AccessibleEditor()
    {
        for (int i = 0; i < 50 && juce::Component::getCurrentlyFocusedComponent() != screen.editor.get(); ++i)
            pump (20);

        // The window system's own "focus in" would otherwise come later and take the focus
        // back from a control to the window.
        velloran::test::wakeWindowEvents (*screen.editor);
        pump (50);
    }

    velloran::AccessibleControlLayer& layer() const { return *screen.editor->getAccessibleControls(); }

    velloran::AccessibleControl& control (const juce::String& title) const
    {
        auto* found = layer().findControl (title);

        if (found == nullptr)
            throw std::runtime_error (("no control " + title).toStdString());

        return *found;
    }

    juce::AccessibilityHandler& handler (const juce::String& title) const
    {
        auto* found = control (title).getAccessibilityHandler();

        if (found == nullptr)
            throw std::runtime_error (("no handler for " + title).toStdString());

        return *found;
    }

    /** A key as the window system delivers it: to the focused component, then up. */
    bool press (const juce::KeyPress& key)
    {
        const auto used = screen.editor->getPeer()->handleKeyPress (key);
        pump (10);
        return used;
    }

    /** A menu of this window is open: one of its children, or on the desktop. */
    bool aMenuIsOpen() const
    {
        for (auto* child : screen.editor->getChildren())
            if (dynamic_cast<DropdownMenu*> (child) != nullptr && child->isVisible())
                return true;

        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (dynamic_cast<DropdownMenu*> (juce::Desktop::getInstance().getComponent (i)) != nullptr)
                return true;

        return false;
    }

    juce::String focusedTitle() const
    {
        auto* focused = layer().getFocusedControl();
        return focused != nullptr ? focused->getTitle() : juce::String ("(no control)");
    }

    SettingsFolder settings;
    EditorOnScreen screen;
};

juce::String valueText (juce::AccessibilityHandler& handler)
{
    auto* value = handler.getValueInterface();
    return value != nullptr ? value->getCurrentValueAsString() : juce::String ("(no value)");
}

juce::KeyPress key (int code, int modifiers = 0)
{
    return juce::KeyPress (code, juce::ModifierKeys (modifiers), 0);
}

/** Every gesture and value the host is told about for one parameter, in order. */
class GestureRecorder final : public juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureRecorder (juce::AudioParameterInt& p) : parameter (p) { parameter.addListener (this); }
    ~GestureRecorder() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { events.push_back (juce::String (parameter.get())); }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

    std::vector<juce::String> events;

private:
    juce::AudioParameterInt& parameter;
};
} // namespace

TEST (EditorAccessibility, EveryControlHasItsRoleTitleStateAndAction)
{
    AccessibleEditor window;
    auto& p = window.screen.processor;
    p.synthEnabled = false;

    struct Case
    {
        const char* title;
        Role role;
        const char* before;                             // "on"/"off" for checkable controls, else the value text
        std::function<void (juce::AccessibilityHandler&)> act;
        std::function<bool()> effect;
        const char* after;
    };

    const auto press = [] (juce::AccessibilityHandler& h) { h.getActions().invoke (juce::AccessibilityActionType::press); };
    const auto setTo = [] (double v) { return [v] (juce::AccessibilityHandler& h) { h.getValueInterface()->setValue (v); }; };

    const Case cases[] {
        { "Test Tone",             Role::toggleButton, "off", press, [&] { return p.synthEnabled.load(); }, "on" },
        { "Synth Lead Mode",       Role::toggleButton, "off", press, [&] { return p.releaseMode.load() == 0; }, "on" },
        { "Auto Walk",             Role::toggleButton, "off", press, [&] { return p.autoWalkEnabled.load(); }, "on" },
        { "Mod wheel to velocity", Role::toggleButton, "off", press, [&] { return p.modWheelToVel.load(); }, "on" },
        { "Rate 1/16",             Role::radioButton,  "off", press, [&] { return p.autoWalkSpeedParam->get() == 4; }, "on" },
        { "Rate 1/8",              Role::radioButton,  "off", press, [&] { return p.autoWalkSpeedParam->get() == 3; }, "on" },
        { "Triplet",               Role::radioButton,  "off", press, [&] { return p.autoWalkUnitParam->get() == 2; }, "on" },
        { "Straight",              Role::radioButton,  "off", press, [&] { return p.autoWalkUnitParam->get() == 0; }, "on" },
        { "Transpose up",          Role::button,       "",    press, [&] { return p.getTranspose() == 1; }, "" },
        { "Transpose down",        Role::button,       "",    press, [&] { return p.getTranspose() == 0; }, "" },
        { "Transpose",             Role::slider,       "0 semitones", setTo (12), [&] { return p.getTranspose() == 12; }, "+12 semitones" },
        { "Pitch wheel",           Role::slider,       "centre", setTo (512), [&] { return p.pitchWheelValue.load() == 8704; }, "+512" },
        { "Mod wheel",             Role::slider,       "0", setTo (64), [&] { return p.modWheelValue.load() == 64; }, "64" },
        { "Range start",           Role::slider,       "C2", setTo (50), [&] { return p.keySnapStart.load() == 50; }, "D2" },
        { "Range end",             Role::slider,       "B5", setTo (61), [&] { return p.keySnapEnd.load() == 61; }, "C sharp 3" },
        { "Keyboard",              Role::group,        "Enabled keys: C, D, E, F, G, A, B. Walking range D2 to C sharp 3.",
          nullptr, nullptr, "" },
        { "Scale",                 Role::button,       "C Major", press, [&] { return window.aMenuIsOpen(); }, "C Major" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        auto& h = window.handler (c.title);
        EXPECT_EQ (h.getRole(), c.role);
        EXPECT_EQ (h.getTitle(), c.title);
        EXPECT_TRUE (h.getHelp().isNotEmpty());

        const auto readState = [&] {
            if (h.getCurrentState().isCheckable())
                return juce::String (h.getCurrentState().isChecked() ? "on" : "off");

            return h.getValueInterface() != nullptr ? valueText (h) : juce::String();
        };

        EXPECT_EQ (readState(), c.before);

        if (c.act == nullptr)
            continue;

        c.act (h);
        EXPECT_TRUE (c.effect());

        if (juce::String (c.after).isNotEmpty())
            EXPECT_EQ (readState(), c.after);
    }

    // The value's range and step as a client reads them.
    const auto range = window.handler ("Transpose").getValueInterface()->getRange();
    EXPECT_EQ (range.getMinimumValue(), -24.0);
    EXPECT_EQ (range.getMaximumValue(), 24.0);
    EXPECT_EQ (range.getInterval(), 1.0);
}

TEST (EditorAccessibility, TheWindowListsItsControlsInReadingOrderAndNothingElse)
{
    AccessibleEditor window;
    auto* root = window.screen.editor->getAccessibilityHandler();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTitle(), "Velloran");

    std::vector<juce::String> titles;

    for (auto* child : root->getChildren())
        titles.push_back (child->getTitle());

    EXPECT_EQ (titles, readingOrder);
}

TEST (EditorAccessibility, TabMovesThroughTheControlsInReadingOrderFromTheWindowsFirstFocus)
{
    AccessibleEditor window;

    // Opening gives the window the focus but no control: a host's keys still reach it.
    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), window.screen.editor.get());
    EXPECT_EQ (window.focusedTitle(), "(no control)");

    std::vector<juce::String> forwards;

    for (size_t i = 0; i < readingOrder.size(); ++i)
    {
        EXPECT_TRUE (window.press (key (juce::KeyPress::tabKey)));
        forwards.push_back (window.focusedTitle());
    }

    EXPECT_EQ (forwards, readingOrder);

    EXPECT_TRUE (window.press (key (juce::KeyPress::tabKey)));
    EXPECT_EQ (window.focusedTitle(), readingOrder.front());   // round again

    std::vector<juce::String> backwards;

    for (size_t i = 0; i < readingOrder.size(); ++i)
    {
        EXPECT_TRUE (window.press (key (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier)));
        backwards.push_back (window.focusedTitle());
    }

    std::vector<juce::String> reversed (readingOrder.rbegin(), readingOrder.rend());
    EXPECT_EQ (backwards, reversed);
}

TEST (EditorAccessibility, EachControlTakesOnlyTheKeysItUses)
{
    AccessibleEditor window;
    auto& p = window.screen.processor;
    p.synthEnabled = false;

    struct Case
    {
        const char* focused;                    // nullptr: the window itself
        juce::KeyPress key;
        bool used;
        std::function<bool()> effect;           // holds after the key
        const char* focusedAfter;
    };

    using KP = juce::KeyPress;
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const auto alt = juce::ModifierKeys::altModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;

    const Case cases[] {
        { nullptr,            key (KP::spaceKey),         false, [&] { return ! p.synthEnabled.load(); }, "(no control)" },
        { nullptr,            key ('a'),                  false, nullptr, "(no control)" },
        { nullptr,            key (KP::upKey),            false, [&] { return p.getTranspose() == 0; }, "(no control)" },
        { "Test Tone",        key (KP::spaceKey),         true,  [&] { return p.synthEnabled.load(); }, "Test Tone" },
        { "Test Tone",        key (KP::returnKey),        true,  [&] { return ! p.synthEnabled.load(); }, "Test Tone" },
        { "Test Tone",        key ('s', ctrl),            false, [&] { return ! p.synthEnabled.load(); }, "Test Tone" },
        { "Test Tone",        key (KP::upKey),            false, nullptr, "Test Tone" },
        { "Auto Walk",        key (KP::spaceKey),         true,  [&] { return p.autoWalkEnabled.load(); }, "Auto Walk" },
        { "Transpose",        key (KP::upKey),            true,  [&] { return p.getTranspose() == 1; }, "Transpose" },
        { "Transpose",        key (KP::rightKey),         true,  [&] { return p.getTranspose() == 2; }, "Transpose" },
        { "Transpose",        key (KP::pageUpKey),        true,  [&] { return p.getTranspose() == 14; }, "Transpose" },
        { "Transpose",        key (KP::pageUpKey),        true,  [&] { return p.getTranspose() == 24; }, "Transpose" },
        { "Transpose",        key (KP::pageDownKey),      true,  [&] { return p.getTranspose() == 12; }, "Transpose" },
        { "Transpose",        key (KP::downKey),          true,  [&] { return p.getTranspose() == 11; }, "Transpose" },
        { "Transpose",        key (KP::leftKey),          true,  [&] { return p.getTranspose() == 10; }, "Transpose" },
        { "Transpose",        key (KP::upKey, ctrl),      false, [&] { return p.getTranspose() == 10; }, "Transpose" },
        { "Transpose",        key (KP::upKey, alt),       false, [&] { return p.getTranspose() == 10; }, "Transpose" },
        { "Transpose",        key (KP::spaceKey),         false, [&] { return p.getTranspose() == 10; }, "Transpose" },
        { "Rate 1/8",         key (KP::rightKey),         true,  [&] { return p.autoWalkSpeedParam->get() == 4; }, "Rate 1/16" },
        { "Rate 1/16",        key (KP::downKey),          true,  [&] { return p.autoWalkSpeedParam->get() == 3; }, "Rate 1/8" },
        { "Rate 1/1",         key (KP::leftKey),          true,  [&] { return p.autoWalkSpeedParam->get() == 3; }, "Rate 1/1" },
        { "Rate 1/1",         key (KP::returnKey),        true,  [&] { return p.autoWalkSpeedParam->get() == 0; }, "Rate 1/1" },
        { "Straight",         key (KP::rightKey),         true,  [&] { return p.autoWalkUnitParam->get() == 1; }, "Dotted" },
        { "Range start",      key (KP::upKey),            true,  [&] { return p.keySnapStart.load() == 49; }, "Range start" },
        { "Range start",      key (KP::pageDownKey),      true,  [&] { return p.keySnapStart.load() == 37; }, "Range start" },
        { "Range end",        key (KP::pageUpKey),        true,  [&] { return p.keySnapEnd.load() == 95; }, "Range end" },
        { "Range end",        key (KP::downKey),          true,  [&] { return p.keySnapEnd.load() == 94; }, "Range end" },
        { "Mod wheel",        key (KP::pageUpKey),        true,  [&] { return p.modWheelValue.load() == 16; }, "Mod wheel" },
        { "Keyboard",         key (KP::spaceKey),         false, nullptr, "Keyboard" },
        { "Keyboard",         key (KP::upKey),            false, nullptr, "Keyboard" },
        { "Transpose",        key (KP::tabKey, shift),    true,  nullptr, "Transpose down" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.focused != nullptr ? c.focused : "window") + " + " + c.key.getTextDescription());

        if (c.focused != nullptr)
            window.control (c.focused).grabKeyboardFocus();
        else
            window.screen.editor->grabKeyboardFocus();

        EXPECT_EQ (window.press (c.key), c.used);

        if (c.effect != nullptr)
            EXPECT_TRUE (c.effect());

        EXPECT_EQ (window.focusedTitle(), c.focusedAfter);
    }

    // The range handles move with their end of the range.
    window.layer().tick();
    const auto handle = window.screen.editor->getKeyboard()->getStartHandleBounds();
    const auto over = window.control ("Range start").getBounds();
    EXPECT_TRUE (over.contains (window.screen.editor->getLocalArea (window.screen.editor->getKeyboard(), handle)));
}

TEST (EditorAccessibility, AKeyboardChangeOfAHostParameterIsOneGesture)
{
    AccessibleEditor window;
    auto& p = window.screen.processor;

    struct Case
    {
        const char* focused;
        juce::KeyPress key;
        juce::AudioParameterInt* parameter;
        std::vector<juce::String> heard;
    };

    const Case cases[] {
        { "Transpose", key (juce::KeyPress::upKey),     p.transposeParam,     { "begin", "1", "end" } },
        { "Transpose", key (juce::KeyPress::pageUpKey), p.transposeParam,     { "begin", "13", "end" } },
        { "Rate 1/8",  key (juce::KeyPress::rightKey),  p.autoWalkSpeedParam, { "begin", "4", "end" } },
        { "Dotted",    key (juce::KeyPress::spaceKey),  p.autoWalkUnitParam,  { "begin", "1", "end" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.focused);
        window.control (c.focused).grabKeyboardFocus();
        GestureRecorder host (*c.parameter);
        EXPECT_TRUE (window.press (c.key));
        EXPECT_EQ (host.events, c.heard);
    }
}

TEST (EditorAccessibility, ShiftF10OpensTheMidiLearnMenuForTheKeyboard)
{
    AccessibleEditor window;
    auto& p = window.screen.processor;
    window.control ("Transpose").grabKeyboardFocus();

    ASSERT_TRUE (window.press (key (juce::KeyPress::F10Key, juce::ModifierKeys::shiftModifier)));
    auto* menu = window.screen.openMenu();
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (menu->getHoveredIndex(), 0);

    // The menu and its entry as a client reads them.
    auto* menuHandler = menu->getAccessibilityHandler();
    ASSERT_NE (menuHandler, nullptr);
    EXPECT_EQ (menuHandler->getRole(), Role::popupMenu);
    EXPECT_EQ (menuHandler->getTitle(), "MIDI learn for Transpose");
    ASSERT_EQ (menuHandler->getChildren().size(), 1u);
    EXPECT_EQ (menuHandler->getChildren()[0]->getRole(), Role::menuItem);
    EXPECT_EQ (menuHandler->getChildren()[0]->getTitle(), "MIDI Learn");

    // Escape closes it and gives the focus back; Return chooses the highlighted entry.
    EXPECT_TRUE (window.press (key (juce::KeyPress::escapeKey)));
    pump (40);
    EXPECT_EQ (window.screen.openMenu(), nullptr);
    EXPECT_FALSE (p.midiLearnActive.load());
    EXPECT_EQ (window.focusedTitle(), "Transpose");

    ASSERT_TRUE (window.press (key (juce::KeyPress::F10Key, juce::ModifierKeys::shiftModifier)));
    ASSERT_NE (window.screen.openMenu(), nullptr);
    EXPECT_TRUE (window.press (key (juce::KeyPress::returnKey)));
    pump (40);
    EXPECT_EQ (window.screen.openMenu(), nullptr);
    EXPECT_TRUE (p.midiLearnActive.load());
    EXPECT_EQ (window.focusedTitle(), "Transpose");
}

TEST (EditorAccessibility, TheFocusOutlineIsDrawnAroundTheFocusedControlOnly)
{
    for (const char* title : { "Test Tone", "Range start" })
    {
        SCOPED_TRACE (title);
        AccessibleEditor window;
        auto& editor = *window.screen.editor;
        editor.refreshNow();
        pump (60);
        const auto without = snapshot (editor);

        window.control (title).grabKeyboardFocus();
        pump (20);
        const auto with = snapshot (editor);

        const auto area = window.control (title).getBounds();
        int changedInside = 0, changedOutside = 0;

        for (int y = 0; y < with.getHeight(); ++y)
            for (int x = 0; x < with.getWidth(); ++x)
                if (with.getPixelAt (x, y) != without.getPixelAt (x, y))
                    ++(area.contains (x, y) ? changedInside : changedOutside);

        EXPECT_GT (changedInside, 2 * (area.getWidth() + area.getHeight()));   // a line all round
        EXPECT_EQ (changedOutside, 0);

        const auto folder = juce::File (VELLORAN_SCREENSHOT_DIR);
        folder.createDirectory();
        const auto file = folder.getChildFile ("editor-800-focus-" + juce::String (title).replace (" ", "-").toLowerCase() + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat().writeImageToStream (with, out);
    }
}

TEST (EditorAccessibility, NotesPlayedAreAnnouncedWhileTheWindowHasTheFocus)
{
    AccessibleEditor window;
    auto& p = window.screen.processor;
    auto* keyboard = dynamic_cast<velloran::KeyboardControl*> (&window.control ("Keyboard"));
    ASSERT_NE (keyboard, nullptr);

    std::vector<juce::String> heard;
    keyboard->announce = [&heard] (const juce::String& text) { heard.push_back (text); };

    processBlock (p, { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
    window.layer().tick();
    window.layer().tick();   // the same notes are said once
    ASSERT_EQ (heard.size(), 1u);
    EXPECT_EQ (heard[0], "Playing C3; sounding C3");

    // Away from the window nothing is said, and coming back does not replay it.
    processBlock (p, { juce::MidiMessage::noteOff (1, 60), juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100) });
    window.screen.editor->giveAwayKeyboardFocus();
    pump (1100);
    window.layer().tick();
    EXPECT_EQ (heard, (std::vector<juce::String> { "Playing C3; sounding C3" }));
}
