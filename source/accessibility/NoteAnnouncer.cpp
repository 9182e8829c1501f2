#include "NoteAnnouncer.h"

#include "accessibility/NoteNames.h"

namespace velloran
{
juce::String NoteAnnouncer::describe (const std::vector<int>& played, int sounding)
{
    juce::StringArray playedNames;

    for (const auto note : played)
        playedNames.add (spokenNoteName (note));

    const auto soundingText = sounding >= 0 ? spokenNoteName (sounding) : juce::String();

    if (playedNames.isEmpty())
        return soundingText.isEmpty() ? juce::String() : "Sounding " + soundingText;

    const auto playedText = "Playing " + playedNames.joinIntoString (", ");
    return soundingText.isEmpty() ? playedText : playedText + "; sounding " + soundingText;
}

juce::String NoteAnnouncer::update (const std::vector<int>& played, int sounding, juce::uint32 nowMs)
{
    const auto sentence = describe (played, sounding);

    if (sentence.isEmpty())
    {
        lastAnnounced.clear();   // the same notes played again are news again
        return {};
    }

    if (sentence == lastAnnounced || (announcedBefore && nowMs - lastAnnouncedAt < gapMs))
        return {};

    lastAnnounced = sentence;
    lastAnnouncedAt = nowMs;
    announcedBefore = true;
    return sentence;
}
} // namespace velloran
