#include "layout/SharedShadowMasks.h"

#include <juce_events/juce_events.h>

#include <map>
#include <string_view>
#include <tuple>

namespace velloran
{
namespace
{
struct MaskKey
{
    std::size_t pixelHash;
    int width, height, radius, spread, offsetX, offsetY;

    auto tied() const { return std::tie (pixelHash, width, height, radius, spread, offsetX, offsetY); }
    bool operator< (const MaskKey& other) const { return tied() < other.tied(); }
};

MaskKey keyOf (const juce::Image& content, int radius, int spread, juce::Point<int> offset)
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
            hash = hash * 1099511628211ull ^ std::hash<std::string_view>() (row);
        }
    }

    return { hash, content.getWidth(), content.getHeight(), radius, spread, offset.x, offset.y };
}

/** The masks made so far. A few dozen elements and frames make up the whole window; the
    limit only matters for callers that keep making new artwork. */
class MaskMemo final : private juce::DeletedAtShutdown
{
public:
    ~MaskMemo() override { clearSingletonInstance(); }

    DropShadowMask get (const juce::Image& content, int radius, int spread, juce::Point<int> offset)
    {
        const auto key = keyOf (content, radius, spread, offset);

        if (const auto found = masks.find (key); found != masks.end())
            return found->second;

        if (masks.size() >= maximumMasks)
            masks.clear();

        auto mask = makeDropShadowMask (content, radius, spread, offset);
        masks.emplace (key, mask);
        return mask;
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (MaskMemo)

private:
    static constexpr size_t maximumMasks = 512;
    std::map<MaskKey, DropShadowMask> masks;
};

JUCE_IMPLEMENT_SINGLETON (MaskMemo)
} // namespace

DropShadowMask sharedDropShadowMask (const juce::Image& content, int radius, int spread, juce::Point<int> offset)
{
    JUCE_ASSERT_MESSAGE_THREAD
    return MaskMemo::getInstance()->get (content, radius, spread, offset);
}
} // namespace velloran
