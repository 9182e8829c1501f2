#include "layout/PixelGrid.h"

#include <cmath>
#include <optional>

namespace velloran
{
namespace
{
/** The component's coordinates in its top-level component's, through every parent's
    position and transform, as the framework paints them. */
juce::AffineTransform toTopLevel (const juce::Component& component)
{
    juce::AffineTransform transform;

    for (auto* c = &component; c->getParentComponent() != nullptr; c = c->getParentComponent())
        transform = transform.followedBy (juce::AffineTransform::translation (c->getPosition().toFloat()).followedBy (c->getTransform()));

    return transform;
}

float overallScaleOf (const juce::AffineTransform& transform)
{
    return std::sqrt (std::abs (transform.getDeterminant()));
}

/** What the window's peer adds when it paints the top-level component: that component's
    own transform, the stretch that makes its rounded size fill the peer's (scaling across
    and down by slightly different amounts) and the platform's scale. Null without a peer. */
std::optional<juce::AffineTransform> windowToDevice (const juce::Component& topLevel)
{
    auto* peer = topLevel.getPeer();

    if (peer == nullptr || &peer->getComponent() != &topLevel)
        return std::nullopt;

    auto transform = topLevel.getTransform();
    const auto peerBounds = peer->getBounds();
    auto componentBounds = topLevel.getLocalBounds();

    if (topLevel.isTransformed())
        componentBounds = componentBounds.transformedBy (topLevel.getTransform());

    if (peerBounds.getWidth() != componentBounds.getWidth() || peerBounds.getHeight() != componentBounds.getHeight())
        transform = transform.scaled ((float) peerBounds.getWidth() / (float) componentBounds.getWidth(),
                                      (float) peerBounds.getHeight() / (float) componentBounds.getHeight());

    return transform.scaled ((float) peer->getPlatformScaleFactor());
}

DeviceMapping mappingFrom (const juce::AffineTransform& device)
{
    const juce::Point<float> origin { device.getTranslationX(), device.getTranslationY() };
    const juce::Point<float> whole { std::floor (origin.x), std::floor (origin.y) };
    return { { device.mat00, device.mat11 }, origin - whole, whole.toInt() };
}

/** `pixels` (counted from `origin`, a whole device pixel), grown by one at the start where
    needed so that it starts on an even device pixel. The framework rounds a glyph's
    vertical position to the nearest pixel with ties going to the even one, so a text at an
    exact half pixel lands on a different pixel in an image an odd number of pixels away
    from the device; an even distance keeps every tie going the same way. */
juce::Rectangle<int> startOnEvenPixels (juce::Point<int> origin, juce::Rectangle<int> pixels)
{
    if (((origin.x + pixels.getX()) & 1) != 0)
        pixels.setLeft (pixels.getX() - 1);

    if (((origin.y + pixels.getY()) & 1) != 0)
        pixels.setTop (pixels.getY() - 1);

    return pixels;
}
/** The image pixels (from `placement.pixels`' corner) that an area of the component
    (component coordinates) touches, with a pixel to spare on each side. */
juce::Rectangle<int> imagePixelsCovering (const PixelGridPlacement& placement, juce::Rectangle<int> area)
{
    // A pixel more on each side: the float arithmetic may round an edge either way.
    const auto toPixel = [] (float coordinate, float scale, float offset, int start) {
        return coordinate * scale + offset - (float) start;
    };
    const auto left = (int) std::floor (toPixel ((float) area.getX(), placement.scale.x, placement.offset.x, placement.pixels.getX())) - 1;
    const auto top = (int) std::floor (toPixel ((float) area.getY(), placement.scale.y, placement.offset.y, placement.pixels.getY())) - 1;
    const auto right = (int) std::ceil (toPixel ((float) area.getRight(), placement.scale.x, placement.offset.x, placement.pixels.getX())) + 1;
    const auto bottom = (int) std::ceil (toPixel ((float) area.getBottom(), placement.scale.y, placement.offset.y, placement.pixels.getY())) + 1;
    return juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom);
}

} // namespace

DeviceMapping deviceMappingOf (const juce::Component& component, float contextScale)
{
    const auto chain = toTopLevel (component);

    if (const auto window = windowToDevice (*component.getTopLevelComponent()))
    {
        const auto device = chain.followedBy (*window);

        // Painting through the window's own context: its scale agrees with the mapping's.
        if (std::abs (overallScaleOf (device) - contextScale) <= 1.0e-5f * contextScale)
            return mappingFrom (device);
    }

    const auto hierarchyScale = overallScaleOf (chain);
    const auto windowScale = hierarchyScale > 0.0f ? contextScale / hierarchyScale : 1.0f;
    return mappingFrom (chain.scaled (windowScale));
}

PixelGridPlacement placeOnPixelGrid (const DeviceMapping& mapping, juce::Rectangle<int> area)
{
    PixelGridPlacement placement;
    placement.scale = mapping.scale;
    placement.offset = mapping.phase;
    const auto covered = area.toFloat().transformedBy (juce::AffineTransform::scale (mapping.scale.x, mapping.scale.y)) + mapping.phase;
    placement.pixels = startOnEvenPixels (mapping.whole, covered.getSmallestIntegerContainer());
    return placement;
}

PixelGridPlacement placeOnPixelGrid (const juce::Component& component, juce::Graphics& g, juce::Rectangle<int> area)
{
    return placeOnPixelGrid (deviceMappingOf (component, g.getInternalContext().getPhysicalPixelScaleFactor()), area);
}

juce::Image renderOnPixelGrid (const PixelGridPlacement& placement, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image;
    renderOnPixelGrid (image, placement, paint);
    return image;
}

void renderOnPixelGrid (juce::Image& image, const PixelGridPlacement& placement, const std::function<void (juce::Graphics&)>& paint)
{
    if (placement.pixels.isEmpty())
    {
        image = {};
        return;
    }

    if (image.isValid() && image.getBounds() == placement.pixels.withZeroOrigin())
        image.clear (image.getBounds());
    else
        image = juce::Image (juce::Image::ARGB, placement.pixels.getWidth(), placement.pixels.getHeight(), true);

    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (placement.scale.x, placement.scale.y)
                        .translated (placement.offset - placement.pixels.getPosition().toFloat()));
    paint (g);
}

void drawFromPixelGrid (juce::Graphics& g, const juce::Image& image, const PixelGridPlacement& placement)
{
    // Image pixel (0, 0) goes to the pixel holding the component's origin, moved by the
    // image's own start: with the scales undone exactly, the framework sees a plain
    // translation and copies the pixels. The low resampling quality makes it round a
    // translation that float arithmetic left a hair away from a whole pixel.
    //
    // Only the image's pixels under the clip are handed over: the renderer's cost of a copy
    // grows with the rows of the image it is given, however small the area repainted.
    const auto visible = image.getBounds().getIntersection (imagePixelsCovering (placement, g.getClipBounds()));

    if (visible.isEmpty())
        return;

    const auto part = visible == image.getBounds() ? image : image.getClippedImage (visible);

    juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (part, juce::AffineTransform::translation ((placement.pixels.getPosition() + visible.getPosition()).toFloat()
                                                                      - placement.offset)
                                      .scaled (1.0f / placement.scale.x, 1.0f / placement.scale.y));
}
} // namespace velloran
