// Every edit in the window that changes what the project saves, beyond the host's own
// parameters, tells the host its project changed, once; gestures that change nothing
// saved tell it nothing. (The bundle test shows the host hearing it through VST3.)

#include "EditorTestSupport.h"
#include "support/ProjectChangeCounter.h"

using namespace velloran::editortest;

namespace
{
using velloran::test::ProjectChangeCounter;

// Aims at the key's centre across and 8 pixels above its bottom edge, rounded to whole pixels,
// then converted to screen coordinates so it can be clicked.
juce::Point<int> keyOnScreen (EditorOnScreen& s, int note)
{
    auto& keyboard = *s.editor->getKeyboard();
    const auto* key = keyboard.findKey (note);
    return keyboard.localPointToGlobal (juce::Point<int> (juce::roundToInt (key->bounds.getCentreX()),
                                                          juce::roundToInt (key->bounds.getBottom() - 8.0f)));
}

// `told` says whether the host should hear of a change exactly once. `before` runs before the
// counter listens, so any setup it does is never counted.
struct Row
{
    const char* what;
    bool told;
    std::function<void (EditorOnScreen&)> act;
    std::function<void (EditorOnScreen&)> before = [] (EditorOnScreen&) {};
};
} // namespace

TEST (EditorProjectChange, EachSavedEditTellsTheHostOnceAndNothingElseDoes)
{
    // The raw flags of a left press with Shift added, so the click reaches the keyboard as a
    // Shift-click.
    const auto shiftClick = juce::ModifierKeys (EditorOnScreen::leftButton().getRawFlags() | juce::ModifierKeys::shiftModifier);

    const std::vector<Row> rows {
        { "the Test Tone switch", true, [] (auto& s) { s.click (s.centreOf ("test_tone")); } },
        { "the Synth Lead Mode switch", true, [] (auto& s) { s.click (s.centreOf ("synth_lead_mode")); } },
        { "the Auto Walk switch", true, [] (auto& s) { s.click (s.centreOf ("auto_walk")); } },
        { "the VEL switch", true, [] (auto& s) { s.click (s.centreOf ("mw_to_vel")); } },
        { "a Shift-click below the range teaches a key", true, [shiftClick] (auto& s) {
             // The processor is prepared so that the blocks below can run.
             prepare (s.processor);
             s.click (keyOnScreen (s, 37), shiftClick);
             // The first block lets the processor handle the click. The modifiers are then cleared
             // so later input is not seen as shifted, and a second block runs after the pump.
             processBlock (s.processor, {});
             juce::ModifierKeys::currentModifiers = {};
             pump (80);
             processBlock (s.processor, {});
         } },
        { "a scale from the Scale menu", true, [] (auto& s) {
             s.click (s.centreOf ("scale"));
             pump (40);
             auto* menu = s.openMenu();
             ASSERT_NE (menu, nullptr);
             s.click (itemCentreOnScreen (*menu, 6));   // Dorian, after the roots and a separator
             pump (40);
         } },
        { "a range handle dragged", true, [] (auto& s) {
             auto& keyboard = *s.editor->getKeyboard();
             // The start handle is dragged level to the centre of key 49 and released there.
             const auto handle = keyboard.getStartHandleBounds().getCentre();
             const auto nextKey = juce::roundToInt (keyboard.findKey (49)->bounds.getCentreX());
             s.press (keyboard.localPointToGlobal (handle));
             s.dragTo (keyboard.localPointToGlobal (juce::Point<int> (nextKey, handle.y)));
             s.release (keyboard.localPointToGlobal (juce::Point<int> (nextKey, handle.y)));
         } },
        { "a controller learned for Transpose", true, [] (auto& s) {
             prepare (s.processor);
             // With learning armed, the first controller to arrive (74 here) is learned by the
             // next block.
             s.processor.midiLearnActive = true;
             processBlock (s.processor, { juce::MidiMessage::controllerEvent (1, 74, 64) });
         } },
        { "a learned controller cleared", true, [] (auto& s) {
             const auto at = s.centreOf ("transpose_slider");
             s.press (at, EditorOnScreen::rightButton());
             s.release (at);
             pump (40);
             auto* menu = s.openMenu();
             ASSERT_NE (menu, nullptr);
             s.click (itemCentreOnScreen (*menu, 1));   // "Clear MIDI CC 20"
             pump (40);
         } },
        { "a key clicked inside the range plays", false, [] (auto& s) {
             prepare (s.processor);
             s.click (keyOnScreen (s, 60));
             processBlock (s.processor, {});
             pump (40);
             // A second block after the pump handles what follows the click.
             processBlock (s.processor, {});
         } },
        { "the pitch wheel dragged", false, [] (auto& s) {
             const auto at = s.centreOf ("pitchwheel");
             s.press (at);
             // The pitch wheel is dragged 40 pixels up and let go there.
             s.dragTo (at.translated (0, -40));
             s.release (at.translated (0, -40));
         } },
        { "a speed chosen while Auto Walk is on (a host parameter)", false, [] (auto& s) { s.click (s.centreOf ("speed_16th")); },
          [] (auto& s) { s.processor.autoWalkEnabled = true; } },
        { "the window resized", false, [] (auto& s) { s.editor->setSize (1000, 518); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        EditorOnScreen screen;
        screen.processor.transposeMidiCC = 20;   // for the row that clears it
        row.before (screen);
        // The counter is attached only after `before`, then the pump flushes any pending notices
        // and `told` is zeroed, so only what `act` causes is counted.
        ProjectChangeCounter counter;
        screen.processor.addListener (&counter);
        pump (80);
        counter.told = 0;

        row.act (screen);
        pump (80);
        // An edit that notifies twice fails as surely as one that does not notify at all.
        EXPECT_EQ (counter.told, row.told ? 1 : 0) << row.what;

        // The listener is removed before `screen` and the counter go out of scope at the end of
        // the iteration.
        screen.processor.removeListener (&counter);
    }

    // Opening and closing the window tells nothing either.
    PluginProcessor processor;
    // A fresh processor with no window yet, watched the same way as the rows above.
    prepare (processor);
    ProjectChangeCounter counter;
    processor.addListener (&counter);
    pump (80);
    counter.told = 0;
    // `withEditor` opens the window, pumps while it is shown, and then closes it again.
    withEditor (processor, [] (PluginEditor&) { pump (80); });
    pump (80);
    EXPECT_EQ (counter.told, 0) << "opening and closing the window";
    processor.removeListener (&counter);
}
