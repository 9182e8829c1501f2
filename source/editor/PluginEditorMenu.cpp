// The window's menus: arming, cancelling or forgetting the MIDI controller for transpose,
// and how any menu of this window opens.

#include "PluginEditor.h"

#include "widgets/DropdownMenu.h"
#include "widgets/DropdownMenuGeometry.h"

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

    showMenu ("MIDI learn for Transpose", items, pressed.getScreenBounds().getBottomLeft(), [this, learning] (int id) {
        if (id == 1)
            processorRef.midiLearnActive = ! learning;
        else if (id == 2)
            processorRef.transposeMidiCC = -1;
    });
}

void PluginEditor::showMenu (const juce::String& title, const std::vector<DropdownMenu::Item>& items,
                             juce::Point<int> screenPosition, std::function<void (int id)> onChosen)
{
    // The menu deletes itself when it closes; the callback runs only after that, and only
    // while this window still exists. A window closed first deletes it (see the destructor).
    delete contextMenu.getComponent();
    auto* menu = new DropdownMenu();
    menu->setTitle (title);
    contextMenu = menu;
    menu->onItemChosen = [safeThis = juce::Component::SafePointer<PluginEditor> (this), onChosen = std::move (onChosen)] (int id) {
        if (safeThis != nullptr)
            onChosen (id);
    };

    // Menus match the size of the scaled window. One opened low in the window moves up
    // so that it shows every item instead of scrolling.
    const float scale = (float) getWidth() / (float) renderer->layoutWidth;
    const auto metrics = velloran::dropdown::scaledMetrics (getMenuStyle(), scale);
    const auto local = getLocalPoint (nullptr, screenPosition);
    const int y = velloran::dropdown::openingYThatFits (local.y, velloran::dropdown::contentHeight (items, metrics),
                                                        getHeight(), metrics, scale);

    if (y != local.y)
        screenPosition = localPointToGlobal (local.withY (y));

    menu->show (screenPosition, items, scale, this);
}
