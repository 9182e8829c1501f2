// The caches the window draws from (the layout elements' prescaled layers, the keyboard's
// key layer, the glow): a busy frame shows the pixels of painting everything directly,
// after every kind of change and at every desktop and host scale, a window opened again
// copies only the layers that show what it shows, and a busy tick draws no unchanged
// element again.

#include "EditorTestSupport.h"

#include "layout/PrescaledLayer.h"
#include "layout/SharedArtwork.h"

using namespace velloran::editortest;

namespace
{
juce::Image paintWindow (PluginEditor& editor)
{
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g (image);
    editor.paintEntireComponent (g, true);
    return image;
}

/** Every cache of the window off for good: the layout elements' layers, the keyboard's key
    layer and the glow's resampled picture. */
void turnEveryCacheOff (PluginEditor& editor)
{
    for (auto* element : editor.getRenderer()->getElements())
        element->setCachedComponentImage (nullptr);

    editor.getKeyboard()->setKeyLayerCached (false);
    editor.getTestToneGlow()->setPrescaled (false);
}

/** The window painted again with everything drawing itself directly, as before any cache
    existed. The caches are gone afterwards. */
juce::Image paintWindowDirectly (PluginEditor& editor)
{
    turnEveryCacheOff (editor);
    return paintWindow (editor);
}

/** The largest difference of any channel of any pixel. */
int largestDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return 256;

    int largest = 0;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = da.getPixelColour (x, y), q = db.getPixelColour (x, y);
            largest = juce::jmax (largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()));
            largest = juce::jmax (largest, std::abs (p.getAlpha() - q.getAlpha()));
        }

    return largest;
}

/** Two keys held, the walk on at 32nd triplets, the test tone on. */
void startBusyWalk (PluginProcessor& processor)
{
    prepare (processor);
    processor.synthEnabled = true;
    processor.autoWalkEnabled = true;
    *processor.autoWalkSpeedParam = 5;
    *processor.autoWalkUnitParam = 2;
    processBlock (processor, { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100),
                               juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100) });
}

/** One busy tick: the walk stepped to `note` (up or down), the window refreshed and the
    keyboard's animation moved on. */
void walkTo (PluginProcessor& processor, PluginEditor& editor, int note, int interval)
{
    processor.lastInterval = interval;
    processor.lastTargetNote = note;
    processor.outputNote = note;
    processor.displayedOutputNote = note;
    editor.refreshNow();
    editor.getKeyboard()->timerCallback();
}

// A translucent layer (a shadow, a panel's glass) is composited onto a clear image and
// then onto the window, instead of straight onto the window: 8-bit rounding moves about
// one pixel in seven by one step, a few by two or three, never more.
constexpr int roundingTolerance = 3;

struct PixelDifference
{
    int pixels = 0;    // pixels differing by more than the rounding tolerance
    int largest = 0;   // largest difference of any channel
};

PixelDifference differenceBetween (const juce::Image& a, const juce::Image& b)
{
    PixelDifference difference;

    if (a.getBounds() != b.getBounds())
        return { a.getWidth() * a.getHeight(), 256 };

    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = da.getPixelColour (x, y), q = db.getPixelColour (x, y);
            const auto largest = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                             std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()));
            difference.largest = juce::jmax (difference.largest, largest);
            difference.pixels += largest > roundingTolerance ? 1 : 0;
        }

    return difference;
}

/** A cached frame shows the direct paint's picture: no pixel further off than the rounding
    above, but for the renderer's own rounding of curves, which comes out a hair different
    at another place of the device and moves a few single pixels along some edges (a few
    dozen in a window; a layer drawn at the wrong scale or offset moves tens of thousands). */
void expectSamePicture (const juce::Image& cached, const juce::Image& direct)
{
    const auto difference = differenceBetween (cached, direct);
    EXPECT_LE (difference.pixels, cached.getWidth() * cached.getHeight() / 10000)
        << difference.pixels << " pixels differ by more than " << roundingTolerance << " levels, up to " << difference.largest;
}
} // namespace

TEST (EditorPaintCache, EveryChangeShowsTheSamePixelsAsADirectPaint)
{
    struct Case
    {
        const char* what;
        std::function<void (PluginProcessor&, PluginEditor&)> change;
    };

    const Case cases[] {
        { "a busy tick: indicators moved and tinted, glow flared", [] (PluginProcessor& p, PluginEditor& e) { walkTo (p, e, 72, 1); } },
        { "toggles and the lit speed changed", [] (PluginProcessor& p, PluginEditor& e)
          {
              p.autoWalkEnabled = false;
              p.modWheelToVel = true;
              p.releaseMode = 0;
              *p.autoWalkSpeedParam = 1;
              e.refreshNow();
          } },
        { "the transpose text changed", [] (PluginProcessor& p, PluginEditor& e) { *p.transposeParam = -7; e.refreshNow(); } },
        { "the wheel moved", [] (PluginProcessor& p, PluginEditor& e) { p.modWheelValue = 100; e.refreshNow(); } },
        { "a panel hovered", [] (PluginProcessor&, PluginEditor& e)
          {
              auto* panel = e.getRenderer()->findElement ("synth_lead_mode");
              panel->hovered = true;
              panel->updateFrame();
          } },
        { "the window made smaller", [] (PluginProcessor&, PluginEditor& e) { e.setSize (1000, 518); } },
        { "the window made larger", [] (PluginProcessor&, PluginEditor& e) { e.setSize (1100, 569); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SettingsFolder settings;
        PluginProcessor processor;
        processor.userSettings.windowWidth = 1200;
        startBusyWalk (processor);

        withEditor (processor, [&] (PluginEditor& editor)
        {
            walkTo (processor, editor, 60, -1);
            paintWindow (editor);   // every layer drawn once, for the change to make stale

            c.change (processor, editor);
            const auto copied = paintWindow (editor);
            const auto direct = paintWindowDirectly (editor);

            expectSamePicture (copied, direct);
        });
    }
}

TEST (EditorPaintCache, AWindowOpenedAgainShowsItsOwnStateNotTheLastWindowsPictures)
{
    // The elements' layers outlive a window in the shared artwork; the next window may copy
    // them only where it shows the very same thing at the same place on the pixel grid.
    struct Case
    {
        const char* what;
        std::function<void (PluginProcessor&)> change;
        bool reusesEveryLayer;
    };

    const Case cases[] {
        { "nothing changed", [] (PluginProcessor&) {}, true },
        { "toggles and the lit speed changed", [] (PluginProcessor& p)
          {
              p.autoWalkEnabled = false;
              p.modWheelToVel = true;
              p.releaseMode = 0;
              *p.autoWalkSpeedParam = 1;
          }, false },
        { "the transpose text changed", [] (PluginProcessor& p) { *p.transposeParam = -7; }, false },
        { "the wheel moved", [] (PluginProcessor& p) { p.modWheelValue = 100; }, false },
        { "opened smaller", [] (PluginProcessor& p) { p.userSettings.windowWidth = 800; }, false },
        { "opened at a size between pixels", [] (PluginProcessor& p) { p.userSettings.windowWidth = 1100; }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SettingsFolder settings;
        PluginProcessor processor;
        processor.userSettings.windowWidth = 1200;
        startBusyWalk (processor);
        const juce::SharedResourcePointer<SharedArtwork> artwork;

        withEditor (processor, [&] (PluginEditor& editor)
        {
            walkTo (processor, editor, 60, -1);
            paintWindow (editor);
        });

        processor.userSettings.windowWidth = 1200;   // saving the settings on close read the stored width back
        c.change (processor);
        const auto imagesBefore = artwork->layers.getNumImages();

        withEditor (processor, [&] (PluginEditor& editor)
        {
            walkTo (processor, editor, 60, -1);
            const auto copied = paintWindow (editor);

            if (c.reusesEveryLayer)
                EXPECT_EQ (artwork->layers.getNumImages(), imagesBefore) << "every layer came from the first window";

            expectSamePicture (copied, paintWindowDirectly (editor));
        });
    }
}

TEST (EditorPaintCache, AWindowOpenedAgainCapturesItsOwnBackdrops)
{
    // The glass panels' layers come from the first window without a backdrop; the second
    // window must still capture what lies behind them and show it, as the first did.
    SettingsFolder settings;
    PluginProcessor processor;
    prepare (processor);
    processor.userSettings.windowWidth = 1200;

    const auto settledPicture = [&processor]
    {
        juce::Image picture;
        processor.userSettings.windowWidth = 1200;

        withEditor (processor, [&] (PluginEditor& editor)
        {
            paintWindow (editor);   // queues the captures
            pump();
            picture = paintWindow (editor);
        });

        return picture;
    };

    const auto first = settledPicture();
    const auto second = settledPicture();
    EXPECT_EQ (largestDifference (first, second), 0);
}

TEST (EditorPaintCache, ABusyTickDrawsNoUnchangedElementAgain)
{
    SettingsFolder settings;
    PluginProcessor processor;
    processor.userSettings.windowWidth = 1200;
    startBusyWalk (processor);

    withEditor (processor, [&] (PluginEditor& editor)
    {
        auto renderCount = [&] (const char* name)
        {
            auto* layer = dynamic_cast<PrescaledLayer*> (editor.getRenderer()->findElement (name)->getCachedComponentImage());
            return layer != nullptr ? layer->getRenderCount() : -1;
        };

        walkTo (processor, editor, 60, -1);
        paintWindow (editor);
        const int background = renderCount ("background"), panel = renderCount ("synth_lead_mode");
        ASSERT_GT (background, 0);
        ASSERT_GT (panel, 0);

        // The indicators, children of the background, move and flash on every step; the
        // glow over the panel fades.
        for (int step = 0; step < 8; ++step)
        {
            walkTo (processor, editor, step % 2 == 0 ? 72 : 48, step % 2 == 0 ? 1 : -1);
            paintWindow (editor);
        }

        EXPECT_EQ (renderCount ("background"), background);
        EXPECT_EQ (renderCount ("synth_lead_mode"), panel);
        EXPECT_GT (renderCount ("walk_up"), 0);
    });
}

TEST (EditorPaintCache, TheGlowIsTheSamePictureAsResampledDirectly)
{
    // A parent scaled like the window's layout, the glow between pixels (x 7 at 1.5).
    juce::Component parent;
    parent.setBounds (0, 0, 120, 80);
    parent.setTransform (juce::AffineTransform::scale (1.5f));

    PluginEditor::GlowComponent glow;
    glow.image = juce::Image (juce::Image::ARGB, 60, 30, true);
    {
        juce::Graphics g (glow.image);
        g.setGradientFill (juce::ColourGradient (juce::Colours::lime, 0.0f, 0.0f, juce::Colours::transparentWhite, 60.0f, 30.0f, true));
        g.fillRoundedRectangle (2.0f, 2.0f, 56.0f, 26.0f, 13.0f);
    }
    glow.setBounds (7, 5, 60, 30);
    parent.addAndMakeVisible (glow);

    juce::Image copied (juce::Image::ARGB, 180, 120, true), direct (juce::Image::ARGB, 180, 120, true);

    for (int pass = 0; pass < 2; ++pass)   // the second pass copies the kept picture
    {
        copied.clear (copied.getBounds());
        juce::Graphics g (copied);
        g.addTransform (parent.getTransform());
        parent.paintEntireComponent (g, true);
    }

    {
        juce::Graphics g (direct);
        g.addTransform (parent.getTransform());
        g.reduceClipRegion (glow.getBounds());
        g.drawImageTransformed (glow.image, juce::AffineTransform::translation (7.0f, 5.0f));
    }

    EXPECT_LE (largestDifference (copied, direct), roundingTolerance);
    EXPECT_GT (copied.getPixelAt (60, 30).getAlpha(), 0);
}

namespace
{
/** The window painted onto the device as its peer paints it: the platform's scale, then
    the framework's own window paint, which fits the window's size to the peer's. */
juce::Image paintThroughPeer (juce::Component& window)
{
    auto* peer = window.getPeer();
    const auto platformScale = peer->getPlatformScaleFactor();
    const auto device = (peer->getBounds().withZeroOrigin().toDouble() * platformScale).getSmallestIntegerContainer();
    juce::Image image (juce::Image::ARGB, device.getWidth(), device.getHeight(), true);

    {
        juce::LowLevelGraphicsSoftwareRenderer context (image);
        context.addTransform (juce::AffineTransform::scale ((float) platformScale));
        peer->handlePaint (context);
    }

    return image;
}

/** The editor as a host shows it at its own scale: the editor scaled inside a window made
    as large as the scaled editor, as the plug-in wrapper does. */
struct HostScaledWindow
{
    HostScaledWindow (int width, float hostScale)
    {
        installQuietXErrorHandler();
        prepare (processor);
        processor.userSettings.windowWidth = width;
        editor.reset (dynamic_cast<PluginEditor*> (processor.createEditor()));
        editor->setScaleFactor (hostScale);
        window.addAndMakeVisible (*editor);
        window.setBounds (editor->getBoundsInParent().withPosition (50, 50));
        window.addToDesktop (0);
        installQuietXErrorHandler();
        window.setVisible (true);

        for (int i = 0; i < 100 && ! window.isShowing(); ++i)
            pump (10);
    }

    ~HostScaledWindow()
    {
        editor.reset();
        window.removeFromDesktop();
        pump (20);
    }

    SettingsFolder settings;
    PluginProcessor processor;
    juce::Component window;
    std::unique_ptr<PluginEditor> editor;
};

/** Sets the desktop's scale for as long as it lives (a window opened meanwhile uses it). */
struct DesktopScale
{
    explicit DesktopScale (float scale) { juce::Desktop::getInstance().setGlobalScaleFactor (scale); }
    ~DesktopScale() { juce::Desktop::getInstance().setGlobalScaleFactor (1.0f); }
};
} // namespace

// Windows users run at 125, 150 and 175 %, hosts scale the plug-in's window themselves, and
// the framework rounds the window's pixel size, so that a window is scaled slightly
// differently across and down. A frame painted from the caches must still be the frame
// painted directly with every cache off, on the device's own pixels.
TEST (EditorPaintCache, CachedFramesMatchADirectPaintAtEveryDisplayScale)
{
    struct Case { float desktopScale; float hostScale; int width; };
    std::vector<Case> cases;

    for (const float desktopScale : { 1.0f, 1.25f, 1.5f, 1.75f, 2.0f })
        for (const int width : { 600, 800, 1200 })
            cases.push_back ({ desktopScale, 1.0f, width });

    for (const float hostScale : { 1.25f, 1.5f, 1.75f, 2.0f })
        for (const int width : { 600, 800, 1200 })
            cases.push_back ({ 1.0f, hostScale, width });

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("desktop " + juce::String (c.desktopScale) + ", host " + juce::String (c.hostScale) + ", "
                      + juce::String (c.width) + " wide");
        const DesktopScale desktop (c.desktopScale);
        HostScaledWindow host (c.width, c.hostScale);
        auto& editor = *host.editor;

        startBusyWalk (host.processor);
        walkTo (host.processor, editor, 60, -1);
        paintThroughPeer (host.window);   // every cache filled once
        walkTo (host.processor, editor, 72, 1);

        const auto cached = paintThroughPeer (host.window);
        turnEveryCacheOff (editor);
        const auto direct = paintThroughPeer (host.window);

        expectSamePicture (cached, direct);
    }
}

TEST (EditorPaintCache, ChangingTheScaleAtAFixedSizeRedrawsEveryCache)
{
    struct Case { const char* what; float desktopBefore, desktopAfter, hostBefore, hostAfter; };
    const Case cases[] {
        { "desktop 125 % to 175 %", 1.25f, 1.75f, 1.0f, 1.0f },
        { "desktop 150 % to 100 %", 1.5f, 1.0f, 1.0f, 1.0f },
        { "host 1.5 to 1.75", 1.0f, 1.0f, 1.5f, 1.75f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const DesktopScale desktop (c.desktopBefore);
        HostScaledWindow host (800, c.hostBefore);
        auto& editor = *host.editor;
        startBusyWalk (host.processor);
        walkTo (host.processor, editor, 60, -1);
        paintThroughPeer (host.window);

        juce::Desktop::getInstance().setGlobalScaleFactor (c.desktopAfter);
        editor.setScaleFactor (c.hostAfter);
        host.window.setSize (editor.getBoundsInParent().getWidth(), editor.getBoundsInParent().getHeight());
        pump (40);
        ASSERT_EQ (editor.getWidth(), 800);
        walkTo (host.processor, editor, 72, 1);

        const auto cached = paintThroughPeer (host.window);
        turnEveryCacheOff (editor);
        const auto direct = paintThroughPeer (host.window);
        expectSamePicture (cached, direct);
    }
}
