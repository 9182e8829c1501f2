// The on-screen keyboard: built from the layout's "keyboard" element, played into the
// processor's keyboard state, and kept in step with the walk.

#include "PluginEditor.h"

namespace
{
constexpr int keysTopMargin = 42;   // room above the keys for the range handles and markers
constexpr int sideMargin = 8;
constexpr juce::uint32 paleLime = 0xfff1ffcc;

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

    keyboard->repaint();

    keyboard->onSnapRangeChanged = [this] (int start, int end) {
        processorRef.keySnapStart = start;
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
        return juce::Colour (paleLime).withAlpha (alpha >= 1.0f ? (juce::uint8) 255 : (juce::uint8) juce::roundToInt (alpha * 255.0f));
    };

    walkDownIndicator->overlayColour = flashColour (keyboard->downFlash);
    walkUpIndicator->overlayColour = flashColour (keyboard->upFlash);
    walkDownIndicator->setVisible (true);
    walkUpIndicator->setVisible (true);

    if (keyboard->downFlash > 0.0f || keyboard->upFlash > 0.0f)
    {
        walkDownIndicator->repaint();
        walkUpIndicator->repaint();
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
