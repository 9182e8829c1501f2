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

std::optional<UserSettings::Choices> UserSettings::read (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return {};

    return parse (bytes.getData(), bytes.getSize());
}

std::optional<UserSettings::Choices> UserSettings::parse (const void* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return {};

    const auto xml = velloran::parseXmlText (static_cast<const char*> (data), (int) size);

    if (xml == nullptr || ! xml->hasTagName ("VelloranSettings"))
        return {};

    Choices choices;

    if (const auto* windowSize = xml->getChildByName ("WindowSize"))
    {
        // A width the editor cannot open (hand-edited or corrupt) is brought into its limits.
        choices.windowWidth = juce::jlimit (minimumWidth, maximumWidth, windowSize->getIntAttribute ("width", 800));
    }

    if (const auto* synth = xml->getChildByName ("Synth"))
        choices.synthEnabled = synth->getBoolAttribute ("enabled", true);

    return choices;
}

void UserSettings::load()
{
    if (const auto choices = read (settingsFile))
    {
        windowWidth = choices->windowWidth;
        synthEnabled = choices->synthEnabled;
    }

    lastSynced = { windowWidth, synthEnabled };
}

void UserSettings::save()
{
    if (settingsFile == juce::File())
        return;

    const auto onDisk = read (settingsFile);
    const Choices current = onDisk.value_or (Choices {});

    // What this instance changed wins; everything else is what the file holds now.
    Choices merged;
    merged.windowWidth = windowWidth != lastSynced.windowWidth ? windowWidth : current.windowWidth;
    merged.synthEnabled = synthEnabled != lastSynced.synthEnabled ? synthEnabled : current.synthEnabled;

    windowWidth = merged.windowWidth;
    synthEnabled = merged.synthEnabled;
    lastSynced = merged;

    if (onDisk.has_value() && onDisk->windowWidth == merged.windowWidth && onDisk->synthEnabled == merged.synthEnabled)
        return;

    settingsFile.getParentDirectory().createDirectory();

    juce::XmlElement root ("VelloranSettings");
    root.createNewChildElement ("WindowSize")->setAttribute ("width", merged.windowWidth);
    root.createNewChildElement ("Synth")->setAttribute ("enabled", merged.synthEnabled ? 1 : 0);
    root.writeTo (settingsFile);
}
