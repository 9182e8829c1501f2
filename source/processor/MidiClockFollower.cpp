#include "MidiClockFollower.h"

#include <cmath>

namespace velloran
{
namespace
{
constexpr std::uint8_t timingClock = 0xf8, start = 0xfa, continueMessage = 0xfb, stop = 0xfc, songPosition = 0xf2;
constexpr double pulsesPerQuarter = 24.0;
constexpr int pulsesPerSixteenth = 6;
} // namespace

void MidiClockFollower::prepare (double newSampleRate) noexcept
{
    *this = MidiClockFollower();
    sampleRate = newSampleRate;
}

double MidiClockFollower::samplesBeforeGone (bool tempoKnown, double samplesPerPulse) const noexcept
{
    return tempoKnown ? periodsBeforeGone * samplesPerPulse : secondsBeforeGoneWhenUnknown * sampleRate;
}

void MidiClockFollower::handle (const std::uint8_t* data, int size, std::int64_t sample) noexcept
{
    if (size < 1)
        return;

    switch (data[0])
    {
        case timingClock:
            pulse (sample);
            break;

        case start:
            // The next pulse is the song's first.
            started = true;
            startedAt = sample;
            positionKnown = false;
            nextSongPulse = 0;
            break;

        case continueMessage:
            // The next pulse goes on from where the clock stopped, or from a Song Position.
            started = true;
            startedAt = sample;
            positionKnown = false;
            break;

        case stop:
            started = false;
            positionKnown = false;
            break;

        case songPosition:
            if (size >= 3)
                nextSongPulse = (std::int64_t) ((data[1] & 0x7f) | ((data[2] & 0x7f) << 7)) * pulsesPerSixteenth;
            break;

        default:
            break;
    }
}

void MidiClockFollower::pulse (std::int64_t sample) noexcept
{
    if (pulseCount > 0)
    {
        // A clock that went away and came back starts a new stream, stopped unless it was
        // started again meanwhile: its tempo may be another, and a transport that lost its
        // clock has stopped.
        const auto last = pulseSamples[(size_t) ((firstKept + pulseCount - 1) % pulsesFitted)];
        double samplesPerPulse = 0.0, sampleOfLastPulse = 0.0;
        const bool tempoKnown = fitLine (samplesPerPulse, sampleOfLastPulse);
        if ((double) (sample - last) > samplesBeforeGone (tempoKnown, samplesPerPulse))
        {
            pulseCount = 0;
            firstKept = 0;
            positionKnown = false;

            if (startedAt <= last)
                started = false;
        }
    }

    if (pulseCount < pulsesFitted)
    {
        pulseSamples[(size_t) ((firstKept + pulseCount) % pulsesFitted)] = sample;
        ++pulseCount;
    }
    else
    {
        pulseSamples[(size_t) firstKept] = sample;
        firstKept = (firstKept + 1) % pulsesFitted;
    }

    if (started)
    {
        lastSongPulse = nextSongPulse++;
        positionKnown = true;
    }
}

bool MidiClockFollower::fitLine (double& samplesPerPulse, double& sampleOfLastPulse) const noexcept
{
    if (pulseCount < pulsesBeforeTempo)
        return false;

    // Least squares of sample time against pulse number, relative to the oldest pulse kept
    // so that long timelines lose no precision.
    const auto origin = pulseSamples[(size_t) firstKept];
    const double n = pulseCount;
    double sumX = 0.0, sumY = 0.0, sumXX = 0.0, sumXY = 0.0;

    for (int i = 0; i < pulseCount; ++i)
    {
        const double x = i;
        const double y = (double) (pulseSamples[(size_t) ((firstKept + i) % pulsesFitted)] - origin);
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
    }

    const double slope = (n * sumXY - sumX * sumY) / (n * sumXX - sumX * sumX);

    if (! (slope > 0.0))
        return false;

    const double intercept = (sumY - slope * sumX) / n;
    samplesPerPulse = slope;
    sampleOfLastPulse = (double) origin + intercept + slope * (n - 1.0);
    return true;
}

MidiClockFollower::Reading MidiClockFollower::readAt (std::int64_t sample) const noexcept
{
    Reading reading;

    if (pulseCount == 0 || sampleRate <= 0.0)
        return reading;

    const auto last = pulseSamples[(size_t) ((firstKept + pulseCount - 1) % pulsesFitted)];
    double samplesPerPulse = 0.0, sampleOfLastPulse = 0.0;
    const bool tempoKnown = fitLine (samplesPerPulse, sampleOfLastPulse);

    if ((double) (sample - last) > samplesBeforeGone (tempoKnown, samplesPerPulse))
        return reading;

    reading.present = true;

    if (! tempoKnown)
        return reading;

    reading.bpm = 60.0 * sampleRate / (pulsesPerQuarter * samplesPerPulse);

    // Running needs a tempo as well as a position: between pulses the position is the
    // fitted line's, carried on at the fitted tempo.
    if (started && positionKnown)
    {
        reading.running = true;
        reading.ppq = ((double) lastSongPulse + ((double) sample - sampleOfLastPulse) / samplesPerPulse) / pulsesPerQuarter;
    }

    return reading;
}
} // namespace velloran
