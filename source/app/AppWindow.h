#pragma once

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace juce
{
class StandalonePluginHolder;
}

namespace velloran::app
{
/** The app's one window: Velloran's own window under a bar with the devices, the tempo and
    the MIDI clock. The framework's plug-in holder runs the audio and MIDI devices and keeps
    them, and Velloran's state, in the app's settings file between runs. */
class AppWindow final : public juce::DocumentWindow
{
public:
    explicit AppWindow (juce::PropertiesFile& settings);
    ~AppWindow() override;

    void closeButtonPressed() override;
    bool keyPressed (const juce::KeyPress&) override;

    /** Saves the state, devices and window position now (also done when closing). */
    void saveEverything();

private:
    class Content;

    juce::PropertiesFile& settings;
    std::unique_ptr<juce::StandalonePluginHolder> holder;
};
} // namespace velloran::app
