#pragma once

#include "editor/ParameterGesture.h"
#include "layout/FigmaRenderer.h"
#include "layout/PixelGrid.h"
#include "processor/PluginProcessor.h"
#include "widgets/DropdownMenu.h"
#include "widgets/PianoKeyboard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <vector>

class DropdownMenu;

namespace velloran
{
class AccessibleControlLayer;
}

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

    /** A soft light behind the test-tone switch, shown only through its alpha. Its
        picture never changes, so it is resampled to the window's scale once
        (layout/PixelGrid.h) and copied on the ticks that fade it. */
    class GlowComponent final : public juce::Component
    {
    public:
        ~GlowComponent() override = default;
        void paint (juce::Graphics&) override;

        /** Off: the picture is resampled on every paint, as the prescaled copy must look. */
        void setPrescaled (bool shouldPrescale);

        juce::Image image;

    private:
        bool prescale = true;
        juce::Image prescaled, prescaledFrom;
        velloran::PixelGridPlacement prescaledPlacement;
    };

    // What tests and tools look at.
    FigmaRenderer* getRenderer() const noexcept { return renderer.get(); }
    PianoKeyboard* getKeyboard() const noexcept { return keyboard.get(); }
    GlowComponent* getTestToneGlow() const noexcept { return testToneGlow.get(); }
    juce::Label* getVersionLabel() const noexcept { return versionLabel.get(); }
    velloran::AccessibleControlLayer* getAccessibleControls() const noexcept { return accessibleControls.get(); }
    void refreshNow() { timerCallback(); }

private:
    /** One of the two scrubbable radio groups (auto-walk speed and unit): its elements in
        parameter order, the parameter they select, the index shown when the parameter is
        missing, and the state of a scrub in progress. */
    struct RadioGroup
    {
        std::vector<const char*> elementNames;
        juce::AudioParameterInt* parameter = nullptr;
        int defaultIndex = 0;
        std::vector<FigmaElement*> buttons {};
        bool dragActive = false;
        velloran::ParameterGesture gesture;

        /** The parameter's value, or the default when there is no parameter. */
        int selectedIndex() const;
    };

    // Wiring.
    void wireControls();
    void wireVersionLabel (FigmaElement& title);
    void wireTestToneGlow (FigmaElement& testTone);
    void wireRadioGroup (RadioGroup&, FigmaElement* autoWalk);
    void wireTranspose (FigmaElement* transpose);
    void wireWheels();
    void wireKeyboard (FigmaElement& layoutKeyboard);
    void wireScaleControl (FigmaElement& control);

    /** Lights exactly element `index` of the group (none for an index outside it). */
    void showSelection (const RadioGroup&, int index);
    /** Lights or darkens a toggle element of the layout (if the layout has it). */
    void showToggled (const char* elementName, bool on);
    void showToggledIfChanged (const char* elementName, bool on, bool& shown);
    void updateTransposeText();
    void setTranspose (int value);
    void radioGroupPressed (RadioGroup&, int index);
    void radioGroupDragged (RadioGroup&, const juce::MouseEvent&);
    void radioGroupReleased (RadioGroup&);
    void transposePressed (FigmaElement&, const juce::MouseEvent&);
    void transposeDragged (const juce::MouseEvent&);
    void transposeReleased();
    void showTransposeMenu (FigmaElement& pressed);
    void showScaleMenu (juce::Point<int> screenPosition);
    /** Opens a menu of this window, titled for screen readers, at a screen point;
        `onChosen` runs only while the window exists. At most one menu is open: a new one
        replaces the last. */
    void showMenu (const juce::String& title, const std::vector<DropdownMenu::Item>& items,
                   juce::Point<int> screenPosition, std::function<void (int id)> onChosen);

    // Keyboard and screen-reader access (PluginEditorAccessibility.cpp).
    void wireAccessibility();
    void addChoices (RadioGroup&, const char* const* titles, const char* help);
    void addTransposeControls();
    void addWheelControls();
    void addScaleControl();
    void addKeyboardControls();

    // Refresh.
    void timerCallback() override;
    void refreshFromProcessor();
    void refreshKeyboard();
    void refreshSnapRange();
    bool copyKeyStatesToKeyboard();
    void refreshDirectionIndicators();
    void refreshWheels();
    void refreshToggles();
    void refreshGlow();
    void refreshScaleLabel();
    void keyStatesChanged() override;
    void midiLearnChanged (int) override {}

    int transposeValue() const;

    //==============================================================================
    PluginProcessor& processorRef;
    juce::ComponentBoundsConstrainer sizeConstrainer;
    std::unique_ptr<FigmaRenderer> renderer;
    std::unique_ptr<PianoKeyboard> keyboard;

    int transposeDragStartY = 0;
    int transposeDragStartValue = 0;
    bool transposeDragActive = false;
    velloran::ParameterGesture transposeGesture;

    RadioGroup speedGroup, unitGroup;
    FigmaElement* walkDownIndicator = nullptr;
    FigmaElement* walkUpIndicator = nullptr;
    FigmaElement* scaleControl = nullptr;

    int shownSpeed = -1, shownUnit = -1;
    bool shownAutoWalk = false, shownModWheelToVel = false, shownSynthLeadMode = false, shownSynthEnabled = false;

    int glowNote = -1;
    float glowLevel = 0.0f;
    std::unique_ptr<GlowComponent> testToneGlow;

    int versionLabelTicks = 0;
    std::unique_ptr<juce::Label> versionLabel;

    bool firstTickDone = false;

    // The menu open in this window, if any. It deletes itself when dismissed; a window
    // closed under it must delete it, since the framework then no longer does.
    juce::Component::SafePointer<DropdownMenu> contextMenu;

    // Last, so it goes first: its controls read the members above.
    std::unique_ptr<velloran::AccessibleControlLayer> accessibleControls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
