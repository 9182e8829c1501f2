// When the notes played are worth saying: at most one sentence a second, the notes of
// that moment, nothing twice without silence between.

#include "accessibility/NoteAnnouncer.h"
#include "accessibility/NoteNames.h"

#include <gtest/gtest.h>

using velloran::NoteAnnouncer;

TEST (NoteAnnouncer, SpeaksAtAPaceSpeechCanFollow)
{
    struct Step
    {
        juce::uint32 at;
        std::vector<int> played;
        int sounding;
        const char* said;   // "" for nothing
    };

    const Step steps[] {
        { 0,    { 48 },     50, "Playing C2; sounding D2" },
        { 100,  { 48 },     50, "" },                            // unchanged
        { 200,  { 48 },     52, "" },                            // too soon after the last
        { 600,  { 48 },     53, "" },
        { 1000, { 48 },     55, "Playing C2; sounding G2" },     // the notes of this moment
        { 1100, {},         -1, "" },                            // silence is not announced
        { 2100, {},         55, "Sounding G2" },                 // the same note after silence is news
        { 2200, {},         55, "" },
        { 3200, { 49, 61 }, 55, "Playing C sharp 2, C sharp 3; sounding G2" },
    };

    NoteAnnouncer announcer;

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.at);
        EXPECT_EQ (announcer.update (step.played, step.sounding, step.at), step.said);
    }
}

TEST (NoteAnnouncer, AnAutoWalkAt32ndsIsSaidOncePerSecond)
{
    NoteAnnouncer announcer;
    int said = 0;

    // Ten seconds of 1/32 notes at 120 bpm: a new note every 62.5 ms, checked every 100 ms.
    for (juce::uint32 now = 0; now < 10000; now += 100)
        if (announcer.update ({ 60 }, 48 + (int) (now / 62) % 24, now).isNotEmpty())
            ++said;

    EXPECT_LE (said, 10);
    EXPECT_GE (said, 9);
}

TEST (NoteNames, ReadTheWayTheKeyboardLabelsThem)
{
    EXPECT_EQ (velloran::spokenNoteName (24), "C0");
    EXPECT_EQ (velloran::spokenNoteName (48), "C2");
    EXPECT_EQ (velloran::spokenNoteName (61), "C sharp 3");
    EXPECT_EQ (velloran::spokenNoteName (95), "B5");
    EXPECT_EQ (velloran::spokenNoteName (12), "C-1");
}
