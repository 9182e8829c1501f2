#include "MidiClockFollower.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velloran
{
namespace
{
constexpr std::uint8_t timingClock = 0xf8, start = 0xfa, continueMessage = 0xfb, stop = 0xfc, songPosition = 0xf2;
constexpr double pulsesPerQuarter = 24.0;
constexpr int pulsesPerSixteenth = 6;
} // namespace

std::int64_t MidiClockFollower::rescaled (std::int64_t sample, double oldRate, double newRate) noexcept
{
    if (! (oldRate > 0.0) || ! (newRate > 0.0) || oldRate == newRate)
        return sample;

    return (std::int64_t) std::llround ((double) sample * newRate / oldRate);
}

void MidiClockFollower::prepare (double newSampleRate) noexcept
{
    const double oldRate = sampleRate;

    for (auto& sample : pulseSamples)
        sample = rescaled (sample, oldRate, newSampleRate);

    startedAt = rescaled (startedAt, oldRate, newSampleRate);
    sampleRate = newSampleRate;
}

double MidiClockFollower::samplesBeforeGone (bool tempoKnown, double samplesPerPulse) const noexcept
{
    const double fixed = secondsBeforeGone * sampleRate;
    return tempoKnown ? std::max (fixed, periodsBeforeGone * samplesPerPulse) : fixed;
}

std::int64_t MidiClockFollower::lastPulse() const noexcept
{
    return pulseSamples[(size_t) ((firstKept + pulseCount - 1) % pulsesFitted)];
}

void MidiClockFollower::restartFit (bool keepLast) noexcept
{
    const auto last = lastPulse();
    pulseCount = 0;
    firstKept = 0;

    if (keepLast)
        pulseSamples[(size_t) pulseCount++] = last;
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
        const auto last = lastPulse();
        double samplesPerPulse = 0.0, sampleOfLastPulse = 0.0;
        const bool tempoKnown = fitLine (samplesPerPulse, sampleOfLastPulse);
        const auto interval = (double) (sample - last);

        if (interval > samplesBeforeGone (tempoKnown, samplesPerPulse))
        {
            // A clock that went away and came back starts a new stream, stopped unless it
            // was started again meanwhile: its tempo may be another, and a transport that
            // lost its clock has stopped.
            restartFit (false);
            pulsesNeeded = pulsesBeforeTempo;
            positionKnown = false;

            if (startedAt <= last)
                started = false;
        }
        else if (interval > longestPulseSeconds * sampleRate)
        {
            // Slower than any tempo a sequencer plays: the pulses paused (a device that
            // sends none while stopped) and the tempo is measured afresh.
            restartFit (false);
            pulsesNeeded = pulsesBeforeTempo;
        }
        else if (tempoKnown && (interval > samplesPerPulse * tempoStepFactor || interval * tempoStepFactor < samplesPerPulse))
        {
            // The tempo stepped: the line goes on from the last pulse at the new tempo, which
            // the pulses of the old one would only bend.
            restartFit (true);
            pulsesNeeded = pulsesAfterTempoStep;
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
    if (pulseCount < std::max (pulsesNeeded, 2))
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

double MidiClockFollower::nextPulsePosition() const noexcept
{
    return started && positionKnown ? (double) (lastSongPulse + 1) / pulsesPerQuarter : std::numeric_limits<double>::infinity();
}

MidiClockFollower::Reading MidiClockFollower::readAt (std::int64_t sample) const noexcept
{
    Reading reading;

    if (pulseCount == 0 || sampleRate <= 0.0)
        return reading;

    double samplesPerPulse = 0.0, sampleOfLastPulse = 0.0;
    const bool tempoKnown = fitLine (samplesPerPulse, sampleOfLastPulse);

    if ((double) (sample - lastPulse()) > samplesBeforeGone (tempoKnown, samplesPerPulse))
        return reading;

    reading.present = true;

    if (! tempoKnown)
        return reading;

    reading.bpm = 60.0 * sampleRate / (pulsesPerQuarter * samplesPerPulse);

    // Running needs a tempo as well as a position: between pulses the position is the
    // fitted line's, carried on at the fitted tempo, but never past the next pulse's: a
    // clock that slows down sends that pulse late, and the song is not there before it.
    if (started && positionKnown)
    {
        const double pulsesOn = std::min (((double) sample - sampleOfLastPulse) / samplesPerPulse, 1.0);
        reading.running = true;
        reading.ppq = ((double) lastSongPulse + pulsesOn) / pulsesPerQuarter;
    }

    return reading;
}
} // namespace velloran
