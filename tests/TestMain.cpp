#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <memory>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Every processor made by the tests keeps its settings file in a private folder, never
    // in the user's real one.
    const auto settingsFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getChildFile ("velloran-tests-" + juce::String (juce::Random::getSystemRandom().nextInt64()));
    setenv ("VELLORAN_SETTINGS_DIR", settingsFolder.getFullPathName().toRawUTF8(), 1);

    // Lives for the whole run and ends with main (a static initialiser double-frees at exit).
    const auto juceRuntime = std::make_unique<juce::ScopedJuceInitialiser_GUI>();

    const int result = RUN_ALL_TESTS();
    settingsFolder.deleteRecursively();
    return result;
}
