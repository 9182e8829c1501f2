#pragma once

#include "layout/FigmaRenderer.h"
#include "processor/PluginProcessor.h"
#include "widgets/PianoKeyboard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** Velloran's window: the embedded layout scaled to the window, wired to the processor and
    refreshed from it every 33 ms, with the on-screen keyboard, the test-tone glow, the
    version label and the MIDI-learn menu. */
class PluginEditor final : public juce::AudioProcessorEditor,
                           private juce::Timer,
                           private PluginProcessor::KeyStateListener,
                           private PluginProcessor::MidiLearnListener
{
public:
    explicit PluginEditor (PluginProcessor&);
    ~PluginEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** A soft light behind the test-tone switch, shown only through its alpha. */
    class GlowComponent final : public juce::Component
    {
    public:
        ~GlowComponent() override = default;
        void paint (juce::Graphics&) override;

        juce::Image image;
    };

    // What tests and tools look at.
    FigmaRenderer* getRenderer() const noexcept { return renderer.get(); }
    PianoKeyboard* getKeyboard() const noexcept { return keyboard.get(); }
    GlowComponent* getTestToneGlow() const noexcept { return testToneGlow.get(); }
    juce::Label* getVersionLabel() const noexcept { return versionLabel.get(); }
    void refreshNow() { timerCallback(); }

private:
    // Wiring.
    void wireControls();
    void wireVersionLabel (FigmaElement& title);
    void wireTestToneGlow (FigmaElement& testTone);
    void wireRadioGroup (bool isSpeed, FigmaElement* autoWalk);
    void wireTranspose (FigmaElement* transpose);
    void wireWheels();
    void wireKeyboard (FigmaElement& layoutKeyboard);

    void showSpeedSelection (int index);
    void showUnitSelection (int index);
    /** Lights or darkens a toggle element of the layout (if the layout has it). */
    void showToggled (const char* elementName, bool on);
    void showToggledIfChanged (const char* elementName, bool on, bool& shown);
    void updateTransposeText();
    void setTranspose (int value);
    void radioGroupPressed (bool isSpeed, int index);
    void radioGroupDragged (bool isSpeed, const juce::MouseEvent&);
    void radioGroupReleased (bool isSpeed);
    void transposePressed (FigmaElement&, const juce::MouseEvent&);
    void transposeDragged (const juce::MouseEvent&);
    void showTransposeMenu (FigmaElement& pressed);

    // Refresh.
    void timerCallback() override;
    void refreshFromProcessor();
    void refreshKeyboard();
    bool copyKeyStatesToKeyboard();
    void refreshDirectionIndicators();
    void refreshWheels();
    void refreshToggles();
    void refreshGlow();
    void keyStatesChanged() override;
    void midiLearnChanged (int) override {}

    int speedValue() const;
    int unitValue() const;
    int transposeValue() const;

    //==============================================================================
    PluginProcessor& processorRef;
    juce::ComponentBoundsConstrainer sizeConstrainer;
    std::unique_ptr<FigmaRenderer> renderer;
    std::unique_ptr<PianoKeyboard> keyboard;

    int transposeDragStartY = 0;
    int transposeDragStartValue = 0;
    bool transposeDragActive = false;

    std::array<FigmaElement*, 6> speedButtons {};
    std::array<FigmaElement*, 3> unitButtons {};
    FigmaElement* walkDownIndicator = nullptr;
    FigmaElement* walkUpIndicator = nullptr;
    bool speedDragActive = false, unitDragActive = false;

    int shownSpeed = -1, shownUnit = -1;
    bool shownAutoWalk = false, shownModWheelToVel = false, shownSynthLeadMode = false, shownSynthEnabled = false;

    int glowNote = -1;
    float glowLevel = 0.0f;
    std::unique_ptr<GlowComponent> testToneGlow;

    int versionLabelTicks = 0;
    std::unique_ptr<juce::Label> versionLabel;

    bool firstTickDone = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
