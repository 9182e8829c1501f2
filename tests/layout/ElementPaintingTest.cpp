// What an element puts on screen, checked on painted pixels.

#include "JuceCompat.h"
#include "LayoutTestSupport.h"
#include "layout/FigmaElement.h"
#include "layout/TextPlacement.h"

#include <gtest/gtest.h>

using namespace velloran;

namespace
{
// Builds a one-rectangle SVG that fills the whole w × h view box. `fillOpacity` lets a test draw a
// half-transparent shape.
std::unique_ptr<juce::Drawable> rectangleDrawing (int w, int h, const char* fill, float fillOpacity = 1.0f)
{
    juce::String svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 "
        << w << " " << h << "\"><rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h << "\" fill=\"" << fill << "\" fill-opacity=\"" << fillOpacity << "\"/></svg>";
    return juce::Drawable::createFromSVG (*juce::XmlDocument::parse (svg));
}

// Sets the rounded bounds, the float layout bounds and the component bounds to one rectangle, so
// each test places an element in a single step.
void placeElement (FigmaElement& element, juce::Rectangle<int> bounds)
{
    element.roundedBounds = bounds;
    element.layoutBounds = bounds.toFloat();
    element.setBounds (bounds);
}

/** The smallest rectangle holding every pixel whose alpha passes `isInk`. */
juce::Rectangle<int> inkBounds (const juce::Image& image, std::function<bool (juce::Colour)> isInk)
{
    juce::Rectangle<int> bounds;
    bool found = false;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (isInk (image.getPixelAt (x, y)))
            {
                // The first ink pixel starts the rectangle and each later one grows it by union.
                // If no pixel matches, the result stays empty, which callers check with isEmpty.
                bounds = found ? bounds.getUnion ({ x, y, 1, 1 }) : juce::Rectangle<int> (x, y, 1, 1);
                found = true;
            }

    return bounds;
}

// Takes the peak alpha over the image, so text opacity can be measured at solid glyph pixels
// rather than at the anti-aliased edges.
int largestAlpha (const juce::Image& image)
{
    int largest = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            largest = juce::jmax (largest, (int) image.getPixelAt (x, y).getAlpha());

    return largest;
}
} // namespace

// The element is 41 × 23, the component 41 × 30 and the box (2, 7, 30, 9). A 13.4 px font gives a
// 13 px line centred on the box's middle row 7 + 4, starting at 11 − 13/2 = 5. "To the right edge"
// widens from x 2 to the component's width 41, giving 39. The plain dynamic box grows from 9 to 16
// tall. A font as tall as the element (23) widens the static box by 12.
TEST (TextPlacement, FiveCases)
{
    struct Case { const char* what; bool hasBox, dynamic, decorated; float fontHeight; juce::Rectangle<int> expected; };

    // Element 41 × 23 (component 41 × 30 after growing), box (2, 7, 30, 9).
    const Case cases[] {
        { "no box: the whole component", false, true, true, 13.0f, { 0, 0, 41, 30 } },
        { "dynamic, decorated: a centred line to the right edge", true, true, true, 13.4f, { 2, 7 + 4 - 6, 39, 13 } },
        { "dynamic, plain: grown box to the right edge", true, true, false, 13.4f, { 2, 7, 39, 13 + 3 } },
        { "static, decorated: a centred line as wide as the box", true, false, true, 13.4f, { 2, 7 + 4 - 6, 30, 13 } },
        { "static, plain: the box", true, false, false, 13.4f, { 2, 7, 30, 9 } },
        { "static, plain, font as tall as the element: wider", true, false, false, 23.0f, { 2, 7, 30 + 12, 9 } },
    };

    for (auto& c : cases)
    {
        TextPlacement placement;
        placement.hasTextBox = c.hasBox;
        placement.textBox = { 2, 7, 30, 9 };
        placement.dynamicText = c.dynamic;
        placement.decorated = c.decorated;
        placement.fontHeight = c.fontHeight;
        placement.componentBounds = { 0, 0, 41, 30 };
        placement.layoutWidth = 41;
        placement.layoutHeight = 23;
        EXPECT_EQ (textRectangleFor (placement), c.expected) << c.what;
    }
}

TEST (ElementPainting, TransposeValueSitsOnItsBoxCentreLine)
{
    FigmaElement element;
    placeElement (element, { 0, 0, 41, 23 });
    element.fillColour = juce::Colour (0xFFF1FFCC);
    element.textColour = juce::Colour (0xFF2F2F2F);
    element.textContent = "0";
    element.dynamicText = true;
    element.fontSize = 13.0f;
    element.justification = juce::Justification::centredTop;
    element.textBox = { 0, 7, 41, 9 };
    element.hasTextBox = true;

    const auto image = test::paintInto (element, { 0, 0, 41, 23 });
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colour (0xFFF1FFCC));

    // The same font height the element uses, rounded here just as the decorated case rounds it,
    // gives the line band the ink must fit in.
    const auto t = compat::makeFontWithPointHeight (nullptr, 13.0f, 0.0f).getHeight();
    const juce::Rectangle<int> line (0, 7 + 4 - juce::roundToInt (t) / 2, 41, juce::roundToInt (t));
    // Dark pixels are the text. The 0xF1FFCC fill is bright, so it is not counted as ink.
    const auto ink = inkBounds (image, [] (juce::Colour c) { return c.getBrightness() < 0.5f; });

    ASSERT_FALSE (ink.isEmpty());
    EXPECT_TRUE (line.contains (ink)) << ink.toString() << " outside " << line.toString();
    EXPECT_NEAR (ink.getCentreX(), 20, 2);   // centred horizontally
}

TEST (ElementPainting, PanelShadowReachesBeyondTheElement)
{
    FigmaElement element;
    placeElement (element, { 0, 0, 40, 30 });
    element.svgFrames.push_back (rectangleDrawing (40, 30, "#808080"));
    element.hasShadow = true;
    element.shadow = juce::DropShadow (juce::Colours::black.withAlpha (0.7f), 32, {});

    // Painting is unclipped: the shadow is drawn around the element, up to 50 units out.
    const auto image = test::paintInto (element, { 0, 0, 140, 130 }, { 50, 50 });
    EXPECT_GT (image.getPixelAt (50 - 10, 65).getAlpha(), 15);
    EXPECT_GT (image.getPixelAt (70, 50 + 30 + 10).getAlpha(), 15);
    // A point 2 px outside the edge must be darker than one 30 px out, so the shadow fades with
    // distance.
    EXPECT_GT (image.getPixelAt (50 - 2, 65).getAlpha(), image.getPixelAt (50 - 30, 65).getAlpha());
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (70, 65), juce::Colour (0xFF808080));   // the content itself, unshaded

    // A background layer never draws its drop shadow.
    element.isBg = true;
    const auto background = test::paintInto (element, { 0, 0, 140, 130 }, { 50, 50 });
    EXPECT_EQ (background.getPixelAt (50 - 10, 65).getAlpha(), 0);
}

TEST (ElementPainting, BlackKeyShadowIsNotDrawnUnderTheKey)
{
    // A half-transparent key shows whatever is drawn under it.
    FigmaElement key;
    placeElement (key, { 0, 0, 12, 47 });
    key.svgFrames.push_back (rectangleDrawing (12, 47, "#ffffff", 0.5f));
    key.hasShadow = true;
    key.shadow = juce::DropShadow (juce::Colours::black.withAlpha (0.35f), 10, { 0, 4 });

    // The key covers x 20..32 and y 20..67 of the image.
    const auto image = test::paintInto (key, { 0, 0, 60, 90 }, { 20, 20 });

    // Inside the key near its bottom, the shadow moved 4 down would lie under it: it is cut away.
    const auto underKey = image.getPixelAt (26, 20 + 45);
    EXPECT_NEAR (underKey.getAlpha(), 128, 2);
    EXPECT_GT (underKey.getBrightness(), 0.95f);

    // Below the key the shifted shadow shows.
    EXPECT_GT (image.getPixelAt (26, 20 + 49).getAlpha(), 20);
}

TEST (ElementPainting, OverlayTintFollowsTheCorners)
{
    FigmaElement element;
    placeElement (element, { 0, 0, 40, 20 });
    // With radius 8, the corner pixels (0, 0) and (39, 19) fall outside the rounded shape, so they
    // must stay clear while the centre takes the overlay's alpha 84.
    element.cornerRadius = 8.0f;
    element.overlayColour = juce::Colours::black.withAlpha ((juce::uint8) 84);

    const auto image = test::paintInto (element, { 0, 0, 40, 20 });
    EXPECT_NEAR (image.getPixelAt (20, 10).getAlpha(), 84, 1);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (39, 19).getAlpha(), 0);
}

TEST (ElementPainting, OpacityScalesShadowAndText)
{
    struct Case { float opacity; int shadowAlpha, textAlpha; };

    // Opacity multiplies each alpha: a shadow of 200 becomes 100 at 0.5, and white text at 255
    // becomes about 128.
    for (auto c : { Case { 1.0f, 200, 255 }, Case { 0.5f, 100, 128 } })
    {
        FigmaElement shadowed;
        placeElement (shadowed, { 0, 0, 20, 20 });
        shadowed.svgFrames.push_back (rectangleDrawing (20, 20, "#ffffff"));
        shadowed.hasShadow = true;
        // The offset (10, 0) with radius 1 puts the shadow's silhouette at x 10..30, so (25, 10)
        // lies in its solid part beyond the element.
        shadowed.shadow = juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 200), 1, { 10, 0 });
        shadowed.opacity = c.opacity;

        // Right of the element, inside the shifted silhouette: the mask is fully solid there.
        const auto image = test::paintInto (shadowed, { 0, 0, 40, 20 });
        EXPECT_NEAR (image.getPixelAt (25, 10).getAlpha(), c.shadowAlpha, 1) << "opacity " << c.opacity;

        FigmaElement text;
        placeElement (text, { 0, 0, 60, 40 });
        text.textContent = "W";
        text.fontSize = 30.0f;
        text.textColour = juce::Colours::white;
        text.opacity = c.opacity;
        EXPECT_NEAR (largestAlpha (test::paintInto (text, { 0, 0, 60, 40 })), c.textAlpha, 2) << "opacity " << c.opacity;
    }
}

// Three frames but only one drawing: the drawing is used as a strip, so frame 1 moves it out of
// the 20 × 10 element. Only the overlay, which is not part of the strip, still shows.
TEST (ElementPainting, PlainDrawingAsAStripShiftsOutOfView)
{
    // "walk_down": one drawing, three frames.
    FigmaElement element;
    placeElement (element, { 0, 0, 20, 10 });
    element.numFrames = 3;
    element.svgFrames.push_back (rectangleDrawing (20, 10, "#ff0000"));
    element.overlayColour = juce::Colours::blue.withAlpha ((juce::uint8) 128);

    const auto frame0 = test::paintInto (element, { 0, 0, 20, 10 });
    EXPECT_GT (frame0.getPixelAt (10, 5).getRed(), 100);

    element.currentFrame = 1;
    const auto frame1 = test::paintInto (element, { 0, 0, 20, 10 });
    EXPECT_EQ (frame1.getPixelAt (10, 5).getRed(), 0);         // no drawing any more
    EXPECT_NEAR (frame1.getPixelAt (10, 5).getAlpha(), 128, 1);  // the overlay still paints
}

TEST (ElementPainting, RasterFramesStretchAndClamp)
{
    FigmaElement element;
    placeElement (element, { 0, 0, 8, 8 });
    element.numFrames = 2;

    for (auto colour : { juce::Colours::red, juce::Colours::lime })
    {
        // Each 2 × 2 raster is filled with one solid colour, so any stretched pixel shows which
        // frame was chosen.
        juce::Image frame (juce::Image::ARGB, 2, 2, true);
        frame.clear (frame.getBounds(), colour);
        element.rasterFrames.add (frame);
    }

    // A translucent shadow colour set before the content must not fade the picture.
    element.hasShadow = true;
    element.shadow = juce::DropShadow (juce::Colours::black.withAlpha (0.3f), 2, {});

    // Frame 7 is past the two raster frames, and the exact lime at both (1, 1) and (6, 6) shows
    // that the last frame is used and stretched over all 8 × 8.
    element.currentFrame = 7;   // beyond the frames: the last one
    const auto image = test::paintInto (element, { 0, 0, 8, 8 });
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colours::lime);
    EXPECT_EQ (image.getPixelAt (6, 6), juce::Colours::lime);
}

TEST (ElementPainting, OutlineAndRadialGradient)
{
    FigmaElement element;
    placeElement (element, { 0, 0, 40, 40 });
    element.strokeColour = juce::Colours::red;
    element.strokeWeight = 2.0f;
    element.hasRadialGradient = true;
    // The centre and edge are fractions of the 40 × 40 bounds: the centre is (20, 20) and the
    // radius is 20 px. (36, 20) is 0.8 of the way out, so it is near the black stop.
    element.gradientCentre = { 0.5f, 0.5f };
    element.gradientEdge = { 1.0f, 0.5f };
    element.gradientStops = { { 0.0f, juce::Colours::white }, { 1.0f, juce::Colours::black } };

    const auto image = test::paintInto (element, { 0, 0, 40, 40 });
    // The 2 px red stroke covers the left edge pixel, drawn over the gradient.
    EXPECT_EQ (image.getPixelAt (0, 20), juce::Colours::red);
    EXPECT_GT (image.getPixelAt (20, 20).getBrightness(), 0.9f);
    EXPECT_LT (image.getPixelAt (36, 20).getBrightness(), 0.3f);
}

TEST (ElementPainting, BackdropIsWhatLiesBehindBlurred)
{
    juce::Component root;
    root.setSize (60, 60);

    FigmaElement below, panel, above;
    placeElement (below, { 0, 0, 60, 60 });
    below.fillColour = juce::Colours::red;
    placeElement (panel, { 10, 10, 40, 40 });
    panel.hasBackgroundBlur = true;
    panel.backgroundBlur = 4.0f;
    // An alpha of 1 makes the panel's own fill negligible, so any colour seen comes from the
    // captured backdrop.
    panel.fillColour = juce::Colours::blue.withAlpha ((juce::uint8) 1);   // nearly invisible of its own
    placeElement (above, { 20, 20, 20, 20 });
    above.fillColour = juce::Colours::lime;

    // Adding in this order stacks `below` under `panel` under `above`.
    for (auto* element : { &below, &panel, &above })
        root.addAndMakeVisible (element);

    // The first paint queues the capture and shows no backdrop.
    auto first = test::paintInto (panel, { 0, 0, 40, 40 });
    EXPECT_LT (first.getPixelAt (2, 2).getAlpha(), 5);

    test::pumpMessages();
    // The capture must leave every sibling visible after it runs.
    EXPECT_TRUE (above.isVisible() && panel.isVisible() && below.isVisible());

    // Red from below, none of the element above or of the panel itself.
    auto second = test::paintInto (panel, { 0, 0, 40, 40 });
    EXPECT_GT (second.getPixelAt (20, 20).getRed(), 240);
    EXPECT_LT (second.getPixelAt (20, 20).getGreen(), 10);

    // Shown again after being hidden: captured anew.
    below.fillColour = juce::Colours::yellow;
    below.repaint();   // as every change of an element's own drawing does
    panel.setVisible (false);
    panel.setVisible (true);
    test::paintInto (panel, { 0, 0, 40, 40 });
    test::pumpMessages();
    auto third = test::paintInto (panel, { 0, 0, 40, 40 });
    EXPECT_GT (third.getPixelAt (20, 20).getGreen(), 240);
}

// The panel is destroyed while its capture is still queued. Pumping afterwards must not touch it,
// and destroying the component removes it from `root`.
TEST (ElementPainting, QueuedCaptureOfADestroyedElementDoesNothing)
{
    juce::Component root;
    root.setSize (40, 40);

    auto panel = std::make_unique<FigmaElement>();
    placeElement (*panel, { 0, 0, 40, 40 });
    panel->hasBackgroundBlur = true;
    panel->backgroundBlur = 4.0f;
    root.addAndMakeVisible (*panel);

    test::paintInto (*panel, { 0, 0, 40, 40 });
    panel.reset();
    test::pumpMessages();
    EXPECT_EQ (root.getNumChildComponents(), 0);
}
