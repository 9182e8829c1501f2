// velloran-host: loads a .vst3 or .lv2 bundle through JUCE's hosting, prints its identity and
// walks a Standard MIDI File through it offline, writing the MIDI it sends and the audio it
// sounds.

#include "HostedPlugin.h"
#include "MidiFileIO.h"
#include "OfflineRender.h"

#include <iostream>

namespace
{
void printUsage()
{
    std::cout << "usage: velloran-host <plugin.vst3|plugin.lv2> [--midi in.mid] [--out-midi out.mid] [--out-wav out.wav]\n"
                 "                     [--rate 48000] [--block 512] [--bpm 120] [--stopped]\n"
                 "Prints the plug-in's identity; with --midi, plays the file through it.\n"
                 "--bpm is used when the file has no tempo; --stopped runs without a playing transport.\n";
}

int run (const juce::StringArray& args)
{
    if (args.isEmpty() || args.contains ("--help"))
    {
        printUsage();
        return args.isEmpty() ? 2 : 0;
    }

    auto option = [&args] (const char* name, const juce::String& fallback) {
        const int index = args.indexOf (name);
        return index >= 0 && index + 1 < args.size() ? args[index + 1] : fallback;
    };

    const juce::File bundle = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    const double sampleRate = option ("--rate", "48000").getDoubleValue();
    const int blockSize = option ("--block", "512").getIntValue();

    if (sampleRate <= 0.0 || blockSize <= 0)
    {
        std::cerr << "rate and block size must be positive\n";
        return 2;
    }

    juce::String error;
    auto plugin = velloran::host::loadPlugin (bundle, sampleRate, blockSize, error);

    if (plugin == nullptr)
    {
        std::cerr << "cannot load " << bundle.getFullPathName() << ": " << error << "\n";
        return 1;
    }

    juce::PluginDescription description;
    velloran::host::describePlugin (bundle, description, error);
    std::cout << velloran::host::describeIdentity (*plugin, description) << "\n";

    const auto midiPath = option ("--midi", {});

    if (midiPath.isEmpty())
        return 0;

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    velloran::host::LoadedMidi input;

    if (! velloran::host::readMidiFile (cwd.getChildFile (midiPath), sampleRate, option ("--bpm", "120").getDoubleValue(),
                                        input, error))
    {
        std::cerr << error << "\n";
        return 1;
    }

    velloran::host::RenderSettings settings;
    settings.sampleRate = sampleRate;
    settings.blockSize = blockSize;
    settings.bpm = input.bpm;
    settings.transportPlaying = ! args.contains ("--stopped");

    const auto result = velloran::host::renderOffline (*plugin, input.events, settings);

    const auto outMidi = cwd.getChildFile (option ("--out-midi", "walked.mid"));
    const auto outWav = cwd.getChildFile (option ("--out-wav", "walked.wav"));

    if (! velloran::host::writeMidiFile (outMidi, result.midi, sampleRate, input.bpm)
        || ! velloran::host::writeWavFile (outWav, result.audio, sampleRate))
    {
        std::cerr << "cannot write the results\n";
        return 1;
    }

    float peak = 0.0f;
    for (int channel = 0; channel < result.audio.getNumChannels(); ++channel)
        peak = juce::jmax (peak, result.audio.getMagnitude (channel, 0, result.audio.getNumSamples()));

    std::cout << "played " << input.events.getNumEvents() << " events at " << input.bpm << " bpm, "
              << sampleRate << " Hz, blocks of " << blockSize << "\n"
              << "walked MIDI: " << outMidi.getFullPathName() << " (" << result.midi.getNumEvents() << " events)\n"
              << "audio:       " << outWav.getFullPathName() << " (peak " << peak << ")\n";
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    const int result = run (args);
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
