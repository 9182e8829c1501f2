// Every 33 ms the window catches up with the processor, writing only what changed, and
// runs the glow and version-label fades.

#include "PluginEditor.h"

void PluginEditor::timerCallback()
{
    firstTickDone = true;
    refreshFromProcessor();
}

void PluginEditor::refreshFromProcessor()
{
    if (keyboard != nullptr)
        refreshKeyboard();

    refreshScaleLabel();

    refreshWheels();

    const int speed = speedGroup.selectedIndex();
    const int unit = unitGroup.selectedIndex();
    const bool autoWalkOn = processorRef.autoWalkEnabled;

    if (speed != shownSpeed || unit != shownUnit || autoWalkOn != shownAutoWalk)
    {
        shownSpeed = speed;
        shownUnit = unit;
        shownAutoWalk = autoWalkOn;
        showSelection (speedGroup, speed);
        showSelection (unitGroup, unit);
        showToggled ("auto_walk", autoWalkOn);
    }

    refreshToggles();
    refreshGlow();

    if (versionLabelTicks > 0 && versionLabel != nullptr && --versionLabelTicks == 0)
        versionLabel->setAlpha (0.0f);

    showToggledIfChanged ("synth_lead_mode", processorRef.releaseMode == 0, shownSynthLeadMode);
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
    showToggledIfChanged ("mw_to_vel", processorRef.modWheelToVel, shownModWheelToVel);
    updateTransposeText();
    showToggledIfChanged ("test_tone", processorRef.synthEnabled, shownSynthEnabled);
}

void PluginEditor::showToggledIfChanged (const char* elementName, bool on, bool& shown)
{
    if (on != shown)
    {
        shown = on;
        showToggled (elementName, on);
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
    // Audio thread. Nothing to hand over: every refresh tick compares the processor's key
    // states with what the keyboard shows (they also change without news, when the host
    // restores a state), so the next tick shows the change. Posting a message from here
    // would take the message queue's lock and, with JUCE 7 on Linux, allocate.
}
