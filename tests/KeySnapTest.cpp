/*
 * Table-driven checks of the key-snapping functions. Each case pairs a set of enabled pitch
 * classes and an input note with the expected result, and a mismatch is reported under the case's
 * name. snapToNearestKey and snapToKeyClass share one table; stepByKeys and keyDistance have their
 * own. The cases pin down ties, notes outside 0…127 and empty key sets.
 */
#include "processor/KeySnap.h"

#include <gtest/gtest.h>

using namespace velloran;

namespace
{
KeySet keysOf (std::initializer_list<int> pitchClasses)
{
    // Starts with every pitch class off and enables only the listed ones, so keysOf({}) has none
    // enabled.
    KeySet keys {};
    for (int pc : pitchClasses)
        keys[(size_t) pc] = true;
    return keys;
}

const KeySet cMajor = keysOf ({ 0, 2, 4, 5, 7, 9, 11 });
const KeySet onlyC = keysOf ({ 0 });
const KeySet none = keysOf ({});

struct SnapCase
{
    const char* name;
    KeySet keys;
    // nearest is the expected snapToNearestKey result and keyClass the expected snapToKeyClass
    // result for the same input.
    int note, nearest, keyClass;
};
} // namespace

TEST (KeySnap, SnapsToTheNearestEnabledKey)
{
    const SnapCase cases[] {
        { "enabled note stays", cMajor, 64, 64, 64 },
        { "C sharp goes up to D (upward wins ties)", cMajor, 61, 62, 62 },
        { "F sharp goes up to G", cMajor, 66, 67, 67 },
        { "127 with only C: nearest clamps, class runs past the MIDI range", onlyC, 127, 120, 132 },
        { "a G below 0: nearest clamps to 0, class finds the C above", onlyC, -5, 0, 0 },
        { "an A below 0: the C above is nearer", onlyC, -3, 0, 0 },
        { "nothing enabled keeps the (clamped) note", none, 140, 127, 140 },
        { "nothing enabled, negative", none, -3, 0, -3 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (snapToNearestKey (c.keys, c.note), c.nearest) << c.name;
        EXPECT_EQ (snapToKeyClass (c.keys, c.note), c.keyClass) << c.name;
    }
}

TEST (KeySnap, StepsCountOnlyEnabledKeys)
{
    struct Case { const char* name; KeySet keys; int from, steps, expected; };
    const Case cases[] {
        { "zero steps stay even off-key", cMajor, 61, 0, 61 },
        { "two up from E lands on G", cMajor, 64, 2, 67 },
        { "one down from G skips F sharp", cMajor, 67, -1, 65 },
        { "an octave of C major is seven keys", cMajor, 60, 7, 72 },
        { "only C: one step is an octave", onlyC, 60, 1, 72 },
        { "stops once it leaves -24 … 151", onlyC, 132, 2, 152 },
        { "nothing enabled runs off the top", none, 64, 3, 152 },
        { "nothing enabled runs off the bottom", none, 64, -1, -25 },
    };

    // The expected values show a walk that halts at the first note outside −24…151. With only C,
    // going from 132 reaches 144 and then stops at 152, not 156. With no keys, 3 up gives 152 and
    // 1 down gives −25.
    for (const auto& c : cases)
        EXPECT_EQ (stepByKeys (c.keys, c.from, c.steps), c.expected) << c.name;
}

TEST (KeySnap, KeyDistanceIsSignedAndAtLeastOne)
{
    struct Case { const char* name; KeySet keys; int anchor, played, expected; };
    const Case cases[] {
        { "same note", cMajor, 64, 64, 0 },
        { "E to G passes F", cMajor, 64, 67, 2 },
        { "E down to D", cMajor, 64, 62, -1 },
        { "E to F sharp (off) still one", cMajor, 64, 66, 1 },
        { "neighbour on a disabled key counts one", onlyC, 60, 61, 1 },
        { "downward without enabled keys is minus one", none, 60, 55, -1 },
    };

    // Distinct notes are at least one step apart even with no enabled key between them, and the
    // sign follows direction: 60 down to 55 with none enabled is −1.
    for (const auto& c : cases)
        EXPECT_EQ (keyDistance (c.keys, c.anchor, c.played), c.expected) << c.name;
}
