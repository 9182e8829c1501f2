#pragma once

#include <array>
#include <cstddef>

// The enabled-key arithmetic of the walk: pure functions of the twelve pitch-class flags,
// so they can be checked without a processor.
namespace velloran
{
/** The twelve enabled pitch classes, index 0 = C … 11 = B. */
using KeySet = std::array<bool, 12>;

/** Pitch class 0 … 11 of a note, also for notes below 0. */
constexpr int pitchClassOf (int note) noexcept { return ((note % 12) + 12) % 12; }

inline bool isEnabledKey (const KeySet& keys, int note) noexcept { return keys[(std::size_t) pitchClassOf (note)]; }

/** Number of enabled pitch classes. */
int countEnabledKeys (const KeySet& keys) noexcept;

/** The enabled note nearest to `note` inside 0 … 127 (upward wins ties); the clamped note
    itself when no key is enabled. */
int snapToNearestKey (const KeySet& keys, int note) noexcept;

/** The enabled note nearest to `note` without clamping (upward wins ties); may lie outside
    0 … 127. Returns `note` when no key is enabled. */
int snapToKeyClass (const KeySet& keys, int note) noexcept;

/** Moves `steps` enabled keys from `position`, one semitone at a time. Stops early once the
    position leaves −24 … 151, so with no key enabled the result is −25 or 152. */
int stepByKeys (const KeySet& keys, int position, int steps) noexcept;

/** Signed number of enabled keys a played note lies from the snapped anchor: the enabled
    notes after `snappedAnchor` up to and including `played`, at least one when they differ. */
int keyDistance (const KeySet& keys, int snappedAnchor, int played) noexcept;
} // namespace velloran
