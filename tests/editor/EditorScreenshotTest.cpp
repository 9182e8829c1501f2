// Pictures of the window for a person to look at, written into the build folder
// (editor-screenshots/): idle, walking, a toggle hovered and pressed, the version label,
// the MIDI-learn menu and the scale menu, at the default size and the largest.

#include "EditorTestSupport.h"

using namespace velloran::editortest;

namespace
{
juce::MidiMessage noteOn (int note) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 100); }

void save (const juce::Image& image, int width, const char* state)
{
    const auto folder = juce::File (VELLORAN_SCREENSHOT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile ("editor-" + juce::String (width) + "-" + state + ".png");
    file.deleteFile();

    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat png;
    ASSERT_TRUE (png.writeImageToStream (image, out));
}
} // namespace

TEST (EditorScreenshots, WritesEachState)
{
    for (const int width : { 800, 1200 })
    {
        SCOPED_TRACE (width);
        EditorOnScreen screen (width);
        auto& p = screen.processor;
        auto& editor = *screen.editor;
        p.synthEnabled = true;

        editor.refreshNow();
        pump (60);
        save (snapshot (editor), width, "idle");
        EXPECT_EQ (editor.getWidth(), width);

        // A held chord walking upwards: the cursor glides and leaves its trail, "walk_up" flashes.
        for (const int note : { 60, 64, 67 })
        {
            processBlock (p, { noteOn (note) });
            editor.refreshNow();
            pump (25);
        }

        editor.refreshNow();
        save (snapshot (editor), width, "walking");

        for (const int note : { 60, 64, 67 })
            processBlock (p, { juce::MidiMessage::noteOff (1, note) });

        editor.refreshNow();
        pump (1000);   // the cursor trail fades out

        // The test-tone switch under the pointer, then pressed.
        const auto toggle = screen.centreOf ("test_tone");
        screen.moveTo (toggle);
        pump (20);
        save (snapshot (editor), width, "toggle-hover");
        screen.press (toggle);
        pump (20);
        save (snapshot (editor), width, "toggle-pressed");
        // Let go away from it: the pressed element still takes the release and toggles, so
        // the pictures from here on show the test tone switched off.
        screen.release ({ 2, 2 });
        screen.moveTo ({ 2, 2 });
        pump (20);
        EXPECT_FALSE (p.synthEnabled.load());

        screen.click (screen.centreOf ("title"));
        pump (20);
        save (snapshot (editor), width, "version-label");

        p.transposeMidiCC = 74;
        const auto box = screen.centreOf ("transpose_slider");
        screen.press (box, EditorOnScreen::rightButton());
        screen.release (box);
        pump (60);
        ASSERT_NE (screen.openMenu(), nullptr);
        save (snapshot (editor), width, "midi-learn-menu");
        screen.closeMenus();

        // The scale menu from its control, with the roots open beside it.
        screen.click (screen.centreOf ("scale"));
        pump (40);
        auto* scaleMenu = screen.openMenu();
        ASSERT_NE (scaleMenu, nullptr);
        screen.moveTo (itemCentreOnScreen (*scaleMenu, 0));
        pump (60);
        save (snapshot (editor), width, "scale-menu");
    }
}
