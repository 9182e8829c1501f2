#include "layout/ShadowMasks.h"

#include "JuceCompat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velloran
{
namespace
{
    // Shadows of absurd layout values are skipped instead of allocating gigabytes.
    constexpr juce::int64 largestShadowSide = 16384;

    /** A single-channel plane kept in a plain vector while it is worked on. */
    struct Plane
    {
        int width = 0, height = 0;
        std::vector<juce::uint8> values;

        Plane (int w, int h, juce::uint8 fill) : width (w), height (h), values ((size_t) w * (size_t) h, fill) {}

        juce::uint8& at (int x, int y) { return values[(size_t) y * (size_t) width + (size_t) x]; }
        bool contains (int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    };

    Plane alphaOf (const juce::Image& content)
    {
        const auto alpha = content.convertedToFormat (juce::Image::SingleChannel);
        const juce::Image::BitmapData pixels (alpha, juce::Image::BitmapData::readOnly);
        Plane plane (pixels.width, pixels.height, 0);

        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                plane.at (x, y) = *pixels.getPixelPointer (x, y);

        return plane;
    }

    juce::Image toImage (const Plane& plane)
    {
        juce::Image image (juce::Image::SingleChannel, plane.width, plane.height, false);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < plane.height; ++y)
            for (int x = 0; x < plane.width; ++x)
                *pixels.getPixelPointer (x, y) = plane.values[(size_t) y * (size_t) plane.width + (size_t) x];

        return image;
    }

    /** Each pixel takes the largest value within a disc of `spread` pixels. */
    Plane dilated (Plane& source, int spread)
    {
        Plane result (source.width, source.height, 0);

        for (int y = 0; y < source.height; ++y)
        {
            for (int x = 0; x < source.width; ++x)
            {
                juce::uint8 largest = 0;

                for (int dy = -spread; dy <= spread && largest < 255; ++dy)
                    for (int dx = -spread; dx <= spread && largest < 255; ++dx)
                        if (dx * dx + dy * dy <= spread * spread && source.contains (x + dx, y + dy))
                            largest = juce::jmax (largest, source.at (x + dx, y + dy));

                result.at (x, y) = largest;
            }
        }

        return result;
    }

    /** Separable Gaussian, weights exp(−d² / (r σ)) for d = −reach … reach, normalised;
        rows into a temporary plane, then columns back. Samples beyond the edge repeat the
        edge pixel. Each pixel's sum runs over d in increasing order, whole lines at a time
        so the compiler can vectorise it. A shape's silhouette repeats the same line many
        times (a panel is the same row from below its top corners to above its bottom ones),
        so a line whose inputs are those of the line before it is copied instead of summed
        again, and lines whose inputs are all zero stay zero: the same pixels, for a third
        of the work on the window's panels. */
    void gaussianBlur (Plane& plane, int radius, float sigma, int reach)
    {
        std::vector<float> weights;
        float total = 0.0f;

        for (int d = -reach; d <= reach; ++d)
        {
            weights.push_back (std::exp (-(float) (d * d) / ((float) radius * sigma)));
            total += weights.back();
        }

        for (auto& weight : weights)
            weight /= total;

        const auto toByte = [] (float value) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (value)); };
        const auto width = (size_t) plane.width;
        const auto height = plane.height;
        const auto taps = weights.size();
        std::vector<float> sums (width);

        // Rows: each row padded with copies of its edge pixels, then summed tap by tap.
        Plane rows (plane.width, height, 0);
        std::vector<float> padded (width + 2 * (size_t) reach);
        std::vector<bool> rowHasInk ((size_t) height, false);

        for (int y = 0; y < height; ++y)
        {
            const auto* source = &plane.at (0, y);
            auto* target = &rows.at (0, y);

            if (y > 0 && std::equal (source, source + width, &plane.at (0, y - 1)))
            {
                std::copy (&rows.at (0, y - 1), &rows.at (0, y - 1) + width, target);
                rowHasInk[(size_t) y] = rowHasInk[(size_t) y - 1];
                continue;
            }

            bool ink = false;

            for (size_t x = 0; x < width; ++x)
                ink = ink || source[x] != 0;

            if (! ink)
                continue;

            rowHasInk[(size_t) y] = true;

            for (size_t i = 0; i < padded.size(); ++i)
                padded[i] = (float) source[(size_t) juce::jlimit (0, plane.width - 1, (int) i - reach)];

            std::fill (sums.begin(), sums.end(), 0.0f);

            for (size_t t = 0; t < taps; ++t)
            {
                const float w = weights[t];
                const float* in = padded.data() + t;

                for (size_t x = 0; x < width; ++x)
                    sums[x] += w * in[x];
            }

            for (size_t x = 0; x < width; ++x)
                target[x] = toByte (sums[x]);
        }

        // Where each run of equal rows starts, and the rows as floats (converted once
        // instead of once for every tap that reads them).
        std::vector<int> runStart ((size_t) height, 0);
        std::vector<float> rowValues (width * (size_t) height);

        for (int y = 0; y < height; ++y)
        {
            const auto* row = &rows.at (0, y);
            const bool sameAsAbove = y > 0 && std::equal (row, row + width, &rows.at (0, y - 1));
            runStart[(size_t) y] = sameAsAbove ? runStart[(size_t) y - 1] : y;
            std::copy (row, row + width, rowValues.begin() + (std::ptrdiff_t) (width * (size_t) y));
        }

        // Columns: each output row is the weighted sum of the rows around it (edge rows
        // repeated), in the same tap order. Rows whose whole window lies in one run of
        // equal rows come out as the row above them.
        for (int y = 0; y < height; ++y)
        {
            auto* target = &plane.at (0, y);
            const auto windowEnd = juce::jmin (height - 1, y + reach);

            if (y > 0 && runStart[(size_t) windowEnd] <= juce::jmax (0, y - 1 - reach))
            {
                std::copy (&plane.at (0, y - 1), &plane.at (0, y - 1) + width, target);
                continue;
            }

            bool ink = false;

            for (int d = -reach; d <= reach && ! ink; ++d)
                ink = rowHasInk[(size_t) juce::jlimit (0, height - 1, y + d)];

            if (! ink)
            {
                std::fill (target, target + width, (juce::uint8) 0);
                continue;
            }

            std::fill (sums.begin(), sums.end(), 0.0f);

            for (size_t t = 0; t < taps; ++t)
            {
                const float w = weights[t];
                const auto* in = rowValues.data() + width * (size_t) juce::jlimit (0, height - 1, y + (int) t - reach);

                for (size_t x = 0; x < width; ++x)
                    sums[x] += w * in[x];
            }

            for (size_t x = 0; x < width; ++x)
                target[x] = toByte (sums[x]);
        }
    }

    int blurReach (int radius) { return (int) std::ceil (radius * 0.5 * 3.0); }
} // namespace

int dropShadowPad (int radius, int spread)
{
    return juce::jmax (spread, 0) + 2 + blurReach (juce::jmax (radius, 1));
}

DropShadowMask makeDropShadowMask (const juce::Image& content, int radius, int spread, juce::Point<int> offset)
{
    radius = juce::jmax (radius, 1);
    const auto pad = dropShadowPad (radius, spread);
    const auto sigma = (float) radius * 0.5f;

    if (! content.isValid() || (juce::int64) content.getWidth() + 2 * (juce::int64) pad > largestShadowSide
                            || (juce::int64) content.getHeight() + 2 * (juce::int64) pad > largestShadowSide)
        return {};

    auto alpha = alphaOf (content);
    Plane mask (alpha.width + 2 * pad, alpha.height + 2 * pad, 0);

    // Alpha 0 and 1 count as empty; anything more as fully solid.
    for (int y = 0; y < alpha.height; ++y)
        for (int x = 0; x < alpha.width; ++x)
            if (alpha.at (x, y) > 1)
                mask.at (x + pad, y + pad) = 255;

    if (spread > 0)
        mask = dilated (mask, spread);

    gaussianBlur (mask, radius, sigma, blurReach (radius));

    // Nothing of the shadow may show through the shape's own solid pixels, whatever the
    // offset the mask is drawn at.
    for (int y = 0; y < alpha.height; ++y)
        for (int x = 0; x < alpha.width; ++x)
            if (alpha.at (x, y) > 1 && mask.contains (x + pad - offset.x, y + pad - offset.y))
                mask.at (x + pad - offset.x, y + pad - offset.y) = 0;

    return { toImage (mask), pad };
}

juce::Image colouredMask (const juce::Image& mask, juce::Colour colour)
{
    if (! mask.isValid())
        return {};

    juce::Image image (juce::Image::ARGB, mask.getWidth(), mask.getHeight(), true);
    const juce::Image::BitmapData source (mask, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData target (image, juce::Image::BitmapData::readWrite);
    const auto colourAlpha = (juce::uint32) colour.getAlpha();

    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            if (const auto coverage = (juce::uint32) *source.getPixelPointer (x, y); coverage != 0)
                target.setPixelColour (x, y, colour.withAlpha ((juce::uint8) ((coverage * colourAlpha + 127u) / 255u)));

    return image;
}

juce::Image makeInnerShadowImage (const juce::Image& content, juce::Colour colour, int blur, juce::Point<int> offset)
{
    const auto margin = juce::jmax (std::abs ((juce::int64) offset.x), std::abs ((juce::int64) offset.y)) + blur + 1;

    if (! content.isValid() || blur < 0 || (juce::int64) content.getWidth() + 2 * margin > largestShadowSide
                                        || (juce::int64) content.getHeight() + 2 * margin > largestShadowSide)
        return {};

    const auto q = (int) margin;
    auto alpha = alphaOf (content);

    // Solid everywhere but inside the shape, where it is the shape's transparency.
    Plane inverted (alpha.width + 2 * q, alpha.height + 2 * q, 255);

    for (int y = 0; y < alpha.height; ++y)
        for (int x = 0; x < alpha.width; ++x)
            inverted.at (x + q, y + q) = (juce::uint8) (255 - alpha.at (x, y));

    auto blurred = toImage (inverted);
    compat::applySingleChannelBoxBlur (blurred, blur);

    juce::Image shadow (juce::Image::ARGB, alpha.width, alpha.height, true);
    const juce::Image::BitmapData source (blurred, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData target (shadow, juce::Image::BitmapData::readWrite);
    const auto colourAlpha = (juce::uint32) colour.getAlpha();

    for (int y = 0; y < alpha.height; ++y)
    {
        for (int x = 0; x < alpha.width; ++x)
        {
            const auto sx = x + q + offset.x, sy = y + q + offset.y;

            if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height)
                continue;

            const auto value = juce::jmin (255u, (juce::uint32) *source.getPixelPointer (sx, sy)
                                                     * alpha.at (x, y) * colourAlpha / 65025u);

            if (value != 0)
                target.setPixelColour (x, y, colour.withAlpha ((juce::uint8) value));
        }
    }

    return shadow;
}
} // namespace velloran
