#pragma once

#include "layout/ElementProperties.h"

#include <juce_core/juce_core.h>

// Reading the entries of "figma-elements.json". Keys the design tool always writes are
// fetched without a presence test (absent reads as 0, "" or false); the optional ones
// only change a property when the entry has them.
namespace velloran
{
/** A JSON number as an int member: truncated toward zero, limited to the int range. */
int truncatedInt (const juce::var& value);

/** Fills `properties` from one element entry (everything but its picture and children).
    "text" is read after "visuals" and wins for every style key it has. Does nothing when
    `entry` is not an object. */
void readElementProperties (const juce::var& entry, ElementProperties& properties);

/** The fill, outline, corner, gradient and text-style keys of a "visuals" object. */
void readVisuals (const juce::var& visuals, ElementProperties& properties);

/** The height an element needs so that its text box holds one line of its font: box y +
    max(box height, ⌈font size⌉) + ⌈font size × 0.2⌉; 0 when it has no text or no box. */
int heightNeededForText (const ElementProperties& properties);
} // namespace velloran
