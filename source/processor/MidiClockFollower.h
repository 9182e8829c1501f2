#pragma once

#include <array>
#include <cstdint>

// Follows a MIDI clock: 24 pulses to the quarter note, Start, Stop, Continue and the Song
// Position Pointer. Without a host transport (the app, or a host that reports no playing
// position) it is where the auto walk takes its tempo and its grid from.
//
// Pulses jitter by a millisecond or more on their way through drivers and cables, so the
// tempo and the phase both come from a straight line fitted through the last half quarter
// note's pulses, never from the last pulse interval alone; only an interval far off the
// line (a tempo step) starts a new line from the last pulse.
namespace velloran
{
class MidiClockFollower
{
public:
    /** What the clock says at one sample. */
    struct Reading
    {
        bool present = false;   // pulses are arriving
        bool running = false;   // started or continued, the first pulse since has come and the tempo is known
        double ppq = 0.0;       // while running: the song position in quarter notes, never past the next pulse's
        double bpm = 0.0;       // while present, once the tempo is known (0 before)
    };

    /** Takes one MIDI message (its bytes) at a sample of the follower's own timeline: the
        caller counts samples from block to block. Other messages are ignored. */
    void handle (const std::uint8_t* data, int size, std::int64_t sample) noexcept;

    /** The clock at `sample`, which is no earlier than the last message handled. */
    Reading readAt (std::int64_t sample) const noexcept;

    /** While running: the song position of the next pulse, which the song does not pass
        before that pulse comes (a clock slowing down sends it late). Infinite otherwise. */
    double nextPulsePosition() const noexcept;

    /** Counts samples at this rate from now on. The transport, the song position and the
        pulses heard stay: the times kept are rescaled, and the caller rescales its timeline
        with `rescaled`. (An audio device that restarts, at the same rate or another, leaves
        the sequencer playing on.) */
    void prepare (double sampleRate) noexcept;

    /** A time of the old rate's timeline on the new one, as `prepare` moves the follower's. */
    static std::int64_t rescaled (std::int64_t sample, double oldRate, double newRate) noexcept;

    double getSampleRate() const noexcept { return sampleRate; }

    /** A clock is gone once no pulse came for this long, or for three of its pulse periods
        when those are longer (slower than 20 bpm). The time does not shrink with the tempo:
        a sequencer slowing from 300 to 20 bpm in one step sends its next pulse 125 ms on. */
    static constexpr double secondsBeforeGone = 0.5;
    static constexpr double periodsBeforeGone = 3.0;

private:
    void pulse (std::int64_t sample) noexcept;
    bool fitLine (double& samplesPerPulse, double& sampleOfLastPulse) const noexcept;
    /** How long after its last pulse the clock counts as gone. */
    double samplesBeforeGone (bool tempoKnown, double samplesPerPulse) const noexcept;
    std::int64_t lastPulse() const noexcept;
    void restartFit (bool keepLast) noexcept;

    double sampleRate = 44100.0;

    // The last pulses of the unbroken stream, as sample times, in a ring from firstKept.
    // Half a quarter note: enough to smooth a millisecond of jitter, short enough that a
    // tempo ramp is followed within a millisecond or so.
    static constexpr int pulsesFitted = 12;
    // A clock starting from silence is followed from its sixth pulse (a sixteenth note):
    // the tempo of two or three jittered pulses is too rough to place a grid with. A running
    // clock whose tempo steps is followed from the second pulse of its new tempo: a rough
    // tempo for a few pulses is better than a transport that stops.
    static constexpr int pulsesBeforeTempo = 6;
    static constexpr int pulsesAfterTempoStep = 2;
    // A pulse interval this far off the fitted period (either way) is a new tempo, not
    // jitter: a millisecond either side of a 300 bpm pulse (8.3 ms) is a factor of 1.3.
    static constexpr double tempoStepFactor = 1.6;
    // A pulse interval longer than a 15 bpm clock's is a pause in the pulses, not a tempo.
    static constexpr double longestPulseSeconds = 60.0 / 15.0 / 24.0;
    int pulsesNeeded = pulsesBeforeTempo;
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
