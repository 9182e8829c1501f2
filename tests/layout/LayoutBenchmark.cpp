// Timings of the renderer with the embedded layout: load(), a first paint of the whole
// surface (shadow masks and content images built, backdrops queued), a warm repaint
// (cached images only) at the smallest-but-one and the largest window size.
// Run: VelloranLayoutBenchmark [repetitions]

#include "layout/FigmaRenderer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <iostream>
#include <vector>

namespace
{
double millisecondsOf (const std::function<void()>& work)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    work();
    return juce::Time::getMillisecondCounterHiRes() - start;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

void paintAt (FigmaRenderer& renderer, int width)
{
    const auto scale = (float) width / 800.0f;
    juce::Image image (juce::Image::ARGB, width, juce::roundToInt (414.0f * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    renderer.root.paintEntireComponent (g, true);
}
} // namespace

int main (int argc, char** argv)
{
    auto* runtime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (runtime);

    const int repetitions = argc > 1 ? juce::jmax (1, std::atoi (argv[1])) : 5;

    for (int width : { 800, 1200 })
    {
        std::vector<double> loads, firstPaints, warmPaints;

        for (int i = 0; i < repetitions; ++i)
        {
            FigmaRenderer renderer;
            loads.push_back (millisecondsOf ([&] { renderer.load(); }));
            firstPaints.push_back (millisecondsOf ([&] { paintAt (renderer, width); }));
            warmPaints.push_back (millisecondsOf ([&] { paintAt (renderer, width); }));
        }

        std::cout << width << " x " << juce::roundToInt (414.0f * (float) width / 800.0f)
                  << ": load " << median (loads) << " ms, first paint " << median (firstPaints)
                  << " ms, warm repaint " << median (warmPaints) << " ms (median of " << repetitions << ")\n";
    }

    return 0;
}
