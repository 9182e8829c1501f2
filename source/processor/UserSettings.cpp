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

    windowWidthChosen = synthEnabledChosen = false;
}

void UserSettings::chooseWindowWidth (int width)
{
    windowWidth = width;
    windowWidthChosen = true;
}

void UserSettings::chooseSynthEnabled (bool enabled)
{
    synthEnabled = enabled;
    synthEnabledChosen = true;
}

void UserSettings::save()
{
    if (settingsFile == juce::File())
        return;

    const auto onDisk = read (settingsFile);
    Choices merged = onDisk.value_or (Choices {});

    if (windowWidthChosen)
        merged.windowWidth = windowWidth;

    if (synthEnabledChosen)
        merged.synthEnabled = synthEnabled;

    windowWidth = merged.windowWidth;
    synthEnabled = merged.synthEnabled;
    windowWidthChosen = synthEnabledChosen = false;

    if (onDisk.has_value() && onDisk->windowWidth == merged.windowWidth && onDisk->synthEnabled == merged.synthEnabled)
        return;

    settingsFile.getParentDirectory().createDirectory();

    juce::XmlElement root ("VelloranSettings");
    root.createNewChildElement ("WindowSize")->setAttribute ("width", merged.windowWidth);
    root.createNewChildElement ("Synth")->setAttribute ("enabled", merged.synthEnabled ? 1 : 0);
    root.writeTo (settingsFile);
}
