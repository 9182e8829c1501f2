// Velloran without a DAW: the app's entry point. Its settings (devices, tempo, window
// position and Velloran's state) live beside the plug-in's own settings file.

#include "AppWindow.h"
#include "processor/UserSettings.h"

namespace velloran::app
{
class VelloranApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        juce::PropertiesFile::Options options;
        options.applicationName = JucePlugin_Name;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        options.millisecondsBeforeSaving = 500;
        // A damaged file reads as empty: the app starts with its defaults.
        settings = std::make_unique<juce::PropertiesFile> (UserSettings::defaultLocation().getSiblingFile ("app.xml"), options);
        window = std::make_unique<AppWindow> (*settings);
    }

    void shutdown() override
    {
        window = nullptr;
        settings = nullptr;
    }

    void systemRequestedQuit() override
    {
        quit();
    }

private:
    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<AppWindow> window;
};
} // namespace velloran::app

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new velloran::app::VelloranApplication();
}
