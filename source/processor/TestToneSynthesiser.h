#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace velloran
{
/** The framework's synthesiser with a voice-stealing choice that never allocates.
    JUCE 7's own version frees and regrows its list of candidate voices on every steal,
    which is a heap allocation on the audio thread whenever more than sixteen test-tone
    notes overlap. The choice is the same: the oldest voice playing the new pitch, then
    the oldest released voice, then the oldest voice without a key down, then the oldest
    one; the lowest and highest notes still held are protected while others are left. */
class TestToneSynthesiser final : public juce::Synthesiser
{
public:
    static constexpr int maximumVoices = 16;

    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay,
                                              int midiChannel, int midiNoteNumber) const override;

    /** A new rate for every voice. The framework's own ends every voice, while the MIDI
        notes they follow go on sounding at the output: the notes whose keys are down start
        again at the new rate, so the tone never falls silent under a held note. */
    void setCurrentPlaybackSampleRate (double newRate) override;

private:
    mutable std::array<juce::SynthesiserVoice*, maximumVoices> candidates {};
};
} // namespace velloran
