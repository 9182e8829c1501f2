#include "layout/RasterFilmstrip.h"

namespace velloran
{
juce::Array<juce::Image> splitRasterFilmstrip (const juce::Image& strip, int numFrames, bool isHorizontal)
{
    juce::Array<juce::Image> frames;

    if (! strip.isValid() || numFrames < 1)
        return frames;

    const auto frameWidth = isHorizontal ? strip.getWidth() / numFrames : strip.getWidth();
    const auto frameHeight = isHorizontal ? strip.getHeight() : strip.getHeight() / numFrames;

    // Frames of zero pixels would draw nothing, and a huge frame count would only allocate
    // that many empty images.
    if (frameWidth < 1 || frameHeight < 1)
        return frames;

    frames.ensureStorageAllocated (numFrames);

    for (int j = 0; j < numFrames; ++j)
    {
        const auto area = isHorizontal ? juce::Rectangle<int> (j * frameWidth, 0, frameWidth, frameHeight)
                                       : juce::Rectangle<int> (0, j * frameHeight, frameWidth, frameHeight);
        frames.add (strip.getClippedImage (area));
    }

    return frames;
}
} // namespace velloran
