// Fonts, pictures and filmstrips: what the loaders return and what they keep.

#include "LayoutTestSupport.h"
#include "layout/ResourceCache.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

using namespace velloran;
using velloran::test::FixtureFiles;

namespace
{
/** Everything written to the debug output while it lives. */
class CapturedDebugOutput
{
public:
    // The constructor points std::cerr at the string stream's buffer and keeps the old one, so
    // anything written to std::cerr until destruction lands in `captured`. The destructor puts the
    // old buffer back. Members start in declaration order, so `captured` already exists when the
    // initialiser takes its buffer.
    CapturedDebugOutput() : previous (std::cerr.rdbuf (captured.rdbuf())) {}
    ~CapturedDebugOutput() { std::cerr.rdbuf (previous); }

    // Splits the captured text on newlines and counts only lines exactly equal to `line`. A line
    // with extra text before or after the message is not counted.
    int countLines (const std::string& line) const
    {
        std::istringstream lines (captured.str());
        int count = 0;

        for (std::string l; std::getline (lines, l);)
            count += (l == line) ? 1 : 0;

        return count;
    }

private:
    std::ostringstream captured;
    std::streambuf* previous;
};

/** The colour at the middle of a drawable drawn at its own size. */
juce::Colour centreColourOf (juce::Drawable& drawable, int w, int h)
{
    // A cleared ARGB image starts fully transparent, so a pixel the drawable leaves uncovered
    // reads back as transparent black. For a 10 x 8 drawing the pixel read is (5, 4).
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    drawable.draw (g, 1.0f);
    return image.getPixelAt (w / 2, h / 2);
}
} // namespace

// Lookups go by exact family name and numeric key, with no fallback. 410 returns a face other than
// 400, and "Lexend" at 400 returns the very DM Sans regular object. A weight not loaded, a family
// lacking that weight, or a name differing only in case returns null.
TEST (Fonts, WeightKeysWithoutFallback)
{
    ResourceCache cache (findEmbeddedResource);
    cache.loadFonts();

    const auto regular = cache.getTypeface ("DM Sans", 400);
    ASSERT_NE (regular, nullptr);
    EXPECT_NE (cache.getTypeface ("DM Sans", 700), nullptr);
    EXPECT_NE (cache.getTypeface ("Roboto", 400), nullptr);

    const auto italic = cache.getTypeface ("DM Sans", 410);
    ASSERT_NE (italic, nullptr);
    EXPECT_NE (italic, regular);

    EXPECT_EQ (cache.getTypeface ("Lexend", 400), regular);
    EXPECT_EQ (cache.getTypeface ("DM Sans", 500), nullptr);
    EXPECT_EQ (cache.getTypeface ("Roboto", 700), nullptr);
    EXPECT_EQ (cache.getTypeface ("dm sans", 400), nullptr);
}

TEST (Fonts, MissingOrBrokenFontFilesAreSkipped)
{
    // The table holds only a bold file of non-font bytes and no regular file. Every lookup here is
    // therefore expected to give null, which shows the bad file is skipped without failing the
    // whole load.
    FixtureFiles files;
    files.add ("DMSans-Bold.ttf", "not a font");
    ResourceCache cache (files.lookup());
    cache.loadFonts();

    EXPECT_EQ (cache.getTypeface ("DM Sans", 700), nullptr);
    EXPECT_EQ (cache.getTypeface ("DM Sans", 400), nullptr);
    EXPECT_EQ (cache.getTypeface ("Lexend", 400), nullptr);   // no alias without the regular face
}

TEST (SvgFrames, EmbeddedFilmstrips)
{
    // asked is the frame count passed to loadSvgFrames; expected is the number of drawables it
    // returns.
    struct Case { const char* file; int asked; size_t expected; };

    const Case cases[] {
        { "walk_down.svg", 3, 1 },         // a plain drawing: one drawable of the whole document
        { "transpose.svg", 1, 1 },         // its single nested frame
        { "straight.svg", 6, 6 },
        { "straight.svg", 3, 3 },          // a six-frame strip asked for three: the first three
        { "transpose_dec.svg", 6, 1 },     // too few frames: the whole document
        { "modwheel.svg", 128, 128 },
    };

    // One cache serves every case, so straight.svg is asked for 6 frames and then 3. The second
    // request still returns 3 rather than the six already made.
    ResourceCache cache (findEmbeddedResource);

    for (auto& c : cases)
        EXPECT_EQ (cache.loadSvgFrames (c.file, c.asked).size(), c.expected) << c.file << " for " << c.asked;
}

TEST (SvgFrames, FramesAreStandAloneDocumentsInOrder)
{
    FixtureFiles files;
    // The assertions below expect the first three frames to be red, green and blue at 10 x 8, the
    // first three colours listed.
    files.add ("six.svg", test::svgStrip (10, 8, { "#ff0000", "#00ff00", "#0000ff", "#ffff00", "#00ffff", "#ff00ff" }));
    ResourceCache cache (files.lookup());

    auto frames = cache.loadSvgFrames ("six.svg", 3);
    ASSERT_EQ (frames.size(), 3u);

    // Each frame draws at the origin at its own size, whatever its y in the strip.
    EXPECT_EQ (centreColourOf (*frames[0], 10, 8), juce::Colour (0xFFFF0000));
    EXPECT_EQ (centreColourOf (*frames[1], 10, 8), juce::Colour (0xFF00FF00));
    EXPECT_EQ (centreColourOf (*frames[2], 10, 8), juce::Colour (0xFF0000FF));
}

TEST (SvgFrames, SecondRequestCopiesTheMasters)
{
    // Nothing is added to this table, yet modwheel.svg is found and split into 128 frames.
    FixtureFiles files (true);
    ResourceCache cache (files.lookup());

    auto first = cache.loadSvgFrames ("modwheel.svg", 128);
    auto second = cache.loadSvgFrames ("modwheel.svg", 128);

    ASSERT_EQ (second.size(), 128u);
    // The identical second call is served from the stored frames, so the file was fetched only
    // once.
    EXPECT_EQ (files.requestsFor ("modwheel.svg"), 1);   // not looked up, so not parsed again
    // Different pointers with equal bounds show each call returns newly made drawables built from
    // the same stored frames. A caller may change or free its vector without touching the cache or
    // other callers.
    EXPECT_NE (first[5].get(), second[5].get());         // fresh copies the caller owns
    EXPECT_EQ (first[5]->getDrawableBounds(), second[5]->getDrawableBounds());

    // Another frame count is another key.
    EXPECT_EQ (cache.loadSvgFrames ("modwheel.svg", 2).size(), 2u);
    // The 2-frame request misses the 128-frame entry, so the file is fetched a second time.
    EXPECT_EQ (files.requestsFor ("modwheel.svg"), 2);
}

TEST (SvgFrames, EachFrameIsConvertedWhenFirstDrawnOnceForAllCopies)
{
    FixtureFiles files;
    files.add ("six.svg", test::svgStrip (10, 8, { "#ff0000", "#00ff00", "#0000ff", "#ffff00", "#00ffff", "#ff00ff" }));
    ResourceCache cache (files.lookup());

    // Only an SvgFrame can report conversion. Any other Drawable type counts as not converted, so
    // the later true checks would fail.
    const auto isConverted = [] (const std::unique_ptr<juce::Drawable>& frame)
    {
        auto* lazy = dynamic_cast<const SvgFrame*> (frame.get());
        return lazy != nullptr && lazy->isConverted();
    };

    auto first = cache.loadSvgFrames ("six.svg", 6);
    ASSERT_EQ (first.size(), 6u);
    // Right after loading nothing has been drawn, so frame 4 is still unconverted.
    EXPECT_FALSE (isConverted (first[4]));

    // Frame 4 is the fifth colour listed. Drawing it converts it, and the centre colour shows that
    // the conversion drew that frame's own part of the strip.
    EXPECT_EQ (centreColourOf (*first[4], 10, 8), juce::Colour (0xFF00FFFF));
    EXPECT_TRUE (isConverted (first[4]));
    EXPECT_FALSE (isConverted (first[3])) << "only the frame drawn";

    // Another window's copies share the conversion already made.
    auto second = cache.loadSvgFrames ("six.svg", 6);
    // Frame 4 of the second set reports converted without being drawn, and both sets return the
    // same sharedSource. Frame 3, never drawn in either set, stays unconverted.
    EXPECT_TRUE (isConverted (second[4]));
    EXPECT_FALSE (isConverted (second[3]));
    EXPECT_EQ (dynamic_cast<const SvgFrame&> (*second[4]).sharedSource(), dynamic_cast<const SvgFrame&> (*first[4]).sharedSource());
}

TEST (SvgFrames, AFrameDrawsAsItsConvertedDocumentAtAnyOpacityAndPlace)
{
    // Gradient, stroke and a translucent fill, drawn between pixels, scaled and faded: the
    // frame must give the very pixels its document gives when converted and drawn directly.
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"16\" viewBox=\"0 0 24 16\">"
                            "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"24\" y2=\"16\" gradientUnits=\"userSpaceOnUse\">"
                            "<stop offset=\"0\" stop-color=\"#f1ffcc\"/><stop offset=\"1\" stop-color=\"#1a1a2e\"/></linearGradient></defs>"
                            "<rect x=\"1.5\" y=\"1.5\" width=\"21\" height=\"13\" rx=\"4\" fill=\"url(#g)\" stroke=\"#ffffff\" stroke-width=\"1.3\"/>"
                            "<circle cx=\"12\" cy=\"8\" r=\"5\" fill=\"#00ff00\" fill-opacity=\"0.4\"/></svg>";
    FixtureFiles files;
    files.add ("one.svg", svg);
    ResourceCache cache (files.lookup());
    const auto frames = cache.loadSvgFrames ("one.svg", 1);
    ASSERT_EQ (frames.size(), 1u);
    const auto direct = juce::Drawable::createFromSVG (*juce::parseXML (juce::String (svg)));
    ASSERT_NE (direct, nullptr);

    // Each pass draws the frame and the directly converted drawable into blank images with the
    // same opacity and transform, then compares every pixel. ASSERT stops at the first mismatch,
    // so a failure reports one coordinate.
    for (const float opacity : { 1.0f, 0.5f })
    {
        // Scaling by 1.5 with fractional shifts puts edges between pixels. The 24 x 16 document
        // becomes 36 x 24 plus the shift, which fits inside the 40 x 28 images.
        const auto place = juce::AffineTransform::scale (1.5f).translated (0.5f, 0.25f);
        juce::Image viaFrame (juce::Image::ARGB, 40, 28, true), viaDocument (juce::Image::ARGB, 40, 28, true);
        {
            juce::Graphics g (viaFrame);
            frames[0]->draw (g, opacity, place);
        }
        {
            juce::Graphics g (viaDocument);
            direct->draw (g, opacity, place);
        }

        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ (viaFrame.getPixelAt (x, y), viaDocument.getPixelAt (x, y)) << x << ", " << y << " at opacity " << opacity;
    }

    // Bounds do not depend on opacity, so they are compared once after the loop.
    EXPECT_EQ (frames[0]->getDrawableBounds(), direct->getDrawableBounds());
}

TEST (SvgFrames, FailuresLogEveryTimeAndCacheNothing)
{
    FixtureFiles files;
    files.add ("broken.svg", "not markup at all");
    // The length is given so the string is built from exactly those eight bytes, not by scanning
    // for a terminator.
    files.add ("binary.svg", std::string ("\xff\xfe<svg/>", 8));
    ResourceCache cache (files.lookup());
    // Capture starts here, so only messages written by the loads below are counted.
    CapturedDebugOutput output;

    // Covers a name missing from the table, text that is not markup, and bytes that do not parse.
    // Each name is loaded twice.
    for (auto* name : { "nothere.svg", "broken.svg", "binary.svg" })
    {
        EXPECT_TRUE (cache.loadSvgFrames (name, 3).empty()) << name;
        EXPECT_TRUE (cache.loadSvgFrames (name, 3).empty()) << name;
        // Two identical log lines and two lookups per name show a failure is neither stored nor
        // silenced. Each call fetches the file again, logs again and returns an empty vector.
        EXPECT_EQ (output.countLines (std::string ("FigmaRenderer: failed to parse SVG XML: ") + name), 2) << name;
        EXPECT_EQ (files.requestsFor (name), 2) << name;
    }
}

TEST (RasterFrames, SplitsWithRemainderLeftOver)
{
    FixtureFiles files;
    // Each assertion below reads a row's red level as its row index in the 4 x 100 strip. That is
    // how the test finds where each frame was cut.
    files.add ("strip.png", test::pngWithRowLevels (4, 100));
    ResourceCache cache (files.lookup());

    const auto strip = cache.loadImage ("strip.png");
    ASSERT_TRUE (strip.isValid());

    // With false the height is split: 100 / 3 = 33 rows per frame, so frame j starts at row 33 j.
    // Frame 2 ends at row 98, and asking for 1000 frames gives 100 / 1000 = 0 rows.
    const auto frames = cache.loadRasterFrames ("strip.png", strip, 3, false);
    ASSERT_EQ (frames.size(), 3);

    for (int j = 0; j < 3; ++j)
    {
        EXPECT_EQ (frames[j].getBounds(), juce::Rectangle<int> (0, 0, 4, 33));
        EXPECT_EQ (frames[j].getPixelAt (0, 0).getRed(), 33 * j);
        EXPECT_EQ (frames[j].getPixelAt (0, 32).getRed(), 33 * j + 32);   // row 99 belongs to no frame
    }

    // With true the width is split instead: 4 / 2 = 2 columns per frame, each at the full height
    // of 100.
    const auto sideBySide = cache.loadRasterFrames ("strip.png", strip, 2, true);
    ASSERT_EQ (sideBySide.size(), 2);
    EXPECT_EQ (sideBySide[1].getBounds(), juce::Rectangle<int> (0, 0, 2, 100));

    // Cached under name and count: the first split comes back even for another image.
    EXPECT_EQ (cache.loadRasterFrames ("strip.png", juce::Image(), 3, false).size(), 3);

    // Frames of no pixel at all are not made.
    EXPECT_TRUE (cache.loadRasterFrames ("strip.png", strip, 1000, false).isEmpty());
}

TEST (Images, MissingOrUndecodableAreInvalidAndNotRetried)
{
    FixtureFiles files;
    files.add ("junk.png", "junk");
    ResourceCache cache (files.lookup());

    for (auto* name : { "missing.png", "junk.png" })
    {
        // A failed image load is remembered. The second call returns an invalid image without
        // fetching again, so the lookup count stays at 1.
        EXPECT_FALSE (cache.loadImage (name).isValid()) << name;
        EXPECT_FALSE (cache.loadImage (name).isValid()) << name;
        EXPECT_EQ (files.requestsFor (name), 1) << name;
    }

    ResourceCache embedded (findEmbeddedResource);
    // The embedded table holds a real background image, checked by its decoded size.
    EXPECT_EQ (embedded.loadImage ("background.png").getBounds(), juce::Rectangle<int> (0, 0, 1600, 828));
}

TEST (SvgFrames, PathsEndingInABareCommandKeepTheirDrawing)
{
    // Damaged artwork: the last commands have no numbers (JUCE 7 reads past the text there).
    FixtureFiles files;
    // Each path ends with an H or V that has no coordinate. The red square still covers the centre
    // at (5, 5), and the green square's right edge at x = 14 still counts in the bounds.
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">"
                            "<path d=\"M0 0H10V10H0ZM2 2H\" fill=\"#ff0000\"/><path d=\"M12 12H14V14H12V\" fill=\"#00ff00\"/></svg>";
    files.add ("dangling.svg", svg);
    ResourceCache cache (files.lookup());

    const auto frames = cache.loadSvgFrames ("dangling.svg", 1);
    ASSERT_EQ (frames.size(), 1u);
    EXPECT_EQ (centreColourOf (*frames[0], 10, 10), juce::Colour (0xFFFF0000));
    EXPECT_EQ (frames[0]->getDrawableBounds().getRight(), 14.0f);
}
