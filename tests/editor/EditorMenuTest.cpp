// The MIDI-learn menu of the transpose box: its items in each learn state, where and how
// large it opens, and what choosing each item does.

#include "EditorTestSupport.h"

using namespace velloran::editortest;
using MenuPointer = juce::Component::SafePointer<DropdownMenu>;

namespace
{
// Numbers the items 1, 2, 3 … in the order given, so {"MIDI Learn", "Clear MIDI CC 74"} gives ids
// 1 and 2, and the reference menu is built from the same ids and texts as the menu under test.
std::vector<DropdownMenu::Item> itemsReading (std::initializer_list<const char*> texts)
{
    std::vector<DropdownMenu::Item> items;
    int id = 1;

    for (auto* text : texts)
    {
        DropdownMenu::Item item;
        item.id = id++;
        item.text = text;
        items.push_back (item);
    }

    return items;
}

MenuPointer rightClickTranspose (EditorOnScreen& screen)
{
    // A right press and release at the centre of the transpose box opens the menu, and the pump
    // lets the event loop show it before it is asked for.
    const auto at = screen.centreOf ("transpose_slider");
    screen.press (at, EditorOnScreen::rightButton());
    screen.release (at);
    pump (40);
    // The SafePointer turns null once the menu deletes itself, which is how the tests below see it
    // close.
    return MenuPointer (screen.openMenu());
}

/** The open menu must look, pixel for pixel, like a menu of `expected` opened at the
    bottom-left corner of the number box at the window's scale: same texts, same size,
    same place. */
void expectMenuShows (EditorOnScreen& screen, DropdownMenu& open, const std::vector<DropdownMenu::Item>& expected)
{
    // Everything about the open menu is read first: opening the reference takes the
    // keyboard focus, which closes it.
    const auto shown = snapshot (open);
    const auto shownArea = open.getScreenBounds();
    EXPECT_EQ (countItems (open), (int) expected.size());

    const auto box = screen.element ("transpose_slider").getScreenBounds();
    // The layout is drawn for a width of 800, so an editor 1200 wide gives a scale of 1.5, as in
    // the "scaled window" case.
    const float scale = (float) screen.editor->getWidth() / 800.0f;

    // The reference is held by a SafePointer, so the assertion after the pump catches it having
    // closed itself.
    MenuPointer reference (new DropdownMenu());
    reference->show (box.getBottomLeft(), expected, scale, screen.editor.get());
    pump (10);
    ASSERT_TRUE (reference != nullptr);
    EXPECT_EQ (shownArea, reference->getScreenBounds());

    const auto wanted = snapshot (*reference);
    // The reference is dismissed and the pump runs so that it is gone before the next case opens
    // another menu.
    reference->dismiss();
    pump (20);

    // The sizes must match before the loop, which reads both images at every coordinate of
    // `shown`.
    ASSERT_EQ (shown.getBounds(), wanted.getBounds());
    int differing = 0;

    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
            differing += shown.getPixelAt (x, y) != wanted.getPixelAt (x, y) ? 1 : 0;

    // Any single pixel that differs fails the case.
    EXPECT_EQ (differing, 0);
}
} // namespace

TEST (EditorMenu, ItemsForEachLearnState)
{
    // `learned` is the learned controller number, with -1 meaning none; `width` is the window's
    // width, and the layout's scale follows from it.
    struct Case { const char* what; bool learning; int learned; int width; std::vector<DropdownMenu::Item> items; };
    const Case cases[] {
        { "nothing learned", false, -1, 800, itemsReading ({ "MIDI Learn" }) },
        { "learning armed", true, -1, 800, itemsReading ({ "Cancel MIDI Learn" }) },
        { "controller 74 learned", false, 74, 800, itemsReading ({ "MIDI Learn", "Clear MIDI CC 74" }) },
        { "armed again with 74 learned", true, 74, 800, itemsReading ({ "Cancel MIDI Learn", "Clear MIDI CC 74" }) },
        { "scaled window", false, 74, 1200, itemsReading ({ "MIDI Learn", "Clear MIDI CC 74" }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorOnScreen screen (c.width);
        // The learn state is set on the processor directly, before the menu is opened.
        screen.processor.midiLearnActive = c.learning;
        screen.processor.transposeMidiCC = c.learned;

        auto menu = rightClickTranspose (screen);
        ASSERT_TRUE (menu != nullptr);
        expectMenuShows (screen, *menu, c.items);
        // Only opening the menu must leave both values as they were set.
        EXPECT_EQ (screen.processor.midiLearnActive.load(), c.learning);
        EXPECT_EQ (screen.processor.transposeMidiCC.load(), c.learned);
    }
}

TEST (EditorMenu, ChoosingEachItem)
{
    // `itemIndex` picks the item clicked, counted from 0; `learningAfter` and `learnedAfter` are
    // the values expected once it is chosen.
    struct Case { const char* what; bool learning; int learned; int itemIndex; bool learningAfter; int learnedAfter; };
    const Case cases[] {
        { "MIDI Learn arms learning", false, -1, 0, true, -1 },
        { "Cancel MIDI Learn disarms it", true, -1, 0, false, -1 },
        { "Clear MIDI CC 74 forgets the controller", false, 74, 1, false, -1 },
        { "MIDI Learn with 74 learned keeps 74 until a new one comes", false, 74, 0, true, 74 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorOnScreen screen;
        auto& p = screen.processor;
        p.midiLearnActive = c.learning;
        p.transposeMidiCC = c.learned;

        auto menu = rightClickTranspose (screen);
        ASSERT_TRUE (menu != nullptr);
        screen.click (itemCentreOnScreen (*menu, c.itemIndex));
        pump (40);

        // After a choice, the SafePointer must be null.
        EXPECT_TRUE (menu == nullptr) << "the menu closes and deletes itself";
        EXPECT_EQ (p.midiLearnActive.load(), c.learningAfter);
        EXPECT_EQ (p.transposeMidiCC.load(), c.learnedAfter);
        // None of the items may move the transpose parameter itself.
        EXPECT_EQ (p.transposeParam->get(), 0);
    }
}

TEST (EditorMenu, ClearedControllerNoLongerMovesTransposeAndTheMenuShrinks)
{
    EditorOnScreen screen;
    auto& p = screen.processor;
    p.transposeMidiCC = 74;

    // Controller 74 at its top value of 127 goes through the processor, as the host would deliver
    // it.
    processBlock (p, { juce::MidiMessage::controllerEvent (1, 74, 127) });
    const int moved = p.transposeParam->get();
    ASSERT_NE (moved, 0) << "the learned controller drives transpose";
    *p.transposeParam = 0;

    auto menu = rightClickTranspose (screen);
    ASSERT_TRUE (menu != nullptr);
    // With 74 learned, item 1 is "Clear MIDI CC 74".
    screen.click (itemCentreOnScreen (*menu, 1));
    pump (40);
    ASSERT_EQ (p.transposeMidiCC.load(), -1);

    // The same message again must now leave transpose at the 0 it was reset to.
    processBlock (p, { juce::MidiMessage::controllerEvent (1, 74, 127) });
    EXPECT_EQ (p.transposeParam->get(), 0);

    menu = rightClickTranspose (screen);
    ASSERT_TRUE (menu != nullptr);
    expectMenuShows (screen, *menu, itemsReading ({ "MIDI Learn" }));
}

TEST (EditorMenu, DismissingWithoutAChoiceChangesNothing)
{
    EditorOnScreen screen;
    auto menu = rightClickTranspose (screen);
    ASSERT_TRUE (menu != nullptr);

    // The click lands 700 by 40 pixels into the editor, away from the menu, so the menu closes
    // with no item chosen.
    screen.click ({ screen.editor->getScreenX() + 700, screen.editor->getScreenY() + 40 });
    pump (40);

    EXPECT_TRUE (menu == nullptr);
    EXPECT_FALSE (screen.processor.midiLearnActive.load());
    // -1 is the value that means no controller is learned.
    EXPECT_EQ (screen.processor.transposeMidiCC.load(), -1);
}
