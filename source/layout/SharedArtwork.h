#pragma once

#include "layout/ResourceCache.h"
#include "layout/ShadowMasks.h"

#include <map>
#include <tuple>

/** The embedded fonts and artwork once decoded, and the drop-shadow masks made from them,
    shared by every window of every instance in the process. Each processor and each
    renderer holds it through `juce::SharedResourcePointer`, so a window opened again (or
    in a second instance) finds everything ready, and the memory goes back once the last
    instance is gone while the host keeps the plug-in loaded. Creating it decodes nothing;
    using it is for the message thread only. */
class SharedArtwork
{
public:
    SharedArtwork();

    /** The decoded files compiled into the plug-in. */
    ResourceCache resources;

    /** velloran::makeDropShadowMask, remembered by the content's pixels and the shadow's
        settings: every window draws the same artwork at the same layout size. The masks
        are never written to once made; callers share them. */
    velloran::DropShadowMask dropShadowMask (const juce::Image& content, int radius, int spread, juce::Point<int> offset);

private:
    struct MaskKey
    {
        std::size_t pixelHash;
        int width, height, radius, spread, offsetX, offsetY;

        auto tied() const { return std::tie (pixelHash, width, height, radius, spread, offsetX, offsetY); }
        bool operator< (const MaskKey& other) const { return tied() < other.tied(); }
    };

    static MaskKey keyOf (const juce::Image& content, int radius, int spread, juce::Point<int> offset);

    // A few dozen elements and frames make up the whole window; the limit only matters
    // for callers that keep making new artwork.
    static constexpr size_t maximumMasks = 512;
    std::map<MaskKey, velloran::DropShadowMask> masks;

    JUCE_DECLARE_NON_COPYABLE (SharedArtwork)
};
