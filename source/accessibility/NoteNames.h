#pragma once

#include <juce_core/juce_core.h>

namespace velloran
{
/** A pitch class as a screen reader should say it: "C", "C sharp" … "B". A written "#"
    is read out as "number", so sharps are spelled out. */
inline juce::String spokenPitchClass (int pitchClass)
{
    static const char* const names[] { "C", "C sharp", "D", "D sharp", "E", "F",
                                        "F sharp", "G", "G sharp", "A", "A sharp", "B" };
    return names[((pitchClass % 12) + 12) % 12];
}

/** A note as the keyboard labels it, octave 0 starting at note 24: 48 reads "C2", 61
    reads "C sharp 3" (a space before the octave keeps the number apart from "sharp"). */
inline juce::String spokenNoteName (int note)
{
    const auto pitchClass = spokenPitchClass (note);
    const auto octave = juce::String (note / 12 - 2);
    return pitchClass.length() > 1 ? pitchClass + " " + octave : pitchClass + octave;
}
} // namespace velloran
