// How long one full paint of the keyboard takes, as the editor's 33 ms refresh repaints it:
// inside the layout scaled to the window (1.0 and 1.5), idle and while playing (a held
// chord, the anchor, the cursor in mid-glide with its trail), with the key layer cached
// and drawn directly. Run by hand: VelloranKeyboardBenchmark [paints per figure]

#include "KeyboardTestSupport.h"

#include <cstdio>

using namespace velloran::keyboardtest;

namespace
{
/** Milliseconds of processor time per paint of the keyboard in a layout scaled by `scale`. */
double millisecondsPerPaint (ClockedKeyboard& keyboard, juce::Component& window, juce::Component& root, float scale, int paints)
{
    window.setSize (juce::roundToInt (800.0f * scale), juce::roundToInt (414.0f * scale));
    root.setTransform (juce::AffineTransform::scale (scale));
    juce::Image target (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);

    auto paintOnce = [&]
    {
        // The keyboard's area only, as a repaint of the keyboard would.
        juce::Graphics g (target);
        g.reduceClipRegion (window.getLocalArea (&keyboard, keyboard.getLocalBounds()));
        window.paintEntireComponent (g, false);
    };

    paintOnce();   // fills the cache, as the first paint after a change does

    const auto start = std::clock();

    for (int i = 0; i < paints; ++i)
        paintOnce();

    return 1000.0 * (double) (std::clock() - start) / CLOCKS_PER_SEC / paints;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    const auto paints = argc > 1 ? juce::jmax (1, std::atoi (argv[1])) : 200;

    juce::Component window, root;
    root.setBounds (0, 0, 800, 414);
    window.addAndMakeVisible (root);
    ClockedKeyboard keyboard;
    root.addAndMakeVisible (keyboard);
    setUpLikeEditor (keyboard, embeddedRenderer());

    auto report = [&] (const char* state)
    {
        for (auto cached : { false, true })
        {
            keyboard.setKeyLayerCached (cached);

            for (auto scale : { 1.0f, 1.5f })
                std::printf ("%-8s %-7s scale %.1f: %.3f ms per paint\n", state, cached ? "cached" : "direct", (double) scale,
                             millisecondsPerPaint (keyboard, window, root, scale, paints));
        }
    };

    report ("idle");

    keyboard.setCursorNote (60);
    keyboard.setWalkState ({ 60, 64, 67 }, 60, 64, 1);
    keyboard.setCursorNote (67);
    keyboard.now += 60.0;
    keyboard.timerCallback();
    std::printf ("(trail of %d points)\n", (int) keyboard.getGhostTrail().size());

    report ("playing");
    return 0;
}
