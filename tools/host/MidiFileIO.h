#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace velloran::host
{
/** The channel events of a Standard MIDI File merged into one sequence with timestamps in
    samples, and the file's first tempo (or `fallbackBpm` when it has none). */
struct LoadedMidi
{
    juce::MidiMessageSequence events;
    double bpm = 120.0;
};

bool readMidiFile (const juce::File& file, double sampleRate, double fallbackBpm, LoadedMidi& result, juce::String& error);

/** Writes a sequence with timestamps in samples as a type-1 file at 960 ticks per quarter. */
bool writeMidiFile (const juce::File& file, const juce::MidiMessageSequence& samples, double sampleRate, double bpm);

/** Writes a 24-bit stereo WAV. */
bool writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);
} // namespace velloran::host
