// The shared cache of drawn layers: what makes two keys the same, what it keeps and for how
// long, and that an address in a key cannot come to name another object.

#include "layout/LayerImageCache.h"

#include <gtest/gtest.h>

namespace
{
juce::Image imageOf (int w, int h)
{
    return juce::Image (juce::Image::ARGB, w, h, true);
}

LayerKey keyOf (const juce::String& text, int number)
{
    LayerKey key;
    key.add (text);
    key.add (number);
    return key;
}
} // namespace

TEST (LayerImageCache, KeysAreEqualOnlyForTheSameValuesInTheSameOrder)
{
    EXPECT_EQ (keyOf ("ab", 1).getBytes(), keyOf ("ab", 1).getBytes());
    EXPECT_NE (keyOf ("ab", 1).getBytes(), keyOf ("ab", 2).getBytes());

    LayerKey split1, split2;
    split1.add (juce::String ("ab"));
    split1.add (juce::String ("c"));
    split2.add (juce::String ("a"));
    split2.add (juce::String ("bc"));
    EXPECT_NE (split1.getBytes(), split2.getBytes()) << "texts are delimited by their lengths";
}

TEST (LayerImageCache, KeepsAtMostItsBudgetDroppingTheLeastRecentlyUsed)
{
    // Three 10 × 10 images fit (400 bytes each), a fourth does not.
    LayerImageCache cache (1200);
    const auto a = imageOf (10, 10), b = imageOf (10, 10), c = imageOf (10, 10), d = imageOf (10, 10);
    cache.add (keyOf ("a", 0), a);
    cache.add (keyOf ("b", 0), b);
    cache.add (keyOf ("c", 0), c);
    EXPECT_EQ (cache.getBytesHeld(), 1200u);

    EXPECT_EQ (cache.find (keyOf ("a", 0)), a);   // used: "b" is now the oldest
    cache.add (keyOf ("d", 0), d);

    EXPECT_EQ (cache.getBytesHeld(), 1200u);
    EXPECT_FALSE (cache.find (keyOf ("b", 0)).isValid());
    EXPECT_EQ (cache.find (keyOf ("a", 0)), a);
    EXPECT_EQ (cache.find (keyOf ("c", 0)), c);
    EXPECT_EQ (cache.find (keyOf ("d", 0)), d);

    // An image larger than the whole budget is not kept and drops nothing.
    cache.add (keyOf ("huge", 0), imageOf (20, 20));
    EXPECT_FALSE (cache.find (keyOf ("huge", 0)).isValid());
    EXPECT_EQ (cache.getNumImages(), 3);

    // The same key again replaces its image.
    const auto a2 = imageOf (10, 10);
    cache.add (keyOf ("a", 0), a2);
    EXPECT_EQ (cache.find (keyOf ("a", 0)), a2);
    EXPECT_EQ (cache.getBytesHeld(), 1200u);
}

TEST (LayerImageCache, AnObjectNamedInAKeptKeyStaysAliveSoItsAddressCannotBeReused)
{
    LayerImageCache cache (1 << 20);
    auto picture = imageOf (4, 4);
    auto* pixels = velloran::compat::pixelDataOf (picture);
    const auto pixelsReferences = pixels->getReferenceCount();

    auto frame = std::make_shared<int> (7);
    std::weak_ptr<int> frameAlive = frame;

    {
        LayerKey key;
        key.hold (picture);
        key.hold (std::shared_ptr<const void> (frame));
        cache.add (std::move (key), imageOf (2, 2));
    }

    EXPECT_GT (pixels->getReferenceCount(), pixelsReferences);
    frame.reset();
    EXPECT_FALSE (frameAlive.expired()) << "held by the kept key";
}
