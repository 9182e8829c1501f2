// Cost of the editor window, painted with the software renderer into an image:
// - opening (construct, load the layout, first full paint) and closing, the first window of
//   an instance and again once that instance's shared artwork is decoded;
// - an idle open window (one 33 ms refresh tick that finds nothing to repaint), and a tick
//   that repaints the keyboard area, at 800 x 414 and 1200 x 621; CPU = time / 33 ms;
// - painting the on-screen keyboard alone.

#include "editor/PluginEditor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
void paintInto (juce::Component& component, juce::Image& image, juce::Rectangle<int> area)
{
    juce::Graphics g (image);
    g.reduceClipRegion (area);
    component.paintEntireComponent (g, true);
}

void openPaintClose (PluginProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    paintInto (*editor, image, image.getBounds());
    benchmark::DoNotOptimize (image.getPixelAt (10, 10));
}

// Each iteration opens the first window of a fresh instance with no other instance alive,
// so nothing of the artwork is decoded yet.
void BM_EditorFirstOpenAndClose (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto processor = std::make_unique<PluginProcessor>();
        state.ResumeTiming();

        openPaintClose (*processor);

        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_EditorFirstOpenAndClose)->Unit (benchmark::kMillisecond);

void BM_EditorReopenAndClose (benchmark::State& state)
{
    PluginProcessor processor;
    openPaintClose (processor);

    for (auto _ : state)
        openPaintClose (processor);
}
BENCHMARK (BM_EditorReopenAndClose)->Unit (benchmark::kMillisecond);

// Where the opening time goes: building the window alone, and one full paint of it.
void BM_EditorConstructAndClose (benchmark::State& state)
{
    PluginProcessor processor;
    openPaintClose (processor);

    for (auto _ : state)
        std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor()).reset();
}
BENCHMARK (BM_EditorConstructAndClose)->Unit (benchmark::kMillisecond);

void BM_EditorFullPaint (benchmark::State& state)
{
    PluginProcessor processor;
    processor.userSettings.windowWidth = (int) state.range (0);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);

    for (auto _ : state)
        paintInto (*editor, image, image.getBounds());
}
BENCHMARK (BM_EditorFullPaint)->Arg (800)->Arg (1200)->Unit (benchmark::kMillisecond);

// An idle open window: the refresh tick finds nothing changed and repaints nothing, so this
// is all it costs; idle CPU = this time per 33 ms tick.
void BM_EditorIdleTick (benchmark::State& state)
{
    PluginProcessor processor;
    std::unique_ptr<PluginEditor> editor (dynamic_cast<PluginEditor*> (processor.createEditor()));
    editor->refreshNow();

    for (auto _ : state)
        editor->refreshNow();

    state.counters["cpuPercent"] = benchmark::Counter (0.033 / 100.0, benchmark::Counter::kIsIterationInvariantRate
                                                                          | benchmark::Counter::kInvert);   // seconds per tick / 33 ms, in %
}
BENCHMARK (BM_EditorIdleTick)->Unit (benchmark::kMicrosecond);

// A tick while something on the keyboard changes (a key, the cursor, a flash): the tick plus
// the repaint of the keyboard's area it causes.
void BM_EditorTickWithKeyboardRepaint (benchmark::State& state)
{
    PluginProcessor processor;
    processor.userSettings.windowWidth = (int) state.range (0);
    std::unique_ptr<PluginEditor> editor (dynamic_cast<PluginEditor*> (processor.createEditor()));
    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    paintInto (*editor, image, image.getBounds());
    editor->refreshNow();

    // What an idle tick repaints: the keyboard, in window pixels.
    auto* keyboard = editor->getKeyboard();
    const auto keyboardArea = editor->getLocalArea (keyboard, keyboard->getLocalBounds());

    for (auto _ : state)
    {
        editor->refreshNow();
        paintInto (*editor, image, keyboardArea);
    }

    state.counters["cpuPercent"] = benchmark::Counter (0.033 / 100.0, benchmark::Counter::kIsIterationInvariantRate
                                                                          | benchmark::Counter::kInvert);   // seconds per tick / 33 ms, in %
    state.SetLabel (juce::String (editor->getWidth()).toStdString() + " x " + juce::String (editor->getHeight()).toStdString());
}
BENCHMARK (BM_EditorTickWithKeyboardRepaint)->Arg (800)->Arg (1200)->Unit (benchmark::kMicrosecond);

void BM_KeyboardPaint (benchmark::State& state)
{
    PluginProcessor processor;
    processor.userSettings.windowWidth = (int) state.range (0);
    std::unique_ptr<PluginEditor> editor (dynamic_cast<PluginEditor*> (processor.createEditor()));
    auto* keyboard = editor->getKeyboard();
    const float scale = (float) editor->getWidth() / 800.0f;
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) keyboard->getWidth() * scale),
                       juce::roundToInt ((float) keyboard->getHeight() * scale), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        keyboard->paintEntireComponent (g, false);
    }
}
BENCHMARK (BM_KeyboardPaint)->Arg (800)->Arg (1200)->Unit (benchmark::kMicrosecond);
} // namespace
