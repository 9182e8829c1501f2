#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace velloran
{
/** Decides when the notes being played are worth saying out loud. A walk (above all an
    auto walk at 1/32) changes its note far faster than speech can follow, so a new
    sentence is spoken at most once per `minimumGapMs`, and then it says the notes of that
    moment, not a backlog. The same notes are not repeated until silence came between. */
class NoteAnnouncer
{
public:
    static constexpr juce::uint32 defaultGapMs = 1000;

    explicit NoteAnnouncer (juce::uint32 minimumGapMs = defaultGapMs) : gapMs (minimumGapMs) {}

    /** Looks at the notes held at the input and the note sounding now (−1: none) at time
        `nowMs`, and returns the sentence to announce now, or an empty string. */
    juce::String update (const std::vector<int>& played, int sounding, juce::uint32 nowMs);

    /** "Playing C2, E2; sounding D3", "Sounding D3", or empty for silence. */
    static juce::String describe (const std::vector<int>& played, int sounding);

private:
    juce::uint32 gapMs;
    juce::String lastAnnounced;
    juce::uint32 lastAnnouncedAt = 0;
    bool announcedBefore = false;
};
} // namespace velloran
