// The on-screen keyboard: built from the layout's "keyboard" element, played into the
// processor's keyboard state, and kept in step with the walk.

#include "PluginEditor.h"

#include "editor/EditorColours.h"

namespace
{
constexpr int keysTopMargin = 42;   // room above the keys for the range handles and markers
constexpr int sideMargin = 8;

std::vector<int> asList (const std::set<int>& notes)
{
    return { notes.begin(), notes.end() };
}
} // namespace

void PluginEditor::wireKeyboard (FigmaElement& layoutKeyboard)
{
    keyboard = std::make_unique<PianoKeyboard>();
    keyboard->setKeys (PianoKeyboard::keysFromLayout (layoutKeyboard));
    keyboard->loadSprites (*renderer);
    keyboard->keysTop = keysTopMargin;
    keyboard->keySnapStart = processorRef.keySnapStart;
    keyboard->keySnapEnd = processorRef.keySnapEnd;

    for (size_t pc = 0; pc < 12; ++pc)
        keyboard->keyStates[pc] = processorRef.keyStates[pc];

    // The notes already held show from the first paint, which draws the key layer once,
    // instead of on the first tick, which would draw it again. The walk's steps are left
    // to the tick, which flashes them.
    keyboard->setWalkState (asList (processorRef.getPressedNotes()), processorRef.firstInputNote, -1, 0);
    keyboard->repaint();

    // A handle drag writes only the end it moves: the other end may have been changed by
    // a recall the keyboard has not shown yet, and must not be written back over it.
    keyboard->onSnapRangeChanged = [this] (int start, int end) {
        if (keyboard->getDragMode() == PianoKeyboard::dragStartHandle)
            processorRef.keySnapStart = start;
        else if (keyboard->getDragMode() == PianoKeyboard::dragEndHandle)
            processorRef.keySnapEnd = end;
    };
    keyboard->onKeyPressed = [this] (int note, float velocity, bool latched) {
        // The latch flag must be in place before the note reaches the engine.
        processorRef.keySnapAdditive = latched;
        processorRef.keyboardState.noteOn (1, note, juce::jlimit (0.0f, 1.0f, velocity));
    };
    keyboard->onKeyReleased = [this] (int note) { processorRef.keyboardState.noteOff (1, note, 0.0f); };
    keyboard->onAllReleased = [this] { processorRef.keySnapAdditive = false; };

    const auto area = layoutKeyboard.getBounds();
    keyboard->setBounds (area.getX() - sideMargin, area.getY() - keysTopMargin,
                         area.getWidth() + 2 * sideMargin, area.getHeight() + keysTopMargin);

    renderer->root.addAndMakeVisible (*keyboard);

    if (auto* modWheel = renderer->findElement ("modwheel"))
        keyboard->toBehind (modWheel);

    layoutKeyboard.setVisible (false);
}

void PluginEditor::refreshKeyboard()
{
    const auto pressed = asList (processorRef.getPressedNotes());

    // Repainting an unchanged keyboard every tick would change no pixel and cost most of
    // the idle window's CPU.
    if (copyKeyStatesToKeyboard())
        keyboard->repaint();

    refreshSnapRange();

    const int anchor = processorRef.firstInputNote;
    const int target = processorRef.lastTargetNote;
    const int interval = processorRef.lastInterval;
    keyboard->setWalkState (pressed, anchor, target, interval);
    keyboard->setCursorNote (processorRef.outputNote);

    if (walkDownIndicator != nullptr && walkUpIndicator != nullptr)
        refreshDirectionIndicators();
}

void PluginEditor::refreshDirectionIndicators()
{
    auto hideBoth = [this] {
        walkDownIndicator->setVisible (false);
        walkUpIndicator->setVisible (false);
    };

    // The keyboard drops its anchor whenever nothing is held, so this covers both cases.
    const int anchor = keyboard->getAnchorNote();
    const auto* key = anchor >= 0 ? keyboard->findKey (anchor) : nullptr;

    if (key == nullptr)
    {
        hideBoth();
        return;
    }

    const float centre = (float) keyboard->getX() + key->bounds.getX() + key->bounds.getWidth() * 0.5f;

    if (centre < 0.0f)
    {
        hideBoth();
        return;
    }

    const auto down = walkDownIndicator->roundedBounds;
    const auto up = walkUpIndicator->roundedBounds;
    walkDownIndicator->setBounds (juce::roundToInt (centre - 3.0f) - down.getWidth(), down.getY(), down.getWidth(), down.getHeight());
    walkUpIndicator->setBounds (juce::roundToInt (centre + 3.0f), down.getY(), up.getWidth(), up.getHeight());

    auto flashColour = [] (float level) {
        if (level <= 0.0f)
            return juce::Colour (0x00000000);

        const float alpha = level * 0.33f;
        return velloran::paleLime.withAlpha (alpha >= 1.0f ? (juce::uint8) 255 : (juce::uint8) juce::roundToInt (alpha * 255.0f));
    };

    // Repainted whenever the tint changes, the last step down to none included, so that no
    // faint tint is left behind when the flash ends.
    auto showTint = [] (FigmaElement& indicator, juce::Colour tint) {
        indicator.setOverlayColour (tint);
        indicator.setVisible (true);
    };

    showTint (*walkDownIndicator, flashColour (keyboard->downFlash));
    showTint (*walkUpIndicator, flashColour (keyboard->upFlash));
}

void PluginEditor::refreshSnapRange()
{
    // A recalled state or a host changes the walking range too. While a handle is held the
    // keyboard's own range is the one being edited, and the processor catches up from it.
    const auto mode = keyboard->getDragMode();

    if (mode == PianoKeyboard::dragStartHandle || mode == PianoKeyboard::dragEndHandle)
        return;

    const int start = processorRef.keySnapStart;
    const int end = processorRef.keySnapEnd;

    if (start != keyboard->keySnapStart || end != keyboard->keySnapEnd)
    {
        keyboard->keySnapStart = start;
        keyboard->keySnapEnd = end;
        keyboard->repaint();
    }
}

bool PluginEditor::copyKeyStatesToKeyboard()
{
    bool changed = false;

    for (size_t pc = 0; pc < 12; ++pc)
    {
        const bool enabled = processorRef.keyStates[pc];
        changed = changed || keyboard->keyStates[pc] != enabled;
        keyboard->keyStates[pc] = enabled;
    }

    return changed;
}
