#pragma once

#include <array>
#include <bitset>
#include <cstddef>

// Which (channel, key) pairs are sounding at the plug-in's MIDI output. Every note-on and
// note-off Velloran sends is checked against it, so the stream a receiver gets stays
// balanced whatever the walk, the clock and the host do: no second note-on for a key that
// sounds, no note-off for a key that is silent.
namespace velloran
{
class SoundingNotes
{
public:
    bool isOn (int channel, int note) const noexcept    { return valid (channel, note) && keys[index (channel)].test ((std::size_t) note); }
    void setOn (int channel, int note) noexcept         { if (valid (channel, note)) keys[index (channel)].set ((std::size_t) note); }
    void setOff (int channel, int note) noexcept        { if (valid (channel, note)) keys[index (channel)].reset ((std::size_t) note); }
    bool empty() const noexcept
    {
        for (const auto& channel : keys)
            if (channel.any())
                return false;
        return true;
    }

    /** Calls fn (channel, note) for every sounding key, channels 1 … 16, low notes first. */
    template <typename Function>
    void forEach (Function&& fn) const
    {
        for (int channel = 1; channel <= 16; ++channel)
            if (keys[index (channel)].any())
                for (int note = 0; note < 128; ++note)
                    if (keys[index (channel)].test ((std::size_t) note))
                        fn (channel, note);
    }

private:
    static constexpr bool valid (int channel, int note) noexcept { return channel >= 1 && channel <= 16 && note >= 0 && note < 128; }
    static constexpr std::size_t index (int channel) noexcept    { return (std::size_t) (channel - 1); }

    std::array<std::bitset<128>, 16> keys;
};
} // namespace velloran
