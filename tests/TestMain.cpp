#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Every processor made by the tests keeps its settings file in a private folder, never
    // in the user's real one.
    const auto settingsFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getChildFile ("velloran-tests-" + juce::String (juce::Random::getSystemRandom().nextInt64()));
    setenv ("VELLORAN_SETTINGS_DIR", settingsFolder.getFullPathName().toRawUTF8(), 1);

    // Kept alive to the end of the process: a static initialiser double-frees at exit.
    auto* juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);

    const int result = RUN_ALL_TESTS();
    settingsFolder.deleteRecursively();
    return result;
}
