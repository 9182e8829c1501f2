#pragma once

#include <juce_graphics/juce_graphics.h>

// The colour and alignment vocabulary of the layout file exported from the design tool.
namespace velloran
{
/** A layout colour string ("#f1ffcc", an eight-digit "#80f1ffcc", "") with an alpha of
    0 … 1 that replaces the alpha byte: ≥ 1 keeps the string's own alpha, ≤ 0 gives none.
    Non-hex characters are skipped and only the last eight digits count; an empty string
    is transparent black. */
juce::Colour parseLayoutColour (const juce::String& text, float alpha);

/** The colour of a drop or inner shadow: the same hex reading, but an empty string is
    opaque black before `alpha` is applied with juce::Colour::withAlpha. */
juce::Colour parseShadowColour (const juce::String& text, float alpha);

/** "CENTER" → centred top, "RIGHT" → top right, anything else → top left. */
juce::Justification alignmentFor (const juce::String& textAlignHorizontal);
} // namespace velloran
