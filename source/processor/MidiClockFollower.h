#pragma once

#include <array>
#include <cstdint>

// Follows a MIDI clock: 24 pulses to the quarter note, Start, Stop, Continue and the Song
// Position Pointer. Without a host transport (the app, or a host that reports no playing
// position) it is where the auto walk takes its tempo and its grid from.
//
// Pulses jitter by a millisecond or more on their way through drivers and cables, so the
// tempo and the phase both come from a straight line fitted through the last quarter's
// pulses, never from the last pulse interval alone.
namespace velloran
{
class MidiClockFollower
{
public:
    /** What the clock says at one sample. */
    struct Reading
    {
        bool present = false;   // pulses are arriving
        bool running = false;   // started or continued, and the first pulse since has come
        double ppq = 0.0;       // while running: the song position in quarter notes
        double bpm = 0.0;       // while present, once two pulses have come
    };

    /** Takes one MIDI message (its bytes) at a sample of the follower's own timeline: the
        caller counts samples from block to block. Other messages are ignored. */
    void handle (const std::uint8_t* data, int size, std::int64_t sample) noexcept;

    /** The clock at `sample`, which is no earlier than the last message handled. */
    Reading readAt (std::int64_t sample) const noexcept;

    /** Forgets every pulse and counts samples at this rate from now on. */
    void prepare (double sampleRate) noexcept;

    /** A clock that has sent no pulse for this many of its pulse periods (or for this long
        before its tempo is known) has gone. */
    static constexpr double periodsBeforeGone = 3.0;
    static constexpr double secondsBeforeGoneWhenUnknown = 0.5;

private:
    void pulse (std::int64_t sample) noexcept;
    bool fitLine (double& samplesPerPulse, double& sampleOfLastPulse) const noexcept;
    /** How long after its last pulse the clock counts as gone. */
    double samplesBeforeGone (bool tempoKnown, double samplesPerPulse) const noexcept;

    double sampleRate = 44100.0;

    // The last pulses of the unbroken stream, as sample times; index 0 is the oldest kept.
    // Half a quarter note: enough to smooth a millisecond of jitter, short enough that a
    // tempo ramp is followed within a millisecond or so.
    static constexpr int pulsesFitted = 12;
    // A clock starting from silence is followed from its sixth pulse (a sixteenth note):
    // the tempo of two or three jittered pulses is too rough to place a grid with.
    static constexpr int pulsesBeforeTempo = 6;
    std::array<std::int64_t, pulsesFitted> pulseSamples {};
    int pulseCount = 0;   // kept in pulseSamples, at most pulsesFitted
    int firstKept = 0;    // ring position of the oldest

    bool started = false;           // Start or Continue came and no Stop since
    std::int64_t startedAt = 0;     // when
    bool positionKnown = false;     // a pulse has come since Start or Continue
    std::int64_t nextSongPulse = 0; // the song position the next pulse stands for, in pulses
    std::int64_t lastSongPulse = 0; // the song position of the last pulse, while running
};
} // namespace velloran
