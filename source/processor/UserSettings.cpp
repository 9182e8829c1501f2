#include "UserSettings.h"

#include "XmlText.h"

juce::File UserSettings::defaultLocation()
{
    const auto overrideFolder = juce::SystemStats::getEnvironmentVariable ("VELLORAN_SETTINGS_DIR", {});

    if (overrideFolder.isNotEmpty())
        return juce::File (overrideFolder).getChildFile ("settings.xml");

   #if JUCE_LINUX || JUCE_BSD
    const auto base = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
   #else
    const auto base = juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory);
   #endif

    return base.getChildFile ("Quillmere").getChildFile ("Velloran").getChildFile ("settings.xml");
}

void UserSettings::load()
{
    if (! settingsFile.existsAsFile())
        return;

    juce::MemoryBlock bytes;

    if (! settingsFile.loadFileAsData (bytes))
        return;

    const auto xml = velloran::parseXmlText (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());

    if (xml == nullptr || ! xml->hasTagName ("VelloranSettings"))
        return;

    if (const auto* size = xml->getChildByName ("WindowSize"))
    {
        // A width the editor cannot open (hand-edited or corrupt) is brought into its limits.
        windowWidth = juce::jlimit (minimumWidth, maximumWidth, size->getIntAttribute ("width", 800));
    }

    if (const auto* synth = xml->getChildByName ("Synth"))
        synthEnabled = synth->getBoolAttribute ("enabled", true);
}

void UserSettings::save() const
{
    if (settingsFile == juce::File())
        return;

    settingsFile.getParentDirectory().createDirectory();

    juce::XmlElement root ("VelloranSettings");
    root.createNewChildElement ("WindowSize")->setAttribute ("width", windowWidth);
    root.createNewChildElement ("Synth")->setAttribute ("enabled", synthEnabled ? 1 : 0);
    root.writeTo (settingsFile);
}
