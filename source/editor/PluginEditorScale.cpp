// The scale control and the scale menu: choosing a named scale on a root sets the enabled
// keys, and the control reads the scale the keys form now, or "Custom".

#include "PluginEditor.h"

#include "editor/ScaleMenu.h"

void PluginEditor::wireScaleControl (FigmaElement& control)
{
    scaleControl = &control;
    control.momentary = true;
    control.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    // Opened by a click, on the release: the long menu moves up over the control to fit
    // the window, and a menu opened on the press would take that release as a choice.
    control.onMouseUp = [this] (FigmaElement* element, const juce::MouseEvent& e) {
        if (element->getLocalBounds().contains (e.getPosition()))
            showScaleMenu (element->getScreenBounds().getBottomLeft());
    };

    if (keyboard != nullptr)
        keyboard->onContextMenu = [this] (juce::Point<int> screenPosition) { showScaleMenu (screenPosition); };

    refreshScaleLabel();
}

void PluginEditor::showScaleMenu (juce::Point<int> screenPosition)
{
    // A choice is made relative to what the menu showed when it opened: a root keeps the
    // scale marked then, a scale keeps the root.
    const auto keys = processorRef.currentKeys();
    const auto chosen = processorRef.getChosenScale();

    showMenu ("Scale", velloran::scalemenu::itemsFor (keys, chosen), screenPosition, [this, keys, chosen] (int id) {
        if (const auto choice = velloran::scalemenu::choiceFor (id, keys, chosen))
        {
            processorRef.chooseScale (*choice);

            if (keyboard != nullptr && copyKeyStatesToKeyboard())
                keyboard->repaint();

            refreshScaleLabel();
        }
    });
}

void PluginEditor::refreshScaleLabel()
{
    if (scaleControl == nullptr)
        return;

    const auto label = velloran::scaleLabel (processorRef.currentKeys(), processorRef.getChosenScale());

    if (scaleControl->textContent != label)
    {
        scaleControl->textContent = label;
        scaleControl->repaint();
    }
}
