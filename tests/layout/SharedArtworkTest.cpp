// The decoded artwork every window of the process shares: decoded once while any window
// or instance holds it, given back when the last one goes, and shadow masks reused only
// for the same pixels and settings, pictures made in code made once.

#include "LayoutTestSupport.h"
#include "layout/FigmaRenderer.h"
#include "layout/SharedArtwork.h"

#include <gtest/gtest.h>

// firstWindow is held in a unique_ptr so it can be destroyed partway through. While it lives,
// default-constructed renderers get the very same typeface pointer and pixel data. Pointer
// equality proves this, not just matching pixels.
TEST (SharedArtwork, WindowsShareDecodedFilesUntilTheLastGoes)
{
    auto firstWindow = std::make_unique<FigmaRenderer>();
    ASSERT_TRUE (firstWindow->load());
    const auto typeface = firstWindow->getTypeface ("DM Sans", 400);
    const auto background = firstWindow->loadImage ("background.png");
    ASSERT_NE (typeface, nullptr);
    ASSERT_TRUE (background.isValid());

    {
        FigmaRenderer secondWindow;
        ASSERT_TRUE (secondWindow.load());
        EXPECT_EQ (secondWindow.getTypeface ("DM Sans", 400), typeface) << "the same typeface object";
        EXPECT_EQ (secondWindow.loadImage ("background.png").getPixelData(), background.getPixelData())
            << "the same decoded pixels";
    }

    {
        // A renderer reading another table of files never sees the shared files.
        velloran::test::FixtureFiles files;
        // This renderer is built with the lookup of an empty fixture table. It is kept apart from
        // the shared artwork, so DM Sans is null even while firstWindow holds that face.
        FigmaRenderer fixture (files.lookup());
        fixture.load();
        EXPECT_EQ (fixture.getTypeface ("DM Sans", 400), nullptr);
    }

    // Resetting drops the last renderer, but `background` still holds its reference-counted pixel
    // data. So different pixel data after the reload proves the artwork was decoded again.
    firstWindow.reset();
    FigmaRenderer afterAllClosed;
    ASSERT_TRUE (afterAllClosed.load());
    EXPECT_NE (afterAllClosed.loadImage ("background.png").getPixelData(), background.getPixelData())
        << "with no window or instance left, the artwork was given back and is decoded anew";
}

TEST (SharedArtwork, ShadowMasksAreReusedOnlyForTheSamePixelsAndSettings)
{
    // SharedResourcePointer gives this test the process-wide SharedArtwork instance, creating it
    // if nothing else holds one.
    const juce::SharedResourcePointer<SharedArtwork> artwork;

    auto shape = [] (juce::Colour colour, float size) {
        juce::Image image (juce::Image::ARGB, 40, 30, true);
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillEllipse (5.0f, 5.0f, size, 20.0f);
        return image;
    };

    // A stored mask must equal one built directly. Sampling every third pixel each way keeps the
    // comparison short.
    const auto original = artwork->dropShadowMask (shape (juce::Colours::black, 30.0f), 10, 0, { 0, 4 });
    ASSERT_TRUE (original.mask.isValid());

    const auto fresh = velloran::makeDropShadowMask (shape (juce::Colours::black, 30.0f), 10, 0, { 0, 4 });
    EXPECT_EQ (original.pad, fresh.pad);
    for (int y = 0; y < fresh.mask.getHeight(); y += 3)
        for (int x = 0; x < fresh.mask.getWidth(); x += 3)
            ASSERT_EQ (original.mask.getPixelAt (x, y), fresh.mask.getPixelAt (x, y)) << x << ", " << y;

    struct Case
    {
        const char* what;
        juce::Image content;
        int radius, spread;
        juce::Point<int> offset;
        bool reused;
    };

    const Case cases[] {
        { "an equal copy", shape (juce::Colours::black, 30.0f), 10, 0, { 0, 4 }, true },
        { "another shape", shape (juce::Colours::black, 29.0f), 10, 0, { 0, 4 }, false },
        { "another blur", shape (juce::Colours::black, 30.0f), 11, 0, { 0, 4 }, false },
        { "another spread", shape (juce::Colours::black, 30.0f), 10, 1, { 0, 4 }, false },
        { "another offset", shape (juce::Colours::black, 30.0f), 10, 0, { 1, 4 }, false },
    };

    for (const auto& c : cases)
    {
        const auto mask = artwork->dropShadowMask (c.content, c.radius, c.spread, c.offset);
        // Reuse is detected by sharing the same pixel data object. A separately built equal copy
        // must return the stored mask. A 29-wide ellipse, or a change of radius, spread or offset,
        // must produce a new one.
        EXPECT_EQ (mask.mask.getPixelData() == original.mask.getPixelData(), c.reused) << c.what;
    }
}

TEST (SharedArtwork, PicturesMadeInCodeAreMadeOncePerName)
{
    const juce::SharedResourcePointer<SharedArtwork> artwork;
    int made = 0;
    // made counts calls to the factory. madeOnce should call it only when no picture is stored
    // under that name.
    auto make = [&made] { ++made; return juce::Image (juce::Image::ARGB, 4, 4, true); };

    const auto first = artwork->madeOnce ("glow 4 x 4", make);
    // JUCE images compare equal when they share pixel data. So the second call returns the stored
    // picture, not a new blank one, and the factory ran once.
    EXPECT_EQ (artwork->madeOnce ("glow 4 x 4", make), first);
    EXPECT_EQ (made, 1);

    EXPECT_NE (artwork->madeOnce ("glow 5 x 4", make), first) << "another name is another picture";
    EXPECT_EQ (made, 2);
}
