// Listeners come and go on the message thread while the audio thread teaches keys; no
// notification may reach a listener after its removal returned, and audio never waits.

#include "EngineHarness.h"
#include "OutputChecker.h"

#include <gtest/gtest.h>

#include <thread>

using namespace velloran::test;

namespace
{
struct CheckedListener final : PluginProcessor::KeyStateListener
{
    std::atomic<bool> registered { false };
    std::atomic<int> calls { 0 }, callsWhileUnregistered { 0 };

    void keyStatesChanged() override
    {
        ++calls;
        if (! registered)
            ++callsWhileUnregistered;
    }
};
} // namespace

TEST (ListenerSafety, AddingAndRemovingWhileTheAudioThreadTeaches)
{
    EngineHarness h (48000.0, 64);
    CheckedListener listener;
    std::atomic<bool> stop { false };

    std::thread audio ([&] {
        int note = 30;
        while (! stop)
        {
            h.process ({ noteOn (note, 0), noteOff (note, 10) });
            note = note == 40 ? 30 : note + 1;
        }
    });

    for (int i = 0; i < 20000; ++i)
    {
        listener.registered = true;
        h.processor.addKeyStateListener (&listener);
        std::this_thread::yield();
        h.processor.removeKeyStateListener (&listener);
        listener.registered = false;
    }

    stop = true;
    audio.join();

    EXPECT_EQ (listener.callsWhileUnregistered, 0);
    EXPECT_GT (listener.calls, 0);
}

TEST (ListenerSafety, StateAndEditorWritesFromOtherThreadsWhileProcessing)
{
    // The host may save and load state on any thread, and the editor writes switches and
    // the range, all while audio runs. Under ThreadSanitizer this must be race-free; in any
    // build the output must stay balanced throughout, and nothing may sound at the end.
    EngineHarness h (48000.0, 128);
    juce::MemoryBlock state;
    h.processor.getStateInformation (state);
    std::atomic<bool> stop { false };
    OutputChecker checker;
    std::string firstProblem;

    std::thread audio ([&] {
        juce::Random random (3);
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> buffer (2, 128);

        auto play = [&] (std::initializer_list<juce::MidiMessage> events) {
            midi.clear();
            for (const auto& event : events)
                midi.addEvent (event, (int) event.getTimeStamp());
            h.processor.processBlock (buffer, midi);
            if (const auto problem = checker.addBlock (midi, 128); ! problem.empty() && firstProblem.empty())
                firstProblem = problem;
        };

        while (! stop)
            play ({ noteOn (30 + random.nextInt (80), 0), noteOff (30 + random.nextInt (80), 60),
                    controller (1, random.nextInt (128), 70) });

        // Every key up, on screen as well; then time for the last overlaps to end.
        for (int note = 0; note < 128; ++note)
            play ({ noteOff (note, 0), controller (64, 0, 1) });
        for (int i = 0; i < 4; ++i)
            play ({});
    });

    std::thread host ([&] {
        for (int i = 0; i < 300; ++i)
        {
            juce::MemoryBlock saved;
            h.processor.getStateInformation (saved);
            h.processor.setStateInformation (state.getData(), (int) state.getSize());
        }
    });

    for (int i = 0; i < 3000; ++i)
    {
        h.processor.autoWalkEnabled = (i & 1) != 0;
        h.processor.releaseMode = i & 1;
        h.processor.keySnapEnd = 90 + i % 6;
        h.processor.modWheelValue = i % 128;
        h.processor.pitchWheelValue = (i * 7) % 16384;
        h.processor.keySnapAdditive = (i & 2) != 0;
        h.processor.keyboardState.noteOn (1, 40 + i % 40, 0.8f);
        h.processor.keyboardState.noteOff (1, 40 + i % 40, 0.0f);
        juce::ignoreUnused (h.processor.getPressedNotes(), h.processor.displayedOutputNote.load());
    }

    host.join();
    stop = true;
    audio.join();

    EXPECT_EQ (firstProblem, "");
    EXPECT_EQ (checker.hangingNotes(), std::vector<std::string> {});
    EXPECT_GT (checker.noteOnsSeen(), 0);
}

TEST (ListenerSafety, AHostRecallingStateWhileTheWindowSwitchesTheTone)
{
    // A project without a tone choice of its own takes the machine's when it is loaded, on
    // whatever thread the host loads it, while the window may be switching the tone: under
    // ThreadSanitizer this must be race-free.
    PluginProcessor p;
    p.synthEnabledFromState = false;
    juce::MemoryBlock state;
    p.getStateInformation (state);

    std::thread host ([&] {
        for (int i = 0; i < 200; ++i)
            p.setStateInformation (state.getData(), (int) state.getSize());
    });

    for (int i = 0; i < 200; ++i)
        p.switchTestTone ((i & 1) != 0);

    host.join();
    p.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FALSE (p.synthEnabledFromState.load());
    EXPECT_TRUE (p.synthEnabled.load()) << "the machine's last choice: on";
}
