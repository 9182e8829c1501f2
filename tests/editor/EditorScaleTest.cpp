// The scale control and the right-click on the keyboard: both open the scale menu with the
// mouse, a choice sets the processor's keys (and so the saved state), the control and the
// keyboard show it, and the long menu opens whole inside the window.

#include "EditorTestSupport.h"

using namespace velloran::editortest;
using MenuPointer = juce::Component::SafePointer<DropdownMenu>;

namespace
{
std::string keysOf (PluginProcessor& p)
{
    std::string text;

    for (auto& key : p.keyStates)
        text += key ? '1' : '0';

    return text;
}

std::string keysShownBy (const PianoKeyboard& keyboard)
{
    std::string text;

    for (const bool enabled : keyboard.keyStates)
        text += enabled ? '1' : '0';

    return text;
}

juce::String savedKeys (PluginProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    return xml != nullptr ? xml->getStringAttribute ("keyStates") : juce::String();
}

MenuPointer clickScaleControl (EditorOnScreen& screen)
{
    screen.click (screen.centreOf ("scale"));
    pump (40);
    return MenuPointer (screen.openMenu());
}

/** Chooses a root: hovering "Root" opens its submenu, then a click on the root. */
void chooseRoot (EditorOnScreen& screen, DropdownMenu& menu, int root)
{
    screen.moveTo (itemCentreOnScreen (menu, 0));
    pump (40);
    ASSERT_NE (menu.getSubmenu(), nullptr) << "hovering Root opens the roots";
    screen.click (itemCentreOnScreen (*menu.getSubmenu(), root));
    pump (40);
}

constexpr int firstScaleRow = 2;   // after "Root" and the separator
constexpr int dorianRow = firstScaleRow + 4;
constexpr int bluesRow = firstScaleRow + 11;
} // namespace

TEST (EditorScale, ControlOpensTheMenuAndChoosingSetsTheKeys)
{
    EditorOnScreen screen;
    auto& p = screen.processor;
    auto& editor = *screen.editor;
    auto& control = screen.element ("scale");

    for (size_t pc = 0; pc < 12; ++pc)
        p.keyStates[pc] = pc == 0 || pc == 4 || pc == 7;   // a taught triad: no scale

    editor.refreshNow();
    EXPECT_EQ (control.textContent, "Custom");

    auto menu = clickScaleControl (screen);
    ASSERT_TRUE (menu != nullptr);
    EXPECT_EQ (countItems (*menu), 15) << "Root and the fourteen scales, all visible";
    EXPECT_EQ (menu->getVisibleHeight(), menu->getContentHeight());

    chooseRoot (screen, *menu, 2);
    EXPECT_TRUE (menu == nullptr) << "the menu closes and deletes itself";
    EXPECT_EQ (keysOf (p), "011010110101") << "a root chosen from custom keys: D major";
    EXPECT_EQ (control.textContent, "D Major");

    menu = clickScaleControl (screen);
    ASSERT_TRUE (menu != nullptr);
    screen.click (itemCentreOnScreen (*menu, dorianRow));
    pump (40);

    EXPECT_EQ (keysOf (p), "101011010101") << "D Dorian";
    EXPECT_EQ (savedKeys (p), "101011010101");
    EXPECT_EQ (control.textContent, "D Dorian") << "not C major, though the keys are the same";
    EXPECT_EQ (keysShownBy (*editor.getKeyboard()), "101011010101");

    // Playable at once: C# between C and D walks to D.
    processBlock (p, { juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100) });
    EXPECT_EQ (p.outputNote.load(), 62);
    processBlock (p, { juce::MidiMessage::noteOff (1, 61) });
}

TEST (EditorScale, RightClickOnTheKeyboardOpensTheSameMenuAndPlaysNothing)
{
    EditorOnScreen screen;
    auto& p = screen.processor;
    auto& keyboard = *screen.editor->getKeyboard();
    const auto* key = keyboard.findKey (60);
    ASSERT_NE (key, nullptr);
    const auto onKey = keyboard.localPointToGlobal (key->bounds.getCentre().roundToInt());

    screen.press (onKey, EditorOnScreen::rightButton());
    screen.release (onKey);
    pump (40);
    MenuPointer menu (screen.openMenu());
    ASSERT_TRUE (menu != nullptr);
    EXPECT_EQ (countItems (*menu), 15);
    EXPECT_EQ (menu->getVisibleHeight(), menu->getContentHeight());

    processBlock (p, {});
    EXPECT_TRUE (p.getPressedNotes().empty()) << "the right-click played no key";

    screen.click (itemCentreOnScreen (*menu, bluesRow));
    pump (40);
    EXPECT_TRUE (menu == nullptr);
    EXPECT_EQ (keysOf (p), "100101110010") << "C blues: the default keys' root kept";
    EXPECT_EQ (screen.element ("scale").textContent, "C Blues");
}

TEST (EditorScale, TaughtKeysShowWithinATick)
{
    EditorOnScreen screen;
    auto& p = screen.processor;
    auto& control = screen.element ("scale");
    EXPECT_EQ (control.textContent, "C Major");

    // Teaching A C D Eb E G below the walking range.
    processBlock (p, { juce::MidiMessage::noteOn (1, 33, (juce::uint8) 100), juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100),
                       juce::MidiMessage::noteOn (1, 38, (juce::uint8) 100), juce::MidiMessage::noteOn (1, 39, (juce::uint8) 100),
                       juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100), juce::MidiMessage::noteOn (1, 43, (juce::uint8) 100) });
    screen.editor->refreshNow();
    EXPECT_EQ (control.textContent, "A Blues");

    processBlock (p, { juce::MidiMessage::noteOn (1, 42, (juce::uint8) 100) });
    screen.editor->refreshNow();
    EXPECT_EQ (control.textContent, "Custom");
}

TEST (EditorScale, TheMenuOpensWholeAtEveryWindowSize)
{
    for (const int width : { 600, 800, 1200 })
    {
        SCOPED_TRACE (width);
        EditorOnScreen screen (width);
        auto menu = clickScaleControl (screen);
        ASSERT_TRUE (menu != nullptr);
        EXPECT_EQ (menu->getVisibleHeight(), menu->getContentHeight()) << "nothing to scroll";
        EXPECT_GE (menu->getPanel().getY(), 0);
        EXPECT_LE (menu->getPanel().getBottom(), screen.editor->getHeight());
        screen.closeMenus();
    }
}
