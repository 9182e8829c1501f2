#pragma once

#include <array>
#include <atomic>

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
    saved settings differ from the ones the host last heard of, unless the host itself
    brought them by loading a state. Writers on any thread (the audio thread teaching, the
    window, a host thread loading a state) only change the settings; nothing waits. */
class ProjectChangeWatch
{
public:
    /** The host is about to load, or has just loaded, a state (any thread). */
    void stateLoadStarted() noexcept { ++loads; }
    void stateLoadFinished() noexcept { ++loads; }

    /** Call with the settings as they are now, each refresh; true when the host must be told. */
    template <typename ReadSettings>
    bool changed (ReadSettings&& read)
    {
        const int loadsBefore = loads.load();
        const auto now = read();
        // A load under way, or one since the last look, brought what the host's project
        // holds already: that becomes what the host knows.
        const bool loaded = (loadsBefore & 1) != 0 || loadsBefore != loadsSeen || loads.load() != loadsBefore;
        loadsSeen = loadsBefore;

        if (! known || loaded)
        {
            heard = now;
            known = true;
            return false;
        }

        if (now == heard)
            return false;

        heard = now;
        return true;
    }

private:
    std::atomic<int> loads { 0 };   // odd while a load is under way
    int loadsSeen = 0;
    bool known = false;
    SavedSettings heard;
};
} // namespace velloran
