// When the host is told that its project changed, with the three threads that change what
// it saves: a host thread loading states, the audio thread teaching, the message thread
// looking. A change made after a load is told whatever the timing, a load alone never is.
// (Through the built plug-in and a host: HostedProjectChangeTest.)

#include "processor/ProjectChangeWatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace
{
using velloran::ProjectChangeWatch;
using velloran::SavedSettings;

/** The settings as the processor keeps them: one atomic a field (a few fields are enough). */
struct LiveSettings
{
    std::array<std::atomic<bool>, 12> keys {};
    std::atomic<int> rangeStart { 48 };

    SavedSettings read() const
    {
        SavedSettings s;
        for (size_t i = 0; i < 12; ++i)
            s.keyStates[i] = keys[i];
        s.keySnapStart = rangeStart;
        return s;
    }

    void store (const SavedSettings& s)
    {
        for (size_t i = 0; i < 12; ++i)
            keys[i] = s.keyStates[i];
        rangeStart = s.keySnapStart;
    }
};

SavedSettings withStart (int start)
{
    SavedSettings s;
    s.keySnapStart = start;
    return s;
}
} // namespace

TEST (ProjectChangeWatch, AChangeAfterALoadIsToldWhateverTheTimingAndALoadAloneNever)
{
    LiveSettings live;
    ProjectChangeWatch watch;
    std::atomic<bool> teaching { false };
    const auto look = [&] { return watch.changed ([&] { return live.read(); }, [&] { return teaching.load(); }); };
    ASSERT_FALSE (look());

    std::mt19937 random (5);
    int roundsWithEdits = 0;

    for (int round = 0; round < 3000; ++round)
    {
        const bool edits = random() % 3 != 0;
        const int loaded = 10 + round % 50, edited = 100 + round % 7;
        const int loadDelay = (int) (random() % 200), editDelay = (int) (random() % 400);
        std::atomic<bool> go { false };
        std::atomic<int> told { 0 };

        // The host loads on a thread of its own; the audio thread edits once, before,
        // during or after the load.
        std::thread host ([&] {
            while (! go) {}
            for (volatile int i = 0; i < loadDelay; ++i) {}
            watch.stateLoadStarted();
            const auto applied = withStart (loaded);
            live.store (applied);
            watch.stateLoadFinished (&applied);
        });
        std::thread audio ([&] {
            while (! go) {}
            for (volatile int i = 0; i < editDelay; ++i) {}
            if (edits)
                live.rangeStart = edited;
        });

        go = true;
        for (int i = 0; i < 50; ++i)
            told += look() ? 1 : 0;
        host.join();
        audio.join();
        told += look() ? 1 : 0;
        told += look() ? 1 : 0;

        const bool editStayed = live.rangeStart == edited;
        if (editStayed)
        {
            ++roundsWithEdits;
            ASSERT_GE (told.load(), 1) << "round " << round << ": an edit after the load was never told";
        }
        else
        {
            // The load came last: what the host's project holds now. (An edit the load
            // overwrote may have been told while it stood.)
            ASSERT_TRUE (edits || told == 0) << "round " << round << ": a load alone was told";
        }

        // The next round starts from what the host knows.
        while (look()) {}
    }

    EXPECT_GT (roundsWithEdits, 100);
}

TEST (ProjectChangeWatch, ATeachingChordIsToldOnceCompleteAndNotAtAllWhenTaughtAsItWas)
{
    LiveSettings live;
    ProjectChangeWatch watch;
    bool teaching = false;
    const auto look = [&] { return watch.changed ([&] { return live.read(); }, [&] { return teaching; }); };
    ASSERT_FALSE (look());

    // C E G taught over the held keys of C major: the first key clears the rest, the next
    // ones add; the watch looks in between.
    const auto teach = [&] (std::initializer_list<int> chord) {
        int told = 0;
        teaching = true;
        bool first = true;
        for (const int pc : chord)
        {
            if (first)
                for (auto& key : live.keys)
                    key = false;
            first = false;
            live.keys[(size_t) pc] = true;
            told += look() ? 1 : 0;
        }
        teaching = false;
        told += look() ? 1 : 0;
        told += look() ? 1 : 0;
        return told;
    };

    EXPECT_EQ (teach ({ 0, 4, 7 }), 1) << "a new chord: told once";
    EXPECT_EQ (teach ({ 0, 4, 7 }), 0) << "the same chord again: nothing saved changed";
    EXPECT_EQ (teach ({ 7, 0, 4 }), 0) << "the same keys in another order";
    EXPECT_EQ (teach ({ 2, 5, 9 }), 1);
}
