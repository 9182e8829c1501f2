// The window's one context menu: arm, cancel or forget the MIDI controller for transpose.

#include "PluginEditor.h"

#include "widgets/DropdownMenu.h"

void PluginEditor::showTransposeMenu (FigmaElement& pressed)
{
    const bool learning = processorRef.midiLearnActive;
    const int learned = processorRef.transposeMidiCC;

    std::vector<DropdownMenu::Item> items;
    DropdownMenu::Item learn;
    learn.id = 1;
    learn.text = learning ? "Cancel MIDI Learn" : "MIDI Learn";
    items.push_back (learn);

    if (learned >= 0)
    {
        DropdownMenu::Item clear;
        clear.id = 2;
        clear.text = "Clear MIDI CC " + juce::String (learned);
        items.push_back (clear);
    }

    // The menu deletes itself when it closes; the callback runs only after that, and only
    // while this window still exists. A window closed first deletes it (see the destructor).
    delete transposeMenu.getComponent();
    auto* menu = new DropdownMenu();
    menu->setTitle ("MIDI learn for Transpose");
    transposeMenu = menu;
    menu->onItemChosen = [safeThis = juce::Component::SafePointer<PluginEditor> (this), learning] (int id) {
        if (safeThis == nullptr)
            return;

        if (id == 1)
            safeThis->processorRef.midiLearnActive = ! learning;
        else if (id == 2)
            safeThis->processorRef.transposeMidiCC = -1;
    };

    const float scale = (float) getWidth() / (float) renderer->layoutWidth;
    const auto screenArea = pressed.getScreenBounds();
    menu->show (screenArea.getBottomLeft(), items, scale, this);
}
