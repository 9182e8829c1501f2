// The window for keyboard and screen-reader users: one stand-in per control, in reading
// order, with its role, title, help text and keys (accessibility/).

#include "PluginEditor.h"

#include "accessibility/AccessibleControlLayer.h"
#include "accessibility/ButtonControl.h"
#include "accessibility/KeyboardControl.h"
#include "accessibility/MenuFromKeyboard.h"
#include "accessibility/NoteNames.h"
#include "accessibility/SwitchControl.h"
#include "accessibility/ValueControl.h"
#include "processor/TransposeText.h"
#include "widgets/DropdownMenu.h"

namespace
{
using velloran::AccessibleControl;
using velloran::ValueControl;

/** A keyboard press on a switch element does what a click does: the element flips and
    reports its new state through the callback the wiring gave it. */
void flipElement (FigmaElement& element, bool newState)
{
    element.toggled = newState;
    element.updateFrame();

    if (element.onValue != nullptr)
        element.onValue (&element, newState ? 1.0f : 0.0f);
}

juce::String semitonesText (int semitones)
{
    return velloran::transposeText (semitones) + (std::abs (semitones) == 1 ? " semitone" : " semitones");
}

juce::String pitchBendText (int offset)
{
    return offset == 0 ? juce::String ("centre") : (offset > 0 ? "+" : "") + juce::String (offset);
}

const char* const speedTitles[] { "Rate 1/1", "Rate 1/2", "Rate 1/4", "Rate 1/8", "Rate 1/16", "Rate 1/32" };
const char* const unitTitles[] { "Straight", "Dotted", "Triplet" };
} // namespace

void PluginEditor::wireAccessibility()
{
    setTitle ("Velloran");
    setHelpText ("MIDI walker. Tab moves through the controls.");
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);

    // The layout's own pieces are pictures to a screen reader; the stand-ins speak for them.
    // The resize corner is for the mouse only (a host resizes the window for the keyboard).
    renderer->root.setAccessible (false);

    for (auto* child : getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
            child->setAccessible (false);

    accessibleControls = std::make_unique<velloran::AccessibleControlLayer> (*this);
    auto& layer = *accessibleControls;

    const auto addSwitch = [this, &layer] (const char* elementName, const char* title, const char* help,
                                           std::function<bool()> isOn) {
        if (auto* element = renderer->findElement (elementName); element != nullptr && element->isVisible())
        {
            auto flip = [element, isOn] { flipElement (*element, ! isOn()); };
            layer.add (std::make_unique<velloran::SwitchControl> (title, help, juce::AccessibilityRole::toggleButton,
                                                                  isOn, std::move (flip)),
                       *element);
        }
    };

    addSwitch ("test_tone", "Test Tone", "Plays the walked notes with a sine tone in the plug-in's own audio output.",
               [this] { return processorRef.synthEnabled.load(); });
    addSwitch ("synth_lead_mode", "Synth Lead Mode",
               "On: the walked note holds until the last key is released, like a lead synth. "
               "Off: each walked note ends with its own key.",
               [this] { return processorRef.releaseMode.load() == 0; });
    addSwitch ("auto_walk", "Auto Walk", "Keeps stepping through the enabled keys on the host's tempo while keys are held.",
               [this] { return processorRef.autoWalkEnabled.load(); });
    addSwitch ("mw_to_vel", "Mod wheel to velocity", "The mod wheel sets the velocity of the auto walk's notes. Turns Auto Walk on.",
               [this] { return processorRef.modWheelToVel.load(); });

    addChoices (speedGroup, speedTitles, "Auto walk rate. Arrow keys choose the neighbouring rate. Turns Auto Walk on.");
    addChoices (unitGroup, unitTitles, "Auto walk note length: straight, dotted or triplet. Arrow keys choose the neighbour.");
    addTransposeControls();
    addWheelControls();
    addScaleControl();
    addKeyboardControls();
}

void PluginEditor::addChoices (RadioGroup& group, const char* const* titles, const char* help)
{
    velloran::ChoiceControl* previous = nullptr;

    for (int index = 0; index < (int) group.buttons.size(); ++index)
    {
        auto* element = group.buttons[(size_t) index];

        if (element == nullptr)
            continue;

        // The same press and release as the mouse: one gesture for the host.
        auto choose = [this, &group, index] {
            radioGroupPressed (group, index);
            radioGroupReleased (group);
        };
        auto& added = accessibleControls->add (std::make_unique<velloran::ChoiceControl> (
                                                   titles[index], help, [&group, index] { return group.selectedIndex() == index; },
                                                   std::move (choose)),
                                               *element);
        auto* choice = static_cast<velloran::ChoiceControl*> (&added);
        choice->previous = previous;

        if (previous != nullptr)
            previous->next = choice;

        previous = choice;
    }
}

void PluginEditor::addTransposeControls()
{
    auto* slider = renderer->findElement ("transpose_slider");

    const auto addStep = [this] (const char* elementName, const char* title, const char* help) {
        if (auto* button = renderer->findElement (elementName))
            accessibleControls->add (std::make_unique<velloran::ButtonControl> (title, help, [button] {
                                         if (button->onValue != nullptr)
                                             button->onValue (button, 0.0f);
                                     }),
                                     *button);
    };

    addStep ("transpose_dec", "Transpose down", "Lowers Transpose by one semitone.");

    if (slider != nullptr)
    {
        auto& transpose = accessibleControls->add (
            std::make_unique<ValueControl> ("Transpose",
                                            "Shifts the walk in semitones. Arrow keys: one semitone, Page Up and Page Down: an octave. "
                                            "Shift F10: MIDI learn menu.",
                                            ValueControl::Range { -24, 24, 1, 12 },
                                            [this] { return transposeValue(); },
                                            [this] (int value) { setTranspose (value); },
                                            semitonesText),
            *slider);

        transpose.onShowMenu = [this, slider, &transpose] {
            showTransposeMenu (*slider);
            velloran::continueFromKeyboard (contextMenu.getComponent(), transpose);
        };
    }

    addStep ("transpose_inc", "Transpose up", "Raises Transpose by one semitone.");
}

void PluginEditor::addWheelControls()
{
    if (auto* pitchWheel = renderer->findSlider ("pitchwheel"))
        accessibleControls->add (
            std::make_unique<ValueControl> ("Pitch wheel", "Bends the auto walk's step by up to an octave of enabled keys. Springs back to the centre.",
                                            ValueControl::Range { -8192, 8191, 512, 4096 },
                                            [this] { return processorRef.pitchWheelValue.load() - 8192; },
                                            [pitchWheel] (int offset) { pitchWheel->setValue ((offset + 8192) / 16383.0, juce::sendNotificationSync); },
                                            pitchBendText),
            *pitchWheel);

    if (auto* modWheel = renderer->findSlider ("modwheel"))
        accessibleControls->add (
            std::make_unique<ValueControl> ("Mod wheel", "The mod wheel value, 0 to 127.", ValueControl::Range { 0, 127, 1, 16 },
                                            [this] { return processorRef.modWheelValue.load(); },
                                            [modWheel] (int value) { modWheel->setValue (value / 127.0, juce::sendNotificationSync); },
                                            [] (int value) { return juce::String (value); }),
            *modWheel);
}

void PluginEditor::addScaleControl()
{
    if (scaleControl == nullptr)
        return;

    // Pressed from the keyboard, the menu opens under the control with the keyboard in it.
    auto* element = scaleControl;
    auto open = [this, element] {
        showScaleMenu (element->getScreenBounds().getBottomLeft());

        if (auto* scale = accessibleControls->findControl ("Scale"))
            velloran::continueFromKeyboard (contextMenu.getComponent(), *scale);
    };

    accessibleControls->add (std::make_unique<velloran::ButtonControl> ("Scale", "Chooses the root and scale of the enabled keys from a menu.",
                                                                        std::move (open), [element] { return element->textContent; }),
                             *element);
}

void PluginEditor::addKeyboardControls()
{
    if (keyboard == nullptr)
        return;

    auto& keys = *keyboard;

    const auto addRangeEnd = [this, &keys] (bool isStart) {
        auto read = [this, isStart] { return isStart ? processorRef.keySnapStart.load() : processorRef.keySnapEnd.load(); };

        // The range keeps at least two notes, like a handle dragged with the mouse.
        auto write = [this, isStart] (int note) {
            if (isStart)
                keyboard->keySnapStart = processorRef.keySnapStart = juce::jmin (note, processorRef.keySnapEnd.load() - 1);
            else
                keyboard->keySnapEnd = processorRef.keySnapEnd = juce::jmax (note, processorRef.keySnapStart.load() + 1);

            keyboard->repaint();
        };

        auto area = [&keys, isStart] { return isStart ? keys.getStartHandleBounds() : keys.getEndHandleBounds(); };

        accessibleControls->add (
            std::make_unique<ValueControl> (isStart ? "Range start" : "Range end",
                                            "An end of the walking range: notes inside it walk, notes outside it choose the enabled keys. "
                                            "Arrow keys: one key, Page Up and Page Down: an octave.",
                                            ValueControl::Range { PianoKeyboard::lowestRangeNote, PianoKeyboard::highestRangeNote, 1, 12 },
                                            std::move (read), std::move (write), velloran::spokenNoteName),
            keys, std::move (area));
    };

    addRangeEnd (true);
    addRangeEnd (false);

    auto summary = [this] {
        juce::StringArray enabled;

        for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
            if (processorRef.keyStates[(size_t) pitchClass])
                enabled.add (velloran::spokenPitchClass (pitchClass));

        return "Enabled keys: " + (enabled.isEmpty() ? juce::String ("none") : enabled.joinIntoString (", "))
             + ". Walking range " + velloran::spokenNoteName (processorRef.keySnapStart) + " to "
             + velloran::spokenNoteName (processorRef.keySnapEnd) + ".";
    };

    auto notes = [this] {
        const auto pressed = processorRef.getPressedNotes();
        return velloran::KeyboardControl::Notes { { pressed.begin(), pressed.end() }, processorRef.outputNote.load() };
    };

    accessibleControls->add (std::make_unique<velloran::KeyboardControl> (
                                 "Keyboard", "The keys the walk uses and the walking range. Notes played are announced.",
                                 std::move (summary), std::move (notes)),
                             keys);
}
