// The one main of every benchmark executable: a JUCE runtime for the run, and the
// processor's settings file kept in a temporary folder, never the user's real one.

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

int main (int argc, char** argv)
{
    const auto settingsFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getChildFile ("velloran-benchmarks-" + juce::String (juce::Random::getSystemRandom().nextInt64()));
    setenv ("VELLORAN_SETTINGS_DIR", settingsFolder.getFullPathName().toRawUTF8(), 1);

    {
        const auto juceRuntime = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        benchmark::Initialize (&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    settingsFolder.deleteRecursively();
    return 0;
}
