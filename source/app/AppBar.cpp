#include "AppBar.h"

#include "processor/PluginProcessor.h"

namespace velloran::app
{
namespace
{
const juce::Colour background { 0xff1d1f24 }, text { 0xffd8dbe2 }, warning { 0xffffb454 };
}

AppBar::AppBar (PluginProcessor& processorToShow, double tempo)
    : processor (processorToShow)
{
    settingsButton.onClick = [this] {
        if (onSettingsClicked)
            onSettingsClicked();
    };
    addAndMakeVisible (settingsButton);

    tempoLabel.setColour (juce::Label::textColourId, text);
    tempoLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (tempoLabel);

    tempoSlider.setRange (slowestTempo, fastestTempo, 0.1);
    tempoSlider.setTextValueSuffix (" bpm");
    tempoSlider.setValue (juce::jlimit (slowestTempo, fastestTempo, tempo), juce::dontSendNotification);
    tempoSlider.setTitle ("Tempo");
    tempoSlider.setTooltip ("The auto walk's tempo when no MIDI clock arrives");
    tempoSlider.onValueChange = [this] {
        if (onTempoChanged)
            onTempoChanged (tempoSlider.getValue());
    };
    addAndMakeVisible (tempoSlider);

    clockLabel.setColour (juce::Label::textColourId, text);
    clockLabel.setTitle ("MIDI clock");
    addAndMakeVisible (clockLabel);

    refresh();
    startTimerHz (10);
}

void AppBar::setDeviceProblem (const juce::String& problem)
{
    deviceProblem = problem;
    refresh();
}

juce::String AppBar::clockText() const
{
    using Kind = PluginProcessor::MidiClockState::Kind;
    const auto clock = processor.getMidiClockState();

    if (clock.kind == Kind::none)
        return "No MIDI clock: the auto walk runs at the app's tempo";

    const auto tempo = clock.bpm > 0.0 ? juce::String (clock.bpm, 1) + " bpm" : juce::String ("tempo not known yet");
    return "MIDI clock " + tempo + (clock.kind == Kind::running ? ", playing" : ", stopped");
}

void AppBar::refresh()
{
    const bool clockLeads = processor.getMidiClockState().kind != PluginProcessor::MidiClockState::Kind::none;
    tempoSlider.setEnabled (! clockLeads);
    clockLabel.setColour (juce::Label::textColourId, deviceProblem.isNotEmpty() ? warning : text);
    clockLabel.setText (deviceProblem.isNotEmpty() ? deviceProblem : clockText(), juce::dontSendNotification);
}

void AppBar::timerCallback()
{
    refresh();
}

void AppBar::paint (juce::Graphics& g)
{
    g.fillAll (background);
}

void AppBar::resized()
{
    auto area = getLocalBounds().reduced (8, 6);
    settingsButton.setBounds (area.removeFromLeft (170));
    area.removeFromLeft (12);
    tempoLabel.setBounds (area.removeFromLeft (56));
    tempoSlider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 80, area.getHeight());
    tempoSlider.setBounds (area.removeFromLeft (150));
    area.removeFromLeft (12);
    clockLabel.setBounds (area);
}
} // namespace velloran::app
