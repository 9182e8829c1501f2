#include "processor/TestToneSynthesiser.h"

#include "JuceCompat.h"
#include "processor/SineVoice.h"

namespace velloran
{
juce::SynthesiserVoice* TestToneSynthesiser::findVoiceToSteal (juce::SynthesiserSound* soundToPlay,
                                                               int, int midiNoteNumber) const
{
    juce::SynthesiserVoice* low = nullptr;   // lowest sounding note not yet released
    juce::SynthesiserVoice* top = nullptr;   // highest sounding note not yet released
    size_t count = 0;

    for (auto* voice : voices)
    {
        if (count == candidates.size() || ! voice->canPlaySound (soundToPlay))
            continue;

        // Kept in start order, oldest first (insertion into a short sorted list).
        size_t position = count++;

        for (; position > 0 && voice->wasStartedBefore (*candidates[position - 1]); --position)
            candidates[position] = candidates[position - 1];

        candidates[position] = voice;

        if (! voice->isPlayingButReleased())
        {
            const int note = voice->getCurrentlyPlayingNote();

            if (low == nullptr || note < low->getCurrentlyPlayingNote())
                low = voice;

            if (top == nullptr || note > top->getCurrentlyPlayingNote())
                top = voice;
        }
    }

    // With a single held note, only the lowest is protected.
    if (top == low)
        top = nullptr;

    const auto oldestWhere = [&] (auto&& accepts) -> juce::SynthesiserVoice* {
        for (size_t i = 0; i < count; ++i)
            if (accepts (candidates[i]))
                return candidates[i];

        return nullptr;
    };

    const auto unprotected = [&] (const juce::SynthesiserVoice* v) { return v != low && v != top; };

    if (auto* v = oldestWhere ([&] (auto* c) { return c->getCurrentlyPlayingNote() == midiNoteNumber; }))
        return v;

    if (auto* v = oldestWhere ([&] (auto* c) { return unprotected (c) && c->isPlayingButReleased(); }))
        return v;

    if (auto* v = oldestWhere ([&] (auto* c) { return unprotected (c) && ! c->isKeyDown(); }))
        return v;

    if (auto* v = oldestWhere (unprotected))
        return v;

    // Only the protected notes are left: the top one goes first.
    return top != nullptr ? top : low;
}

void TestToneSynthesiser::setCurrentPlaybackSampleRate (double newRate)
{
    if (compat::exactlyEqual (newRate, getSampleRate()))
        return;

    struct HeldNote
    {
        int channel = 1, note = 0;
        float velocity = 0.0f;
    };

    std::array<HeldNote, maximumVoices> held {};
    size_t count = 0;

    for (auto* voice : voices)
    {
        const int note = voice->getCurrentlyPlayingNote();

        if (note < 0 || ! voice->isKeyDown() || count == held.size())
            continue;

        int channel = 1;
        while (channel < 16 && ! voice->isPlayingChannel (channel))
            ++channel;

        const auto* sine = dynamic_cast<const SineVoice*> (voice);
        held[count++] = { channel, note, sine != nullptr ? sine->getVelocity() : 0.5f };
    }

    juce::Synthesiser::setCurrentPlaybackSampleRate (newRate);

    for (size_t i = 0; i < count; ++i)
        noteOn (held[i].channel, held[i].note, held[i].velocity);
}
} // namespace velloran
