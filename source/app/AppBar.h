#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class PluginProcessor;

namespace velloran::app
{
/** The strip above Velloran's window in the app: the audio and MIDI settings, the app's own
    tempo, and what the MIDI clock is doing. The tempo rests while a clock leads. */
class AppBar final : public juce::Component,
                     private juce::Timer
{
public:
    static constexpr int height = 40;
    static constexpr double slowestTempo = 20.0, fastestTempo = 300.0, defaultTempo = 120.0;

    AppBar (PluginProcessor& processor, double tempo);

    std::function<void()> onSettingsClicked;
    std::function<void (double)> onTempoChanged;

    /** Shown in place of the clock's state while the app has no audio device. */
    void setDeviceProblem (const juce::String& text);

    /** The clock's state as the bar words it. */
    juce::String clockText() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;
    void refresh();

    PluginProcessor& processor;
    juce::TextButton settingsButton { "Audio/MIDI Settings..." };
    juce::Label tempoLabel { {}, "Tempo" };
    juce::Slider tempoSlider { juce::Slider::IncDecButtons, juce::Slider::TextBoxLeft };
    juce::Label clockLabel;
    juce::String deviceProblem;
};
} // namespace velloran::app
