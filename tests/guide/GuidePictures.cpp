// The guide's pictures: a table of scenes, each a state of the real window and the numbered
// callouts that the guide's text refers to.
//
// Only settled states are drawn: every picture waits until the cursor has stopped, its
// trail and the step flashes have faded and the test-tone glow is dark, so the same
// command draws the same pixels every time.

#include "GuidePictures.h"

#include "GuideCallouts.h"
#include "editor/EditorTestSupport.h"

#include "JuceCompat.h"

namespace velloran::guide
{
namespace
{
using editortest::EditorOnScreen;
using editortest::pump;

//==============================================================================
// Putting the window into a state

juce::MidiMessage noteOn (int note) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 100); }

/** Notes played one block after another, as a player's hands would, each block followed
    by a refresh of the window. */
void play (EditorOnScreen& screen, std::initializer_list<int> notes)
{
    for (const int note : notes)
    {
        editortest::processBlock (screen.processor, { noteOn (note) });
        screen.editor->refreshNow();
        pump (10);
    }
}

void setParameter (juce::RangedAudioParameter* parameter, int value)
{
    if (auto* intParameter = dynamic_cast<juce::AudioParameterInt*> (parameter))
        *intParameter = value;
}

/** Waits until nothing in the window moves any more: the cursor's glide, its trail, the
    step flashes and the test-tone glow have all run out (these count timer ticks, so a
    busy machine takes longer, never draws differently). */
void settle (EditorOnScreen& screen)
{
    auto& editor = *screen.editor;
    juce::Desktop::setMousePosition ({ 2, 2 });

    auto moving = [&editor] {
        auto* keyboard = editor.getKeyboard();
        auto* glow = editor.getTestToneGlow();
        const bool keyboardMoving = keyboard != nullptr
                                    && (keyboard->isGliding() || ! keyboard->getGhostTrail().empty()
                                        || keyboard->downFlash > 0.0f || keyboard->upFlash > 0.0f);
        return keyboardMoving || (glow != nullptr && glow->getAlpha() > 0.0f);
    };

    for (int waited = 0; waited < 20000 && moving(); waited += 50)
        pump (50);

    editor.refreshNow();   // the walk indicators lose the last of their flash tint
    pump (40);
}

//==============================================================================
// A scene: how to reach the state, which rows of the window to keep, what to number.

struct Scene
{
    const char* fileName;
    float top = 0.0f, bottom = 414.0f;   // rows kept, in the design's units (800 × 414)
    std::function<void (EditorOnScreen&)> stage;
    std::vector<Callout> callouts;
};

juce::Image drawScene (const Scene& scene)
{
    editortest::SettingsFolder settingsFolder;   // the picture never reads or writes real settings
    EditorOnScreen screen (pictureWidth);
    auto& editor = *screen.editor;

    editor.refreshNow();
    pump (40);

    if (scene.stage)
        scene.stage (screen);

    settle (screen);

    const auto window = editortest::snapshot (editor);
    const float scale = (float) window.getWidth() / 800.0f;
    const auto rows = juce::Rectangle<int> (0, juce::roundToInt (scene.top * scale),
                                            window.getWidth(), juce::roundToInt ((scene.bottom - scene.top) * scale));
    auto picture = window.getClippedImage (rows).createCopy();

    drawCallouts (picture, scene.callouts, screen, rows.getPosition().toFloat());
    screen.closeMenus();
    return picture;
}

//==============================================================================
// The scenes. The guide refers to their file names and callout numbers.

std::vector<Scene> scenes()
{
    std::vector<Scene> list;

    // The README's picture: a walk in progress, no numbers.
    list.push_back ({ "window.png", 0.0f, 414.0f, [] (EditorOnScreen& screen) {
                         play (screen, { 64, 67, 62 });
                     }, {} });

    // Every control of the window.
    list.push_back ({ "controls.png", 0.0f, 414.0f, {}, {
        { 1, onElement ("test_tone", 0.87f, 0.5f), { 0, 56 } },
        { 2, onElement ("synth_lead_mode", 0.18f, 0.85f), { -52, 30 } },
        { 3, onElement ("auto_walk", 0.85f, 0.13f), { 0, 50 } },
        { 4, onElement ("speed_8th", 0.5f, 0.0f), { 0, -34 } },
        { 5, onElement ("dotted", 0.5f, 1.0f), { 0, 40 } },
        { 6, onElement ("mw_to_vel", 0.3f, 0.5f), { 0, -48 } },
        { 7, onElement ("transpose_slider", 0.5f, 1.0f), { 0, 40 } },
        { 8, onElement ("modwheel", 0.5f, 0.3f), { 0, -96 } },
        { 9, onElement ("pitchwheel", 0.5f, 0.3f), { 0, -96 } },
        { 10, onKey (67, 0.45f), { 0, -84 } },
        { 11, onStartHandle(), { -4, -40 } },
        { 12, onElement ("title", 0.5f, 0.3f), { 0, 60 } },
        { 13, onCorner(), { -30, -30 } },
    } });

    // The keyboard: the walking range between its handles, enabled and other keys, and
    // the teaching keys outside the range.
    list.push_back ({ "keyboard-range.png", 248.0f, 414.0f, [] (EditorOnScreen& screen) {
                         screen.processor.keySnapStart = 53;
                         screen.processor.keySnapEnd = 83;
                     }, {
        { 1, onStartHandle(), { -36, 0 } },
        { 2, onEndHandle(), { 36, 0 } },
        { 3, onKey (64, 0.9f), { 0, 40 } },
        { 4, onKey (66, 0.5f), { 0, -108 } },
        { 5, onKey (40, 0.9f), { 0, 40 } },
        { 6, onKey (88, 0.9f), { 0, 40 } },
    } });

    // Teaching: a chord held below the range replaces the enabled keys (A minor pentatonic).
    list.push_back ({ "teaching.png", 248.0f, 414.0f, [] (EditorOnScreen& screen) {
                         play (screen, { 33, 36, 38, 40, 43 });
                     }, {
        { 1, onKey (36, 0.9f), { 0, 40 } },
        { 2, onKey (57, 0.9f), { 0, 40 } },
        { 3, onKey (65, 0.9f), { 0, 40 } },
    } });

    // Walking: hold E, then G, then D; the cursor shows F, what is heard.
    list.push_back ({ "walking.png", 248.0f, 414.0f, [] (EditorOnScreen& screen) {
                         play (screen, { 64, 67, 62 });
                     }, {
        { 1, onAnchorMarker(), { -44, -50 } },
        { 2, onKey (67, 0.75f), { 70, -120 } },
        { 3, onKey (62, 0.75f), { -70, -120 } },
        { 4, onCursor(), { 0, -120 } },
        { 5, onElement ("walk_down", 0.0f, 0.5f), { -34, 0 } },
        { 6, onElement ("walk_up", 1.0f, 0.5f), { 34, 0 } },
    } });

    // Synth Lead Mode switched on: the walk note lasts until the last key is let go.
    list.push_back ({ "synth-lead-mode.png", 60.0f, 240.0f, [] (EditorOnScreen& screen) {
                         screen.processor.releaseMode = 0;
                     }, {
        { 1, onElement ("synth_lead_mode", 0.18f, 0.85f), { -52, 30 } },
        { 2, onElement ("synth_lead_mode", 0.62f, 0.40f), { 130, 0 } },
        { 3, onElement ("synth_lead_mode", 0.62f, 0.58f), { 130, 0 } },
    } });

    // Auto Walk: switched on, sixteenth-note triplets, mod wheel to velocity.
    list.push_back ({ "auto-walk.png", 0.0f, 414.0f, [] (EditorOnScreen& screen) {
                         auto& p = screen.processor;
                         p.autoWalkEnabled = true;
                         p.modWheelToVel = true;
                         setParameter (p.autoWalkSpeedParam, 4);
                         setParameter (p.autoWalkUnitParam, 2);
                         p.modWheelValue = 96;
                     }, {
        { 1, onElement ("auto_walk", 0.85f, 0.13f), { 0, 50 } },
        { 2, onElement ("speed_16th", 0.5f, 0.0f), { 0, -34 } },
        { 3, onElement ("triplet", 0.5f, 1.0f), { 0, 40 } },
        { 4, onElement ("mw_to_vel", 0.3f, 0.5f), { 0, -48 } },
        { 5, onElement ("modwheel", 0.5f, 0.3f), { 0, -96 } },
        { 6, onElement ("pitchwheel", 0.5f, 0.3f), { 0, -96 } },
    } });

    // Transpose: the value, its buttons and the right-click menu with a learned controller.
    list.push_back ({ "transpose-menu.png", 0.0f, 200.0f, [] (EditorOnScreen& screen) {
                         auto& p = screen.processor;
                         setParameter (p.transposeParam, 5);
                         p.transposeMidiCC = 74;
                         screen.editor->refreshNow();
                         const auto box = screen.centreOf ("transpose_slider");
                         screen.press (box, EditorOnScreen::rightButton());
                         screen.release (box);
                         pump (60);
                         screen.moveTo ({ 2, 2 });
                         pump (30);
                     }, {
        { 1, onElement ("transpose_slider", 0.5f, 0.0f), { 0, -32 } },
        { 2, onElement ("transpose_inc", 0.5f, 0.0f), { 22, -34 } },
        { 3, onElement ("transpose_dec", 0.5f, 0.0f), { -22, -34 } },
        { 4, onOpenMenu(), { -44, 0 } },
    } });

    // Scales from a menu: A minor pentatonic chosen (five keys enabled), the control clicked
    // and its menu open over it.
    list.push_back ({ "scale-menu.png", 0.0f, 414.0f, [] (EditorOnScreen& screen) {
                         screen.processor.chooseScale ({ 9, velloran::Scale::minorPentatonic });
                         screen.editor->refreshNow();
                         const auto box = screen.centreOf ("scale");
                         screen.press (box);
                         screen.release (box);
                         pump (60);
                         screen.moveTo ({ 2, 2 });
                         pump (30);
                     }, {
        { 1, onElement ("scale", 0.9f, 1.0f), { 0, 44 } },
        { 2, onOpenMenu(), { -44, 0 } },
        { 3, onKey (57, 0.9f), { 0, 40 } },
    } });

    return list;
}
} // namespace

const std::vector<Picture>& allPictures()
{
    static const std::vector<Picture> pictures = [] {
        std::vector<Picture> list;

        for (auto& scene : scenes())
            list.push_back ({ scene.fileName, [scene] { return drawScene (scene); } });

        return list;
    }();

    return pictures;
}
} // namespace velloran::guide
