#include "Scales.h"

#include <array>
#include <initializer_list>

namespace velloran
{
namespace
{
struct ScaleDefinition
{
    const char* name;
    std::initializer_list<int> steps;   // semitones above the root
};

// In the order of the Scale enumeration.
const std::array<ScaleDefinition, numScales> definitions { {
    { "Major", { 0, 2, 4, 5, 7, 9, 11 } },
    { "Natural minor", { 0, 2, 3, 5, 7, 8, 10 } },
    { "Harmonic minor", { 0, 2, 3, 5, 7, 8, 11 } },
    { "Melodic minor", { 0, 2, 3, 5, 7, 9, 11 } },
    { "Dorian", { 0, 2, 3, 5, 7, 9, 10 } },
    { "Phrygian", { 0, 1, 3, 5, 7, 8, 10 } },
    { "Lydian", { 0, 2, 4, 6, 7, 9, 11 } },
    { "Mixolydian", { 0, 2, 4, 5, 7, 9, 10 } },
    { "Locrian", { 0, 1, 3, 5, 6, 8, 10 } },
    { "Major pentatonic", { 0, 2, 4, 7, 9 } },
    { "Minor pentatonic", { 0, 3, 5, 7, 10 } },
    { "Blues", { 0, 3, 5, 6, 7, 10 } },
    { "Whole tone", { 0, 2, 4, 6, 8, 10 } },
    { "Chromatic", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
} };

const ScaleDefinition& definitionOf (Scale scale)
{
    return definitions[(size_t) juce::jlimit (0, numScales - 1, (int) scale)];
}
} // namespace

juce::String scaleName (Scale scale)
{
    return definitionOf (scale).name;
}

juce::String rootName (int root)
{
    static const char* const names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return names[pitchClassOf (root)];
}

KeySet keysOf (ScaleChoice choice)
{
    KeySet keys {};

    for (const int step : definitionOf (choice.scale).steps)
        keys[(size_t) pitchClassOf (choice.root + step)] = true;

    return keys;
}

std::optional<ScaleChoice> matchingScale (const KeySet& keys, std::optional<ScaleChoice> preferred)
{
    if (preferred.has_value() && keysOf (*preferred) == keys)
        return preferred;

    for (int scale = 0; scale < numScales; ++scale)
        for (int root = 0; root < 12; ++root)
            if (const ScaleChoice choice { root, (Scale) scale }; keysOf (choice) == keys)
                return choice;

    return std::nullopt;
}

juce::String scaleLabel (const KeySet& keys, std::optional<ScaleChoice> preferred)
{
    if (const auto match = matchingScale (keys, preferred))
        return rootName (match->root) + " " + scaleName (match->scale);

    return "Custom";
}
} // namespace velloran
