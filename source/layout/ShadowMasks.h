#pragma once

#include <juce_graphics/juce_graphics.h>

// The element shadows of the design tool, computed in software from an element's own
// pixels: the drop shadow as an alpha mask around the shape, the inner shadow as a
// coloured image inside it.
namespace velloran
{
/** Margin a drop-shadow mask needs on every side: the spread, the blur's reach ⌈3σ⌉
    with σ = radius / 2, and two pixels more. */
int dropShadowPad (int radius, int spread);

struct DropShadowMask
{
    juce::Image mask;   // single channel, (W + 2 pad) × (H + 2 pad); invalid: no shadow
    int pad = 0;        // the content's pixel (0, 0) lies at (pad, pad) in the mask
};

/** The drop shadow of `content` (ARGB, W × H): every pixel with alpha above 1 counts as
    solid; the silhouette grows by `spread` (circular), is blurred with a Gaussian of
    σ = radius / 2 (edges clamped) and is cut away wherever the shape itself will cover
    it once drawn at `offset`. */
DropShadowMask makeDropShadowMask (const juce::Image& content, int radius, int spread, juce::Point<int> offset);

/** A single-channel mask as an ARGB image of `colour`, its alpha scaled by the mask. */
juce::Image colouredMask (const juce::Image& mask, juce::Colour colour);

/** The inner shadow of `content`: `colour`, with the alpha of a box-blurred inverted
    silhouette sampled at `offset`, limited to the shape's own alpha. W × H ARGB. */
juce::Image makeInnerShadowImage (const juce::Image& content, juce::Colour colour, int blur, juce::Point<int> offset);
} // namespace velloran
