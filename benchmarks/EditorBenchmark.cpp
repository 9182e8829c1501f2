// Cost of the editor window, painted with the software renderer into an image:
// - opening (construct, load the layout, first full paint) and closing, the first window of
//   an instance and again once that instance's shared artwork is decoded;
// - an idle open window (one 33 ms refresh tick that finds nothing to repaint), and a tick
//   that repaints the keyboard area, at 800 x 414 and 1200 x 621; CPU = time / 33 ms;
// - painting the on-screen keyboard alone, and with the longest cursor trail a fast walk
//   leaves (octave and full-width swings);
// - a busy window: auto walk at 32nd triplets and 180 bpm with the test tone glowing, the
//   cursor gliding and its trail fading, in real time at 800 x 414 and 1200 x 621, painting
//   exactly what the window asks to repaint.

#include "editor/PluginEditor.h"
#include "support/RepaintCollector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <time.h>

// Under valgrind --tool=callgrind --collect-atstart=no, only the busy window's ticks are
// counted; elsewhere these do nothing.
#if __has_include(<valgrind/callgrind.h>)
 #include <valgrind/callgrind.h>
 #define VELLORAN_COUNT_TICK_BEGIN() CALLGRIND_TOGGLE_COLLECT
 #define VELLORAN_COUNT_TICK_END() CALLGRIND_TOGGLE_COLLECT
#else
 #define VELLORAN_COUNT_TICK_BEGIN()
 #define VELLORAN_COUNT_TICK_END()
#endif

namespace
{
/** This thread's CPU time: what a tick costs whatever else the machine runs meanwhile. */
double threadCpuMs()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
}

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

// 32nd-note triplets at 180 bpm: twelve steps to the beat.
constexpr double walkStepMs = 60000.0 / 180.0 / 12.0;

/** The editor's keyboard, on a clock the benchmark moves. */
class ClockedKeyboard final : public PianoKeyboard
{
public:
    double now = 0.0;

protected:
    double millisecondCounter() const override { return now; }
};

// The keyboard's paint at 1200 x 621 after a second of walking at 32nd triplets between two
// notes an octave apart (arg 12) or across the whole keyboard (arg 71): the cursor glides
// back and forth and its trail is as long as it gets. Each iteration moves the walk on by
// one 16 ms animation tick (not timed) and paints once.
void BM_KeyboardPaintWithTrail (benchmark::State& state)
{
    PluginProcessor processor;
    processor.userSettings.windowWidth = 1200;
    std::unique_ptr<PluginEditor> editor (dynamic_cast<PluginEditor*> (processor.createEditor()));
    auto* layoutKeyboard = editor->getRenderer()->findElement ("keyboard");

    ClockedKeyboard keyboard;
    keyboard.setKeys (PianoKeyboard::keysFromLayout (*layoutKeyboard));
    keyboard.loadSprites (*editor->getRenderer());
    keyboard.keysTop = 42;
    keyboard.setBounds (editor->getKeyboard()->getBounds());
    keyboard.setWalkState ({ 60 }, 60, 60, 0);

    const int swing = (int) state.range (0);
    const int low = 24, high = low + swing;
    int step = 0;

    auto advance = [&]
    {
        keyboard.now += PianoKeyboard::animationIntervalMs;

        while (step * walkStepMs <= keyboard.now)
            keyboard.setCursorNote (step++ % 2 == 0 ? high : low);

        keyboard.timerCallback();
    };

    while (keyboard.now < 1000.0)
        advance();

    const float scale = 1.5f;
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) keyboard.getWidth() * scale),
                       juce::roundToInt ((float) keyboard.getHeight() * scale), true);
    size_t longestTrail = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        advance();
        longestTrail = std::max (longestTrail, keyboard.getGhostTrail().size());
        state.ResumeTiming();

        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        keyboard.paintEntireComponent (g, false);
    }

    state.counters["trailPoints"] = (double) longestTrail;
}
BENCHMARK (BM_KeyboardPaintWithTrail)->Arg (12)->Arg (71)->Unit (benchmark::kMicrosecond);

// The busy window in real time: every 33 ms the walk (32nd triplets at 180 bpm, two keys
// held, the test tone on) has moved on by its steps, swinging across three octaves; one
// iteration is the editor's refresh tick, the keyboard's two 16 ms animation ticks of that
// time, and the paint of exactly the areas they asked to repaint, gathered as a host's
// window gathers them. The time is that work alone; the rest of each 33 ms is slept.
// cpuPercent is the average share of one core, worstTickMs the longest tick (wall clock,
// so a tick the scheduler interrupts counts whole), worstTickCpuMs the longest in CPU time
// of this thread; paintedPercent is the share of the window painted, on average, and
// paintedRectangles how many rectangles that area was made of.
void BM_BusyWindowTick (benchmark::State& state)
{
    using clock = std::chrono::steady_clock;
    constexpr auto tickLength = std::chrono::milliseconds (33);

    PluginProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    processor.userSettings.windowWidth = (int) state.range (0);
    processor.synthEnabled = true;
    processor.autoWalkEnabled = true;
    *processor.autoWalkSpeedParam = 5;
    *processor.autoWalkUnitParam = 2;

    {
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 1);
        processor.processBlock (audio, midi);
    }

    std::unique_ptr<PluginEditor> editor (dynamic_cast<PluginEditor*> (processor.createEditor()));
    velloran::test::RepaintCollector window (*editor);
    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    window.paintPending (image);
    auto* keyboard = editor->getKeyboard();

    auto nextTick = clock::now();
    int step = 0, tick = 0;
    double totalMs = 0.0, worstMs = 0.0, worstCpuMs = 0.0, paintedPixels = 0.0, paintedRectangles = 0.0;

    for (auto _ : state)
    {
        std::this_thread::sleep_until (nextTick);
        nextTick += tickLength;

        // What the audio thread has done since the last tick: the walk's steps, swinging
        // up and down by whole octaves. Counted in ticks, so that a slow tick (under a
        // profiler, on a loaded machine) sees the same steps as a quick one.
        const double elapsedMs = 33.0 * tick++;

        while (step * walkStepMs <= elapsedMs)
        {
            const int note = 48 + 12 * (step % 4 < 2 ? step % 4 : 4 - step % 4) + step % 3;
            processor.lastInterval = (step % 4 < 2) ? 1 : -1;
            processor.lastTargetNote = note;
            processor.outputNote = note;
            processor.displayedOutputNote = note;
            ++step;
        }

        const auto tickStart = clock::now();
        const double cpuStart = threadCpuMs();
        VELLORAN_COUNT_TICK_BEGIN();
        editor->refreshNow();
        keyboard->timerCallback();
        keyboard->timerCallback();
        const auto painted = window.paintPending (image);
        VELLORAN_COUNT_TICK_END();
        const double cpuMs = threadCpuMs() - cpuStart;
        const double tickMs = std::chrono::duration<double, std::milli> (clock::now() - tickStart).count();

        for (const auto& r : painted)
            paintedPixels += (double) r.getWidth() * r.getHeight();

        paintedRectangles += painted.getNumRectangles();

        state.SetIterationTime (tickMs / 1000.0);
        totalMs += tickMs;
        worstMs = std::max (worstMs, tickMs);
        worstCpuMs = std::max (worstCpuMs, cpuMs);
    }

    state.counters["cpuPercent"] = 100.0 * totalMs / (double) state.iterations() / 33.0;
    state.counters["worstTickMs"] = worstMs;
    state.counters["worstTickCpuMs"] = worstCpuMs;
    state.counters["paintedPercent"] = 100.0 * paintedPixels / (double) state.iterations()
                                       / (double) (editor->getWidth() * editor->getHeight());
    state.counters["paintedRectangles"] = paintedRectangles / (double) state.iterations();
    state.counters["trailPoints"] = (double) keyboard->getGhostTrail().size();
    state.SetLabel (juce::String (editor->getWidth()).toStdString() + " x " + juce::String (editor->getHeight()).toStdString());
}
BENCHMARK (BM_BusyWindowTick)->Arg (800)->Arg (1200)->UseManualTime()->Iterations (150)->Unit (benchmark::kMillisecond);
} // namespace
