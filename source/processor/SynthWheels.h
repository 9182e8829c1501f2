#pragma once

#include <array>

// The pitch and mod wheels as the synth behind Velloran last got them and as the player
// last set them, per MIDI channel. While the auto walk steers with a wheel it keeps that
// wheel from the synth, so the synth must rest meanwhile and get the player's wheel back
// after: a synth left bent would bend every note that follows.
namespace velloran
{
class SynthWheels
{
public:
    enum Wheel { pitch = 0, mod = 1 };
    static constexpr int restValue (Wheel wheel) noexcept { return wheel == pitch ? 8192 : 0; }

    SynthWheels() noexcept
    {
        for (const auto wheel : { pitch, mod })
        {
            player[wheel].fill (restValue (wheel));
            synth[wheel].fill (restValue (wheel));
        }
    }

    /** A wheel message arrived on `channel` (1 … 16), passed on to the synth or kept from it. */
    void received (Wheel wheel, int channel, int value, bool passedOn) noexcept
    {
        player[wheel][index (channel)] = value;

        if (passedOn)
            synth[wheel][index (channel)] = value;
    }

    /** Calls `send (wheel, channel, value)` for each wheel whose holder changed: a wheel the
        walk takes goes to rest at the synth, one it lets go shows the player's again. Does
        nothing while neither changes hands (every message call costs a compare). */
    template <typename Send>
    void follow (bool walkHoldsPitch, bool walkHoldsMod, Send&& send)
    {
        const std::array<bool, 2> holds { walkHoldsPitch, walkHoldsMod };

        if (holds == heldByWalk)
            return;

        for (const auto wheel : { pitch, mod })
        {
            if (holds[wheel] == heldByWalk[wheel])
                continue;

            for (int i = 0; i < 16; ++i)
            {
                const int wanted = holds[wheel] ? restValue (wheel) : player[wheel][(size_t) i];

                if (synth[wheel][(size_t) i] != wanted)
                {
                    synth[wheel][(size_t) i] = wanted;
                    send (wheel, i + 1, wanted);
                }
            }
        }

        heldByWalk = holds;
    }

private:
    static size_t index (int channel) noexcept { return (size_t) ((channel - 1) & 15); }

    std::array<std::array<int, 16>, 2> player {}, synth {};
    std::array<bool, 2> heldByWalk { false, false };
};
} // namespace velloran
