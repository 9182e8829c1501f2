#pragma once

#include "layout/LayerImageCache.h"
#include "layout/ResourceCache.h"
#include "layout/ShadowMasks.h"

#include <functional>
#include <map>
#include <tuple>

/** The embedded fonts and artwork once decoded, the drop-shadow masks made from them and
    the elements' drawn layers, shared by every window of every instance in the process.
    Each processor and each renderer holds it through `juce::SharedResourcePointer`, so a
    window opened again (or in a second instance) finds everything ready, and the memory
    goes back once the last instance is gone while the host keeps the plug-in loaded.
    Creating it decodes nothing; using it is for the message thread only. */
class SharedArtwork
{
public:
    SharedArtwork();

    /** The decoded files compiled into the plug-in. */
    ResourceCache resources;

    /** The elements' drawn layers at the sizes windows last showed them, so that a window
        opened again copies them instead of drawing every element anew. */
    LayerImageCache layers { maximumLayerBytes };

    /** A picture the window makes in code rather than reads from a file (the test tone's
        glow), made by `make` the first time `name` is asked for. The picture is never to
        be drawn into once made; callers share it. */
    juce::Image madeOnce (const juce::String& name, const std::function<juce::Image()>& make);

    /** velloran::makeDropShadowMask, remembered by the content's pixels and the shadow's
        settings: every window draws the same artwork at the same layout size. The masks
        are never written to once made; callers share them. */
    velloran::DropShadowMask dropShadowMask (const juce::Image& content, int radius, int spread, juce::Point<int> offset);

    /** The layers of one window take 1.6 MB at 800 × 414 and 3.5 MB at its largest,
        1200 × 621: enough for the largest and another size a window was opened or resized
        to, with a few elements in other states. Resizing through many sizes only pushes
        the oldest out. */
    static constexpr size_t maximumLayerBytes = 8 * 1024 * 1024;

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
    std::map<juce::String, juce::Image> madePictures;

    JUCE_DECLARE_NON_COPYABLE (SharedArtwork)
};
