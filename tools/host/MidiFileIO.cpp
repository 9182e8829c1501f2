#include "MidiFileIO.h"

#include "JuceCompat.h"

namespace velloran::host
{
bool readMidiFile (const juce::File& file, double sampleRate, double fallbackBpm, LoadedMidi& result, juce::String& error)
{
    juce::FileInputStream stream (file);
    juce::MidiFile midiFile;

    if (! stream.openedOk() || ! midiFile.readFrom (stream))
    {
        error = "cannot read MIDI file " + file.getFullPathName();
        return false;
    }

    juce::MidiMessageSequence tempos;
    midiFile.findAllTempoEvents (tempos);
    result.bpm = fallbackBpm;

    if (tempos.getNumEvents() > 0)
        result.bpm = 60.0 / tempos.getEventPointer (0)->message.getTempoSecondsPerQuarterNote();

    midiFile.convertTimestampTicksToSeconds();
    result.events.clear();

    for (int track = 0; track < midiFile.getNumTracks(); ++track)
    {
        for (const auto* event : *midiFile.getTrack (track))
        {
            if (event->message.isMetaEvent() || event->message.isSysEx())
                continue;

            auto message = event->message;
            message.setTimeStamp (std::round (message.getTimeStamp() * sampleRate));
            result.events.addEvent (message);
        }
    }

    result.events.sort();
    result.events.updateMatchedPairs();
    return true;
}

bool writeMidiFile (const juce::File& file, const juce::MidiMessageSequence& samples, double sampleRate, double bpm)
{
    constexpr int ticksPerQuarter = 960;
    juce::MidiMessageSequence track;

    auto tempo = juce::MidiMessage::tempoMetaEvent (juce::roundToInt (60.0e6 / bpm));
    tempo.setTimeStamp (0.0);
    track.addEvent (tempo);

    for (const auto* event : samples)
    {
        auto message = event->message;
        message.setTimeStamp (std::round (message.getTimeStamp() / sampleRate * bpm / 60.0 * ticksPerQuarter));
        track.addEvent (message);
    }

    track.updateMatchedPairs();
    track.addEvent (juce::MidiMessage::endOfTrack(), track.getEndTime());

    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote (ticksPerQuarter);
    midiFile.addTrack (track);

    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && midiFile.writeTo (stream, 1);
}

bool writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    file.deleteFile();
    auto fileStream = std::make_unique<juce::FileOutputStream> (file);

    if (! fileStream->openedOk())
        return false;

    std::unique_ptr<juce::OutputStream> stream (std::move (fileStream));
    juce::WavAudioFormat wav;
    const auto writer = velloran::compat::createWriterFor (wav, stream, sampleRate, audio.getNumChannels(), 24);

    if (writer == nullptr)
        return false;

    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
} // namespace velloran::host
