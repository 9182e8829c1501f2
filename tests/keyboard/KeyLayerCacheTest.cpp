// The cached key layer must look exactly like drawing the keys on every paint, through
// every kind of change: bit for bit where the keyboard sits on whole device pixels, and
// inside the editor's scaled layout up to the software renderer's own rounding, which
// already differs between two places of the same drawing on the device.

#include "KeyboardTestSupport.h"

#include <gtest/gtest.h>

using namespace velloran::keyboardtest;

namespace
{
/** The editor's arrangement: the layout's root scaled to the window, the keyboard at
    (55, 262) in it. At most scales that puts the keyboard off the device's pixel grid. */
struct ScaledWindow
{
    explicit ScaledWindow (float scale, bool cached)
    {
        window.setBounds (0, 0, juce::roundToInt (800.0f * scale), juce::roundToInt (414.0f * scale));
        root.setBounds (0, 0, 800, 414);
        root.setTransform (juce::AffineTransform::scale (scale));
        window.addAndMakeVisible (root);
        root.addAndMakeVisible (keyboard);
        setUpLikeEditor (keyboard, embeddedRenderer());
        keyboard.setKeyLayerCached (cached);
    }

    juce::Image paint()
    {
        juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
        juce::Graphics g (image);
        window.paintEntireComponent (g, false);
        return image;
    }

    juce::Component window, root;
    ClockedKeyboard keyboard;
};

struct Difference
{
    int pixels = 0;       // any difference
    int visible = 0;      // more than 2 levels in a channel
    int largest = 0;      // premultiplied channel levels
};

Difference differenceBetween (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData pixelsA (a, juce::Image::BitmapData::readOnly), pixelsB (b, juce::Image::BitmapData::readOnly);
    Difference difference;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            // Premultiplied bytes, as stored.
            const auto* p = pixelsA.getPixelPointer (x, y);
            const auto* q = pixelsB.getPixelPointer (x, y);
            int largest = 0;

            for (int channel = 0; channel < 4; ++channel)
                largest = std::max (largest, std::abs ((int) p[channel] - (int) q[channel]));

            difference.pixels += largest > 0 ? 1 : 0;
            difference.visible += largest > 2 ? 1 : 0;
            difference.largest = std::max (difference.largest, largest);
        }
    }

    return difference;
}

int paintedPixels (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += pixels.getPixelColour (x, y).getAlpha() > 0 ? 1 : 0;

    return count;
}

/** Each change is made to a cached and an uncached keyboard alike, then both are painted. */
const struct
{
    const char* name;
    std::function<void (ClockedKeyboard&)> change;
} keyboardChanges[] = {
    { "default state",         [] (ClockedKeyboard&) {} },
    { "chord held",            [] (ClockedKeyboard& k) { k.setCursorNote (60); k.setWalkState ({ 60, 64, 67 }, 60, 60, 0); } },
    { "cursor in mid-glide",   [] (ClockedKeyboard& k) { k.setCursorNote (67); k.now += 40.0; k.timerCallback(); } },
    { "glide done",            [] (ClockedKeyboard& k) { k.now += 100.0; k.timerCallback(); } },
    { "pitch classes taught",  [] (ClockedKeyboard& k) { k.keyStates = { true, true, false, true, false, true, true, false, true, false, true, false }; } },
    { "range moved",           [] (ClockedKeyboard& k) { k.keySnapStart = 37; k.keySnapEnd = 70; } },
    { "anchor on a black key", [] (ClockedKeyboard& k) { k.setWalkState ({ 61, 66 }, 61, 66, 1); } },
    { "one note let go",       [] (ClockedKeyboard& k) { k.setWalkState ({ 61 }, 61, 66, 1); } },
    { "a tick of fading",      [] (ClockedKeyboard& k) { k.now += 16.0; k.timerCallback(); } },
    { "all released",          [] (ClockedKeyboard& k) { k.setWalkState ({}, -1, -1, 0); k.setCursorNote (-1); } },
    { "keys top moved",        [] (ClockedKeyboard& k) { k.keysTop = 40; } },
    { "other keys",            [] (ClockedKeyboard& k) { auto keys = k.getKeys(); keys.pop_back(); k.setKeys (keys); } },
};
} // namespace

TEST (KeyboardKeyLayerCache, IdenticalOnWholeDevicePixels)
{
    for (auto scale : { 1.0f, 2.0f })
    {
        ClockedKeyboard cached, direct;

        for (auto* keyboard : { &cached, &direct })
            setUpLikeEditor (*keyboard, embeddedRenderer());

        direct.setKeyLayerCached (false);

        for (const auto& c : keyboardChanges)
        {
            c.change (cached);
            c.change (direct);

            const auto expected = paintKeyboard (direct, scale);
            ASSERT_GT (paintedPixels (expected), 10000);

            const auto difference = differenceBetween (paintKeyboard (cached, scale), expected);
            EXPECT_EQ (difference.pixels, 0) << c.name << " at scale " << scale;
        }
    }
}

TEST (KeyboardKeyLayerCache, MatchesDirectPaintingInTheScaledLayout)
{
    for (auto scale : { 1.0f, 1.25f, 1.5f, 1.3f })
    {
        ScaledWindow cached (scale, true), direct (scale, false);

        for (const auto& c : keyboardChanges)
        {
            c.change (cached.keyboard);
            c.change (direct.keyboard);

            // A stale layer, or one off by a fraction of a pixel, differs over whole keys and
            // all their edges. The renderer's own rounding moves gradients by a level here
            // and there and single pixels along the keys' bottom edge.
            const auto expected = direct.paint();
            const auto difference = differenceBetween (cached.paint(), expected);
            EXPECT_LE (difference.visible, paintedPixels (expected) / 500) << c.name << " at scale " << scale;
            EXPECT_LE (difference.largest, 64) << c.name << " at scale " << scale;
        }
    }
}

TEST (KeyboardKeyLayerCache, FollowsAScaleChange)
{
    ScaledWindow cached (1.0f, true), direct (1.0f, false);
    cached.paint();

    for (auto* window : { &cached, &direct })
    {
        window->window.setBounds (0, 0, 1200, 621);
        window->root.setTransform (juce::AffineTransform::scale (1.5f));
    }

    const auto expected = direct.paint();
    EXPECT_LE (differenceBetween (cached.paint(), expected).visible, paintedPixels (expected) / 500);
}
