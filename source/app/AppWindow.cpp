#include "AppWindow.h"

#include "AppBar.h"
#include "processor/PluginProcessor.h"

#include <VelloranAppResources.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace velloran::app
{
namespace
{
const juce::String tempoKey = "tempo", windowXKey = "windowX", windowYKey = "windowY", filterStateKey = "filterState";

PluginProcessor& velloranIn (juce::StandalonePluginHolder& holder)
{
    return *dynamic_cast<PluginProcessor*> (holder.processor.get());
}

/** A first start plays through a JACK server that is running: whoever runs one routes their
    audio through it, and the sound card behind it is taken. */
void preferRunningJack (juce::AudioDeviceManager& devices)
{
    for (auto* type : devices.getAvailableDeviceTypes())
    {
        if (type->getTypeName() != "JACK")
            continue;

        type->scanForDevices();

        if (! type->getDeviceNames (false).isEmpty())
        {
            devices.setCurrentAudioDeviceType (type->getTypeName(), true);
            // Opened again as the chosen set-up, so that the settings file keeps it (the
            // device manager keeps only set-ups it opened as chosen).
            const auto setup = devices.getAudioDeviceSetup();
            devices.closeAudioDevice();
            devices.setAudioDeviceSetup (setup, true);
        }
    }
}
} // namespace

/** The bar above the plug-in's editor; the window follows the editor's size, which the
    editor's own corner changes. */
class AppWindow::Content final : public juce::Component
{
public:
    Content (juce::StandalonePluginHolder& holderToUse, juce::PropertiesFile& settingsToUse)
        : holder (holderToUse),
          settings (settingsToUse),
          bar (velloranIn (holder), settings.getDoubleValue (tempoKey, AppBar::defaultTempo))
    {
        auto& processor = velloranIn (holder);
        processor.setTempoWithoutHost (juce::jlimit (AppBar::slowestTempo, AppBar::fastestTempo,
                                                     settings.getDoubleValue (tempoKey, AppBar::defaultTempo)));

        bar.onSettingsClicked = [this] { holder.showAudioSettingsDialog(); };
        bar.onTempoChanged = [this] (double bpm) {
            velloranIn (holder).setTempoWithoutHost (bpm);
            settings.setValue (tempoKey, bpm);
        };
        addAndMakeVisible (bar);

        editor.reset (processor.createEditorIfNeeded());
        addAndMakeVisible (editor.get());

        showDeviceProblem();
        fitToEditor();
    }

    ~Content() override
    {
        if (editor != nullptr)
            holder.processor->editorBeingDeleted (editor.get());
    }

    void showDeviceProblem()
    {
        if (holder.deviceManager.getCurrentAudioDevice() == nullptr)
            bar.setDeviceProblem ("No audio output device: choose one in Audio/MIDI Settings");
        else
            bar.setDeviceProblem ({});
    }

    void resized() override
    {
        auto area = getLocalBounds();
        bar.setBounds (area.removeFromTop (AppBar::height));

        if (editor != nullptr)
            editor->setTopLeftPosition (area.getTopLeft());
    }

    void childBoundsChanged (juce::Component* child) override
    {
        if (child == editor.get())
            fitToEditor();
    }

private:
    void fitToEditor()
    {
        if (editor != nullptr)
            setSize (editor->getWidth(), editor->getHeight() + AppBar::height);
    }

    juce::StandalonePluginHolder& holder;
    juce::PropertiesFile& settings;
    AppBar bar;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// The window goes on the desktop only once it is complete. Set up there, each change to its
// frame (the title bar, the resize limits) makes a new native window, and JUCE 8 shows the
// new one at once: a window manager would see a first window flash and be replaced.
AppWindow::AppWindow (juce::PropertiesFile& settingsToUse)
    : juce::DocumentWindow (JucePlugin_Name, juce::Colour (0xff1d1f24),
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false),
      settings (settingsToUse)
{
    // A project the app never saved is a first start: the test tone makes the walk heard
    // without a synth behind it.
    const bool firstStart = ! settings.containsKey (filterStateKey);
    const bool devicesChosen = settings.containsKey ("audioSetup");

    holder = std::make_unique<juce::StandalonePluginHolder> (&settings, false, juce::String(), nullptr,
                                                              juce::Array<juce::StandalonePluginHolder::PluginInOuts>(), false);

    if (firstStart)
        velloranIn (*holder).keepTestTone (true);

    if (! devicesChosen)
        preferRunningJack (holder->deviceManager);

    setUsingNativeTitleBar (true);
    setContentOwned (new Content (*holder, settings), true);

    const auto x = settings.getIntValue (windowXKey, -100);
    const auto y = settings.getIntValue (windowYKey, -100);
    const auto onScreen = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);

    if (onScreen.contains (juce::Point<int> (x, y) + juce::Point<int> (40, 20)))
        setTopLeftPosition (x, y);
    else
        centreWithSize (getWidth(), getHeight());

    addToDesktop();
    setVisible (true);

    // The native title bar and the task switcher take the icon from the window's peer.
    if (auto* peer = getPeer())
        peer->setIcon (juce::ImageCache::getFromMemory (VelloranAppResources::velloran64_png, VelloranAppResources::velloran64_pngSize));
}

AppWindow::~AppWindow()
{
    saveEverything();
    clearContentComponent();
    holder = nullptr;
}

void AppWindow::saveEverything()
{
    if (holder == nullptr)
        return;

    holder->savePluginState();
    holder->saveAudioDeviceState();
    settings.setValue (windowXKey, getX());
    settings.setValue (windowYKey, getY());
    settings.saveIfNeeded();
}

void AppWindow::closeButtonPressed()
{
    juce::JUCEApplication::quit();
}

bool AppWindow::keyPressed (const juce::KeyPress& key)
{
    // Quits as desktop programs do; keys the window does not take arrive here.
    if (key == juce::KeyPress ('q', juce::ModifierKeys::commandModifier, 0))
    {
        juce::JUCEApplication::quit();
        return true;
    }

    return juce::DocumentWindow::keyPressed (key);
}
} // namespace velloran::app
