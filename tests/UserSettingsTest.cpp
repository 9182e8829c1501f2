#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
/** Points new processors at a fresh settings folder for the test's duration. */
class SettingsFolder
{
public:
    SettingsFolder()
        : previous (juce::SystemStats::getEnvironmentVariable ("VELLORAN_SETTINGS_DIR", {})),
          folder (juce::File::createTempFile ("velloran-settings").getChildFile ("Quillmere").getChildFile ("Velloran"))
    {
        setenv ("VELLORAN_SETTINGS_DIR", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~SettingsFolder()
    {
        folder.getParentDirectory().getParentDirectory().deleteRecursively();
        setenv ("VELLORAN_SETTINGS_DIR", previous.toRawUTF8(), 1);
    }

    juce::File file() const { return folder.getChildFile ("settings.xml"); }

private:
    juce::String previous;
    juce::File folder;
};
} // namespace

TEST (UserSettings, FirstRunCreatesTheFoldersAndTheFile)
{
    SettingsFolder settings;
    ASSERT_FALSE (settings.file().getParentDirectory().exists());

    std::make_unique<PluginProcessor>().reset();

    const auto xml = juce::parseXML (settings.file());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("VelloranSettings"));
    EXPECT_EQ (xml->getChildByName ("WindowSize")->getStringAttribute ("width"), "800");
    EXPECT_EQ (xml->getChildByName ("Synth")->getStringAttribute ("enabled"), "1");
    EXPECT_TRUE (settings.file().loadFileAsString().contains ("\r\n"));
}

TEST (UserSettings, ChoicesSurviveIntoANewInstance)
{
    SettingsFolder settings;
    {
        PluginProcessor p;
        p.userSettings.chooseWindowWidth (1000);
        p.switchTestTone (false);
        EXPECT_TRUE (settings.file().loadFileAsString().contains ("enabled=\"0\""));
    }

    PluginProcessor next;
    EXPECT_EQ (next.userSettings.windowWidth, 1000);
    EXPECT_FALSE (next.userSettings.synthEnabled);
    EXPECT_FALSE (next.synthEnabled);
}

TEST (UserSettings, BadFilesKeepTheDefaults)
{
    struct Case { const char* name; const char* content; int width; bool synth; };
    const Case cases[] {
        { "not XML", "this is not xml", 800, true },
        { "not UTF-8 inside an open comment", "<VelloranSettings><!-- \xc3", 800, true },
        { "another root", "<Other><WindowSize width=\"1000\"/></Other>", 800, true },
        { "Synth without enabled reads as on", "<VelloranSettings><Synth/></VelloranSettings>", 800, true },
        { "WindowSize without width", "<VelloranSettings><WindowSize/><Synth enabled=\"no\"/></VelloranSettings>", 800, false },
        { "a huge width is clamped", "<VelloranSettings><WindowSize width=\"100000\"/></VelloranSettings>", 1200, true },
        { "a negative width is clamped", "<VelloranSettings><WindowSize width=\"-5\"/></VelloranSettings>", 600, true },
        { "a non-number width reads as 0 and is clamped", "<VelloranSettings><WindowSize width=\"wide\"/></VelloranSettings>", 600, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SettingsFolder settings;
        settings.file().getParentDirectory().createDirectory();
        settings.file().replaceWithText (c.content);

        {
            PluginProcessor p;
            EXPECT_EQ (p.userSettings.windowWidth, c.width);
            EXPECT_EQ (p.userSettings.synthEnabled, c.synth);
        }

        // The next save replaces whatever was there with well-formed content.
        const auto xml = juce::parseXML (settings.file());
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (xml->hasTagName ("VelloranSettings"));
    }
}

TEST (UserSettings, TheLastChoiceAnyInstanceMadeWins)
{
    // Two instances share the file; their users switch the tone the way the window does.
    SettingsFolder settings;
    auto a = std::make_unique<PluginProcessor>();
    auto b = std::make_unique<PluginProcessor>();
    const auto toneInFile = [&] { return juce::parseXML (settings.file())->getChildByName ("Synth")->getStringAttribute ("enabled"); };

    a->switchTestTone (false);
    b->userSettings.save();   // B's window closes
    a->switchTestTone (true);
    b->switchTestTone (false);
    EXPECT_EQ (toneInFile(), "0") << "B's user was the last to choose";
    EXPECT_TRUE (a->synthEnabled) << "A's own tone stays as its user left it";

    // A window width chosen in one instance survives the other one's removal, and an
    // instance that chose nothing writes nothing back.
    a->userSettings.chooseWindowWidth (1100);
    a->userSettings.save();
    a.reset();
    b.reset();

    const auto xml = juce::parseXML (settings.file());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByName ("Synth")->getStringAttribute ("enabled"), "0");
    EXPECT_EQ (xml->getChildByName ("WindowSize")->getStringAttribute ("width"), "1100");

    PluginProcessor c;
    EXPECT_FALSE (c.synthEnabled) << "a new instance starts with the last choice";
    EXPECT_EQ (c.userSettings.windowWidth, 1100);
}
