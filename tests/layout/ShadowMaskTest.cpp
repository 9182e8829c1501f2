// The software shadows: mask size and pad, threshold, spread, knock-out, inner shadow and
// the box blur the compatibility header supplies.

#include "JuceCompat.h"
#include "layout/ShadowMasks.h"

#include <gtest/gtest.h>

using namespace velloran;

namespace
{
juce::Image solidContent (int w, int h, juce::Colour colour = juce::Colours::white)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), colour);
    return image;
}

int maskAt (const juce::Image& mask, int x, int y) { return mask.getPixelAt (x, y).getAlpha(); }
} // namespace

TEST (DropShadowMask, PadAndSize)
{
    struct Case { int radius, spread, pad; };

    const Case cases[] {
        { 32, 0, 50 },   // panels: σ 16, reach 48
        { 10, 0, 17 },   // black keys: σ 5, reach 15
        { 1, 0, 4 },     // σ 0.5, reach 2
        { 4, 3, 11 },    // spread adds to the pad
        { 4, -3, 8 },    // a negative spread does not shrink it
        { 0, 0, 4 },     // radius below 1 counts as 1
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (dropShadowPad (c.radius, c.spread), c.pad) << c.radius << ", " << c.spread;

        const auto mask = makeDropShadowMask (solidContent (20, 10), c.radius, c.spread, {});
        EXPECT_EQ (mask.pad, c.pad);
        EXPECT_EQ (mask.mask.getFormat(), juce::Image::SingleChannel);
        EXPECT_EQ (mask.mask.getBounds(), juce::Rectangle<int> (0, 0, 20 + 2 * c.pad, 10 + 2 * c.pad));
    }
}

TEST (DropShadowMask, BlurGivesThePixelsOfSummingEveryPixelInTurn)
{
    // The blur skips and copies lines it has already summed; it must give exactly the
    // pixels of summing every pixel of every line, rows first, rounded, then columns.
    const auto reference = [] (const juce::Image& content, int radius, juce::Point<int> offset)
    {
        const auto pad = dropShadowPad (radius, 0);
        const auto sigma = (float) radius * 0.5f;
        const auto reach = (int) std::ceil (radius * 0.5 * 3.0);
        const int w = content.getWidth() + 2 * pad, h = content.getHeight() + 2 * pad;

        std::vector<float> weights;
        float total = 0.0f;

        for (int d = -reach; d <= reach; ++d)
            total += weights.emplace_back (std::exp (-(float) (d * d) / ((float) radius * sigma)));

        for (auto& weight : weights)
            weight /= total;

        std::vector<int> solid ((size_t) (w * h), 0), rows ((size_t) (w * h), 0), out ((size_t) (w * h), 0);

        for (int y = 0; y < content.getHeight(); ++y)
            for (int x = 0; x < content.getWidth(); ++x)
                solid[(size_t) ((y + pad) * w + x + pad)] = content.getPixelAt (x, y).getAlpha() > 1 ? 255 : 0;

        const auto at = [] (const std::vector<int>& p, int stride, int x, int y) { return p[(size_t) (y * stride + x)]; };

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                float sum = 0.0f;
                for (int d = -reach; d <= reach; ++d)
                    sum += weights[(size_t) (d + reach)] * (float) at (solid, w, juce::jlimit (0, w - 1, x + d), y);
                rows[(size_t) (y * w + x)] = juce::jlimit (0, 255, juce::roundToInt (sum));
            }

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                float sum = 0.0f;
                for (int d = -reach; d <= reach; ++d)
                    sum += weights[(size_t) (d + reach)] * (float) at (rows, w, x, juce::jlimit (0, h - 1, y + d));
                out[(size_t) (y * w + x)] = juce::jlimit (0, 255, juce::roundToInt (sum));
            }

        for (int y = 0; y < content.getHeight(); ++y)
            for (int x = 0; x < content.getWidth(); ++x)
                if (content.getPixelAt (x, y).getAlpha() > 1 && x + pad - offset.x >= 0 && y + pad - offset.y >= 0
                    && x + pad - offset.x < w && y + pad - offset.y < h)
                    out[(size_t) ((y + pad - offset.y) * w + x + pad - offset.x)] = 0;

        return out;
    };

    const auto shape = [] (std::function<void (juce::Graphics&)> draw)
    {
        juce::Image image (juce::Image::ARGB, 70, 40, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        draw (g);
        return image;
    };

    struct Case { const char* what; juce::Image content; int radius; juce::Point<int> offset; };
    const Case cases[] {
        { "a panel: long runs of equal rows", shape ([] (juce::Graphics& g) { g.fillRoundedRectangle (0.0f, 0.0f, 70.0f, 40.0f, 6.0f); }), 32, {} },
        { "a key: equal rows, shifted", shape ([] (juce::Graphics& g) { g.fillRect (20, 0, 12, 40); }), 10, { 0, 4 } },
        { "every row different", shape ([] (juce::Graphics& g) { g.fillEllipse (3.0f, 2.0f, 60.0f, 35.0f); }), 7, { 2, -1 } },
        { "two runs with a gap", shape ([] (juce::Graphics& g) { g.fillRect (0, 0, 70, 12); g.fillRect (10, 30, 40, 10); }), 4, {} },
    };

    for (auto& c : cases)
    {
        const auto mask = makeDropShadowMask (c.content, c.radius, 0, c.offset);
        const auto expected = reference (c.content, c.radius, c.offset);
        const int w = mask.mask.getWidth();

        for (int y = 0; y < mask.mask.getHeight(); ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ (maskAt (mask.mask, x, y), expected[(size_t) (y * w + x)]) << c.what << " at " << x << ", " << y;
    }
}

TEST (DropShadowMask, AlphaOneCountsAsEmpty)
{
    for (auto [alpha, expectShadow] : { std::pair { 1, false }, std::pair { 2, true } })
    {
        const auto content = solidContent (8, 8, juce::Colours::white.withAlpha ((juce::uint8) alpha));
        const auto mask = makeDropShadowMask (content, 2, 0, {});
        // Just outside the shape, where the blur spreads the silhouette.
        EXPECT_EQ (maskAt (mask.mask, mask.pad - 1, mask.pad + 4) > 0, expectShadow) << "alpha " << alpha;
    }
}

TEST (DropShadowMask, KnockedOutUnderTheShiftedShape)
{
    // A black key: 12 × 47, blur 10, drawn 4 units down.
    const auto mask = makeDropShadowMask (solidContent (12, 47), 10, 0, { 0, 4 });
    const auto p = mask.pad;

    // Where the key itself will cover the shadow after the shift: nothing.
    for (int y = -4; y < 43; y += 3)
        EXPECT_EQ (maskAt (mask.mask, p + 6, p + y), 0) << "row " << y;

    // Below the key's shifted outline and beside it, the shadow shows.
    EXPECT_GT (maskAt (mask.mask, p + 6, p + 44), 60);
    EXPECT_GT (maskAt (mask.mask, p - 2, p + 20), 60);
    EXPECT_EQ (maskAt (mask.mask, 0, 0), 0);
}

TEST (DropShadowMask, SpreadGrowsACircle)
{
    juce::Image dot (juce::Image::ARGB, 1, 1, true);
    dot.setPixelAt (0, 0, juce::Colours::white);

    const auto mask = makeDropShadowMask (dot, 1, 3, {});
    const auto c = mask.pad;

    EXPECT_EQ (maskAt (mask.mask, c, c), 0);             // knocked out under the dot itself
    EXPECT_EQ (maskAt (mask.mask, c + 1, c + 1), 255);   // deep inside the disc
    EXPECT_EQ (maskAt (mask.mask, c + 3, c), maskAt (mask.mask, c, c + 3));
    EXPECT_GT (maskAt (mask.mask, c + 3, c), 150);       // on the disc's rim
    EXPECT_LT (maskAt (mask.mask, c + 3, c + 3), 60);    // a square would have filled the corner
    EXPECT_EQ (maskAt (mask.mask, c + 6, c), 0);         // beyond the blur's reach
}

TEST (InnerShadow, DarkensTheEdgesOnTheOffsetSide)
{
    const auto content = solidContent (20, 20);

    const auto centred = makeInnerShadowImage (content, juce::Colours::black, 2, {});
    EXPECT_GT (centred.getPixelAt (0, 10).getAlpha(), 40);
    EXPECT_EQ (centred.getPixelAt (10, 10).getAlpha(), 0);
    EXPECT_EQ (centred.getPixelAt (0, 10).getAlpha(), centred.getPixelAt (19, 10).getAlpha());

    // The silhouette is sampled `offset` away: an offset down darkens the bottom edge.
    const auto down = makeInnerShadowImage (content, juce::Colours::red, 2, { 0, 4 });
    EXPECT_GT (down.getPixelAt (10, 18).getAlpha(), down.getPixelAt (10, 1).getAlpha());
    const auto bottom = down.getPixelAt (10, 18);
    EXPECT_GT (bottom.getRed(), 250);
    EXPECT_EQ (bottom.getGreen() + bottom.getBlue(), 0);

    // Never outside the shape.
    juce::Image empty (juce::Image::ARGB, 20, 20, true);
    const auto none = makeInnerShadowImage (empty, juce::Colours::black, 2, { 0, 4 });
    EXPECT_EQ (none.getPixelAt (10, 1).getAlpha(), 0);
}

TEST (BoxBlur, SpreadsAndKeepsSymmetry)
{
    juce::Image image (juce::Image::SingleChannel, 11, 11, true);
    image.setPixelAt (5, 5, juce::Colours::white);

    compat::applySingleChannelBoxBlur (image, 1);

    const auto at = [&] (int x, int y) { return image.getPixelAt (x, y).getAlpha(); };
    EXPECT_LT (at (5, 5), 255);
    EXPECT_GT (at (5, 5), at (6, 5));
    EXPECT_GT (at (6, 5), 0);
    EXPECT_EQ (at (4, 5), at (6, 5));
    EXPECT_EQ (at (5, 4), at (5, 6));
    EXPECT_EQ (at (0, 0), 0);
}
