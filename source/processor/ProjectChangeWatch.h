#pragma once

#include <array>
#include <atomic>
#include <mutex>

// What the host saves for Velloran beyond its host parameters: the keys, the range, the
// switches, the learned controller and the project's own test-tone choice. Hosts hear about
// parameter changes by themselves; a change to any of these has to be announced, or a DAW
// would neither offer to save it nor autosave it.
namespace velloran
{
struct SavedSettings
{
    std::array<bool, 12> keyStates {};
    std::array<int, 12> keySnapVelocity {};
    int keySnapStart = 0, keySnapEnd = 0, releaseMode = 0, transposeMidiCC = -1;
    bool overlapNotes = false, pedalHoldsAnchor = false, autoWalkEnabled = false, modWheelToVel = false;
    bool synthEnabledFromState = false, synthEnabled = false;   // the tone counts only once the project keeps it

    bool operator== (const SavedSettings& o) const noexcept
    {
        return keyStates == o.keyStates && keySnapVelocity == o.keySnapVelocity && keySnapStart == o.keySnapStart
            && keySnapEnd == o.keySnapEnd && releaseMode == o.releaseMode && transposeMidiCC == o.transposeMidiCC
            && overlapNotes == o.overlapNotes && pedalHoldsAnchor == o.pedalHoldsAnchor && autoWalkEnabled == o.autoWalkEnabled
            && modWheelToVel == o.modWheelToVel && synthEnabledFromState == o.synthEnabledFromState
            && (! synthEnabledFromState || synthEnabled == o.synthEnabled);
    }
    bool operator!= (const SavedSettings& other) const noexcept { return ! (*this == other); }
};

/** Decides, on the message thread, when to tell the host its project changed: whenever the
    saved settings differ from the ones the host last heard of. A load tells the watch what
    it applied, which is what the host's project holds from then on; a change made after it,
    however soon, differs from that and is told. Writers on any thread (the audio thread
    teaching, the window, a host thread loading a state) only change the settings; the audio
    thread never waits here. */
class ProjectChangeWatch
{
public:
    /** A host thread starts loading a state. */
    void stateLoadStarted() noexcept { ++loads; }

    /** The load is over; `applied` is what it set (nullptr when the state was unreadable and
        nothing changed). */
    void stateLoadFinished (const SavedSettings* applied)
    {
        if (applied != nullptr)
        {
            const std::lock_guard<std::mutex> lock (loadedLock);
            loaded = *applied;
            loadedWaiting = true;
        }

        ++loads;
    }

    /** Call each refresh with a reader of the settings as they are now, and one of whether
        a teaching chord is still held (read after the settings: a chord is told once it is
        complete, and one taught again as it was changes nothing, whatever it passes
        through). True when the host must be told. */
    template <typename ReadSettings, typename ReadTeaching>
    bool changed (ReadSettings&& read, ReadTeaching&& teachingChordHeld)
    {
        const int loadsBefore = loads.load();

        // A load under way is looked at once it is over.
        if ((loadsBefore & 1) != 0)
            return false;

        {
            const std::lock_guard<std::mutex> lock (loadedLock);

            if (loadedWaiting)
            {
                heard = loaded;
                known = true;
                loadedWaiting = false;
            }
        }

        const auto now = read();

        if (loads.load() != loadsBefore)
            return false;   // read across a load: a mix of two states

        if (! known)
        {
            heard = now;
            known = true;
            return false;
        }

        if (teachingChordHeld() || now == heard)
            return false;

        heard = now;
        return true;
    }

private:
    std::atomic<int> loads { 0 };   // odd while a load is under way
    std::mutex loadedLock;          // between a loading host thread and the message thread only
    SavedSettings loaded;
    bool loadedWaiting = false;
    bool known = false;             // message thread only, as heard
    SavedSettings heard;
};
} // namespace velloran
