// The fast state target: arbitrary bytes to setStateInformation and nothing else, so that
// the reader and the code applying what it read see millions of inputs. StateFuzzer plays
// notes with what was applied, for depth.

#include "processor/PluginProcessor.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static auto* runtime = [] {
        setenv ("VELLORAN_SETTINGS_DIR", "/tmp/velloran-fuzz-settings", 1);
        return new juce::ScopedJuceInitialiser_GUI();
    }();
    juce::ignoreUnused (runtime);

    static auto* processor = new PluginProcessor();

    processor->setStateInformation (data, (int) size);

    if (processor->keySnapVelocity[0] < 0 || processor->keySnapVelocity[0] > 127)
        std::abort();

    return 0;
}
