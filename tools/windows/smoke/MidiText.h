#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace velloran::smoke
{
/** A message stamped with a sample position. */
juce::MidiMessage at (juce::MidiMessage message, int sample);

/** "on64@10 off64@188 cc123=0@0 ...": a sequence as comparable text (note-ons and
    note-offs only when `notesOnly`), so a failing check prints what the plug-in sent. */
juce::String describe (const juce::MidiMessageSequence& sequence, bool notesOnly = false);
} // namespace velloran::smoke
