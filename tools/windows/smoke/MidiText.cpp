/*
 * Helpers for the smoke checks: `at` stamps a message with a sample position, and `describe` turns
 * a sequence into text such as on64@10 so a check can compare it as a plain string.
 */
#include "MidiText.h"

namespace velloran::smoke
{
juce::MidiMessage at (juce::MidiMessage message, int sample)
{
    message.setTimeStamp (sample);
    return message;
}

juce::String describe (const juce::MidiMessageSequence& sequence, bool notesOnly)
{
    juce::StringArray items;

    for (const auto* event : sequence)
    {
        const auto& m = event->message;
        juce::String text;

        if (m.isNoteOn())
            text = "on" + juce::String (m.getNoteNumber());
        else if (m.isNoteOff())
            text = "off" + juce::String (m.getNoteNumber());
        else if (notesOnly)
            continue;
        else if (m.isController())
            text = "cc" + juce::String (m.getControllerNumber()) + "=" + juce::String (m.getControllerValue());
        else
            text = m.getDescription();

        // Casting the timestamp to an integer prints whole sample positions, so a stamp of 188.0
        // shows as @188.
        items.add (text + "@" + juce::String ((juce::int64) m.getTimeStamp()));
    }

    return items.joinIntoString (" ");
}
} // namespace velloran::smoke
