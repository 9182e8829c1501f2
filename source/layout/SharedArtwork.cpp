/*
 * Keeps pictures made once by name and drop-shadow masks keyed by the content's pixel hash, size
 * and shadow settings. A lookup that misses builds the entry and stores it, and both return the
 * stored image, whose pixels callers then share.
 */
#include "layout/SharedArtwork.h"

#include <string_view>

SharedArtwork::SharedArtwork()
    : resources (velloran::findEmbeddedResource)
{
}

// An invalid image returned by make is stored as well, so make runs at most once per name.
juce::Image SharedArtwork::madeOnce (const juce::String& name, const std::function<juce::Image()>& make)
{
    if (const auto found = madePictures.find (name); found != madePictures.end())
        return found->second;

    return madePictures[name] = make();
}

SharedArtwork::MaskKey SharedArtwork::keyOf (const juce::Image& content, int radius, int spread, juce::Point<int> offset)
{
    std::size_t hash = 0;

    if (content.isValid())
    {
        const juce::Image::BitmapData pixels (content, juce::Image::BitmapData::readOnly);

        // Row by row, so that padding at the end of a line never counts.
        for (int y = 0; y < pixels.height; ++y)
        {
            const std::string_view row (reinterpret_cast<const char*> (pixels.getLinePointer (y)),
                                        (size_t) (pixels.width * pixels.pixelStride));
            // Each step multiplies the running hash before mixing in the next row, so the same
            // rows in another order give a different hash.
            hash = hash * 1099511628211ull ^ std::hash<std::string_view>() (row);
        }
    }

    // An invalid image hashes to 0.
    return { hash, content.getWidth(), content.getHeight(), radius, spread, offset.x, offset.y };
}

velloran::DropShadowMask SharedArtwork::dropShadowMask (const juce::Image& content, int radius, int spread, juce::Point<int> offset)
{
    const auto key = keyOf (content, radius, spread, offset);

    if (const auto found = masks.find (key); found != masks.end())
        return found->second;

    // Everything is dropped at once, so the map never holds more than maximumMasks entries.
    if (masks.size() >= maximumMasks)
        masks.clear();

    auto mask = velloran::makeDropShadowMask (content, radius, spread, offset);
    // An empty result, such as for oversized content, is remembered too, so the same request is
    // not attempted again.
    masks.emplace (key, mask);
    return mask;
}
