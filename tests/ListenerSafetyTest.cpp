// Listeners come and go on the message thread while the audio thread teaches keys; no
// notification may reach a listener after its removal returned, and audio never waits.

#include "EngineHarness.h"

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
