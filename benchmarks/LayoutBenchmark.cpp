// Cost of the layout renderer on the embedded design: load() with nothing decoded yet and
// with the process's shared artwork already decoded by a window still open; a first paint of
// the whole surface (content images and shadows made, backdrops queued) and a warm
// repaint, at 800 x 414 and 1200 x 621.

#include "layout/FigmaRenderer.h"

#include <benchmark/benchmark.h>

namespace
{
void paintAt (FigmaRenderer& renderer, juce::Image& image)
{
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale ((float) image.getWidth() / 800.0f));
    renderer.root.paintEntireComponent (g, true);
}

juce::Image surfaceOfWidth (int width)
{
    return { juce::Image::ARGB, width, juce::roundToInt ((float) width * 414.0f / 800.0f), true };
}

void BM_LayoutLoadCold (benchmark::State& state)
{
    for (auto _ : state)
    {
        // A cache of its own: every file is decoded again, as for the first window.
        FigmaRenderer renderer (velloran::findEmbeddedResource);
        benchmark::DoNotOptimize (renderer.load());
    }
}
BENCHMARK (BM_LayoutLoadCold)->Unit (benchmark::kMillisecond);

void BM_LayoutLoadShared (benchmark::State& state)
{
    FigmaRenderer earlierWindow;   // holds the shared artwork, decoded once
    earlierWindow.load();

    for (auto _ : state)
    {
        FigmaRenderer renderer;
        benchmark::DoNotOptimize (renderer.load());
    }
}
BENCHMARK (BM_LayoutLoadShared)->Unit (benchmark::kMillisecond);

void BM_LayoutFirstPaint (benchmark::State& state)
{
    auto image = surfaceOfWidth ((int) state.range (0));

    for (auto _ : state)
    {
        state.PauseTiming();
        auto renderer = std::make_unique<FigmaRenderer>();
        renderer->load();
        state.ResumeTiming();

        paintAt (*renderer, image);

        state.PauseTiming();
        renderer.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_LayoutFirstPaint)->Arg (800)->Arg (1200)->Unit (benchmark::kMillisecond);

void BM_LayoutWarmRepaint (benchmark::State& state)
{
    auto image = surfaceOfWidth ((int) state.range (0));
    FigmaRenderer renderer;
    renderer.load();
    paintAt (renderer, image);

    for (auto _ : state)
        paintAt (renderer, image);
}
BENCHMARK (BM_LayoutWarmRepaint)->Arg (800)->Arg (1200)->Unit (benchmark::kMillisecond);
} // namespace
