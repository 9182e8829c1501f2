// What a busy window asks its host to repaint: only what changed (the keys whose state
// changed, the cursor and its trail, the indicators, the glow), and enough of it that
// painting just those areas each tick leaves the picture a full repaint makes.

#include "EditorTestSupport.h"
#include "support/RepaintCollector.h"

using namespace velloran::editortest;

namespace
{
juce::MidiMessage noteOn (int note) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 100); }
juce::MidiMessage noteOff (int note) { return juce::MidiMessage::noteOff (1, note); }

/** Where two images of the same size differ by more than the renderer's rounding (two
    levels in a channel): how many pixels, and around which area. A fill that crosses the
    edge of a repainted area may come out a level darker than when drawn whole; anything
    left unpainted or drawn from a stale state differs by far more. */
struct Difference
{
    int pixels = 0;
    juce::Rectangle<int> area;
};

Difference differenceBetween (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    Difference difference;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = pa.getPixelColour (x, y), q = pb.getPixelColour (x, y);
            const int largest = std::max ({ std::abs ((int) p.getRed() - (int) q.getRed()), std::abs ((int) p.getGreen() - (int) q.getGreen()),
                                            std::abs ((int) p.getBlue() - (int) q.getBlue()), std::abs ((int) p.getAlpha() - (int) q.getAlpha()) });

            if (largest > 2)
            {
                ++difference.pixels;
                difference.area = difference.area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                            : difference.area.getUnion ({ x, y, 1, 1 });
            }
        }
    }

    return difference;
}

int pixelsIn (const juce::RectangleList<int>& area)
{
    int count = 0;

    for (const auto& r : area)
        count += r.getWidth() * r.getHeight();

    return count;
}
} // namespace

// The auto walk at 32nd triplets swinging over three octaves with the test tone on, two
// keys held, a third pressed and let go on the way: each tick the window paints only the
// areas it asked for, into the picture it kept, which must then match a full repaint.
TEST (EditorRepaintArea, PaintingOnlyTheAskedAreasKeepsThePicture)
{
    for (const int width : { 800, 1200 })
    {
        PluginProcessor processor;
        prepare (processor);
        processor.userSettings.windowWidth = width;
        processor.synthEnabled = true;
        processBlock (processor, { noteOn (60), noteOn (64) });

        std::unique_ptr<PluginEditor> editor (dynamic_cast<PluginEditor*> (processor.createEditor()));
        velloran::test::RepaintCollector window (*editor);
        juce::Image kept (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        window.paintPending (kept);

        auto* keyboard = editor->getKeyboard();
        const auto keyboardArea = editor->getLocalArea (keyboard, keyboard->getLocalBounds());

        for (int tick = 0; tick < 60; ++tick)
        {
            const int note = 48 + 12 * (tick % 4 < 2 ? tick % 4 : 4 - tick % 4) + tick % 3;
            processor.lastInterval = tick % 4 < 2 ? 1 : -1;
            processor.lastTargetNote = note;
            processor.outputNote = note;
            processor.displayedOutputNote = note;

            if (tick == 20)
                processBlock (processor, { noteOn (67) });
            else if (tick == 40)
                processBlock (processor, { noteOff (67) });

            editor->refreshNow();
            keyboard->timerCallback();
            keyboard->timerCallback();

            const auto painted = window.paintPending (kept);

            juce::Image full (juce::Image::ARGB, kept.getWidth(), kept.getHeight(), true);
            {
                juce::Graphics g (full);
                editor->paintEntireComponent (g, true);
            }

            const auto difference = differenceBetween (kept, full);
            ASSERT_EQ (difference.pixels, 0) << "tick " << tick << " at " << width << ": within " << difference.area.toString()
                                             << ", painted " << painted.getBounds().toString();

            // The keyboard was repainted whole on every tick before; the cursor, its trail
            // and the glow take a fraction of that, a key pressed or let go a little more.
            const int keyboardPixels = keyboardArea.getWidth() * keyboardArea.getHeight();

            if (tick == 20 || tick == 40)
                EXPECT_LT (pixelsIn (painted), keyboardPixels / 3) << "tick " << tick << " at " << width;
            else if (tick > 0)
                EXPECT_LT (pixelsIn (painted), keyboardPixels / 4) << "tick " << tick << " at " << width;
        }
    }
}
