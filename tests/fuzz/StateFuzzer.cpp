// Feeds arbitrary bytes to setStateInformation, then saves and plays a few notes with
// whatever was applied: nothing may crash, hang or read out of bounds.

#include "processor/PluginProcessor.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static auto* runtime = [] {
        setenv ("VELLORAN_SETTINGS_DIR", "/tmp/velloran-fuzz-settings", 1);
        return new juce::ScopedJuceInitialiser_GUI();
    }();
    juce::ignoreUnused (runtime);

    static PluginProcessor* processor = [] {
        auto* p = new PluginProcessor();
        p->setRateAndBufferSizeDetails (48000.0, 64);
        p->prepareToPlay (48000.0, 64);
        return p;
    }();

    processor->setStateInformation (data, (int) size);

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    for (int note : { 20, 60, 64, 100, 127 })
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), note % 64);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 1);
    processor->processBlock (buffer, midi);

    midi.clear();
    for (int note : { 20, 60, 64, 100, 127 })
        midi.addEvent (juce::MidiMessage::noteOff (1, note), note % 64);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 2);
    processor->processBlock (buffer, midi);
    return 0;
}
