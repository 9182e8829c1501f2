#pragma once

#include "KeySnap.h"

#include <juce_core/juce_core.h>

#include <optional>

// Named scales with a root, as the scale menu offers them: the keys each one enables, which
// one a set of enabled keys is, and how that reads. Pure functions, checked without a window.
namespace velloran
{
/** The scales in the order the menu lists them. */
enum class Scale
{
    major,
    naturalMinor,
    harmonicMinor,
    melodicMinor,
    dorian,
    phrygian,
    lydian,
    mixolydian,
    locrian,
    majorPentatonic,
    minorPentatonic,
    blues,
    wholeTone,
    chromatic
};

constexpr int numScales = 14;

/** A scale on a root pitch class (0 = C … 11 = B). */
struct ScaleChoice
{
    int root = 0;
    Scale scale = Scale::major;

    bool operator== (const ScaleChoice& other) const noexcept { return root == other.root && scale == other.scale; }
    bool operator!= (const ScaleChoice& other) const noexcept { return ! operator== (other); }
};

/** "Major", "Natural minor", … as the menu shows them. */
juce::String scaleName (Scale);

/** "C", "C#", "D", … "B" for pitch classes 0 … 11. */
juce::String rootName (int root);

/** The twelve enabled keys of a scale on its root. */
KeySet keysOf (ScaleChoice);

/** The scale the keys are, if any. Many scales share their keys with others (C major is
    also D Dorian and A natural minor; the whole-tone scale has six roots), so `preferred`,
    the one last chosen, wins while it still matches; otherwise the first match in menu
    order of scales, then of roots. */
std::optional<ScaleChoice> matchingScale (const KeySet&, std::optional<ScaleChoice> preferred = {});

/** What the scale control reads: "D Dorian", or "Custom" for keys that are no scale. */
juce::String scaleLabel (const KeySet&, std::optional<ScaleChoice> preferred = {});
} // namespace velloran
