// Every 33 ms the window catches up with the processor, writing only what changed, and
// runs the glow and version-label fades.

#include "PluginEditor.h"

namespace
{
constexpr juce::uint32 paleLime = 0xfff1ffcc;
} // namespace

void PluginEditor::timerCallback()
{
    firstTickDone = true;

    if (keyStatesPending.exchange (false))
        applyKeyStates();

    refreshFromProcessor();
}

void PluginEditor::refreshFromProcessor()
{
    if (keyboard != nullptr)
        refreshKeyboard();

    refreshWheels();

    const int speed = speedValue();
    const int unit = unitValue();
    const bool autoWalkOn = processorRef.autoWalkEnabled;

    if (speed != shownSpeed || unit != shownUnit || autoWalkOn != shownAutoWalk)
    {
        shownSpeed = speed;
        shownUnit = unit;
        shownAutoWalk = autoWalkOn;
        showSpeedSelection (speed);
        showUnitSelection (unit);

        if (auto* autoWalk = renderer->findElement ("auto_walk"))
        {
            autoWalk->toggled = autoWalkOn;
            autoWalk->updateFrame();
        }
    }

    refreshToggles();
    refreshGlow();

    if (versionLabelTicks > 0 && versionLabel != nullptr && --versionLabelTicks == 0)
        versionLabel->setAlpha (0.0f);

    const bool leadMode = processorRef.releaseMode == 0;

    if (leadMode != shownSynthLeadMode)
    {
        shownSynthLeadMode = leadMode;

        if (auto* element = renderer->findElement ("synth_lead_mode"))
        {
            element->toggled = leadMode;
            element->updateFrame();
        }
    }
}

void PluginEditor::refreshWheels()
{
    if (auto* modWheel = renderer->findSlider ("modwheel"); modWheel != nullptr && ! modWheel->isMouseButtonDown())
        modWheel->setValue (processorRef.modWheelValue / 127.0, juce::dontSendNotification);

    if (auto* pitchWheel = renderer->findSlider ("pitchwheel"); pitchWheel != nullptr && ! pitchWheel->isMouseButtonDown())
    {
        // The on-screen wheel springs back once let go; a bend that came in as MIDI stays.
        if (processorRef.pitchWheelFromEditor)
        {
            processorRef.pitchWheelValue = 8192;
            processorRef.pitchWheelFromEditor = false;
        }

        pitchWheel->setValue (processorRef.pitchWheelValue / 16383.0, juce::dontSendNotification);
    }
}

void PluginEditor::refreshToggles()
{
    const bool toVelocity = processorRef.modWheelToVel;

    if (toVelocity != shownModWheelToVel)
    {
        shownModWheelToVel = toVelocity;

        if (auto* element = renderer->findElement ("mw_to_vel"))
        {
            element->toggled = toVelocity;
            element->updateFrame();
        }
    }

    updateTransposeText();

    const bool synthOn = processorRef.synthEnabled;

    if (synthOn != shownSynthEnabled)
    {
        shownSynthEnabled = synthOn;

        if (auto* element = renderer->findElement ("test_tone"))
        {
            element->toggled = synthOn;
            element->updateFrame();
        }
    }
}

void PluginEditor::refreshGlow()
{
    if (testToneGlow == nullptr)
        return;

    if (processorRef.synthEnabled)
    {
        // Each new note flares the glow, which then fades by 0.85 a tick.
        const int note = processorRef.displayedOutputNote;

        if (note >= 0 && note != glowNote)
            glowLevel = 1.0f;

        glowNote = note;
        glowLevel *= 0.85f;

        if (glowLevel < 0.01f)
            glowLevel = 0.0f;
    }
    else
    {
        glowNote = -1;
        glowLevel = 0.0f;
    }

    testToneGlow->setAlpha (glowLevel);
}

void PluginEditor::keyStatesChanged()
{
    // Audio thread: hand over only.
    keyStatesPending.store (true);
}
