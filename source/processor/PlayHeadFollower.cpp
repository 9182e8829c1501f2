#include "PlayHeadFollower.h"

#include <algorithm>

namespace velloran
{
namespace
{
// Measured tempos are kept within what any host can play.
constexpr double slowestMeasuredBpm = 1.0, fastestMeasuredBpm = 10000.0;
} // namespace

bool playHeadContinues (double previousStartPpq, double previousSeconds, double slowestBpm, double fastestBpm,
                        double startPpq) noexcept
{
    const double wobble = playHeadWobbleSeconds * fastestBpm / 60.0;
    const double earliest = previousStartPpq + previousSeconds * slowestBpm / 60.0 - wobble;
    const double latest = previousStartPpq + previousSeconds * fastestBpm / 60.0 + wobble;
    return startPpq >= earliest && startPpq <= latest;
}

PlayHeadFollower::Block PlayHeadFollower::begin (const Report& report, int numSamples, double sampleRate) noexcept
{
    const bool known = sampleRate > 0.0 && numSamples > 0;
    const double seconds = known ? (double) numSamples / sampleRate : 0.0;
    const bool reportsBpm = report.hasBpm && report.bpm > 0.0;

    // The host's tempo counts whenever it reports one, playing or stopped.
    if (reportsBpm)
        bpm = report.bpm;

    Block block;
    block.synced = known && report.playing && report.hasPpq;

    if (! block.synced)
    {
        previousSynced = false;
        historyCount = 0;
        elapsedSeconds += seconds;
        block.bpm = bpm;
        return block;
    }

    const double start = report.ppq;

    if (previousSynced)
    {
        // The previous block played at its tempo or, where the host automates it, at any
        // tempo on the way to this block's. A host that reports none may play anywhere from
        // half to twice the tempo measured so far.
        const double slowest = reportsBpm ? std::min (previousBpm, report.bpm) : previousBpm / 2.0;
        const double fastest = reportsBpm ? std::max (previousBpm, report.bpm) : previousBpm * 2.0;
        block.continues = playHeadContinues (previousStart, previousSeconds, slowest, fastest, start);
        block.relocated = ! block.continues;
        block.jumpQuarters = start - previousEnd;
    }

    if (! block.continues || reportsBpm)
        historyCount = 0;
    else
        measureTempo (start);

    remember (start);

    block.bpm = bpm;
    block.span = { start, start + seconds * bpm / 60.0, numSamples };

    previousSynced = true;
    previousStart = start;
    previousEnd = block.span.endPpq;
    previousSeconds = seconds;
    previousBpm = bpm;
    elapsedSeconds += seconds;
    return block;
}

void PlayHeadFollower::measureTempo (double startPpq) noexcept
{
    if (historyCount == 0)
        return;

    const auto& oldest = history[0];
    const double seconds = elapsedSeconds - oldest.seconds;

    if (seconds >= shortestMeasurementSeconds && startPpq > oldest.ppq)
        bpm = std::clamp ((startPpq - oldest.ppq) / seconds * 60.0, slowestMeasuredBpm, fastestMeasuredBpm);
}

void PlayHeadFollower::remember (double startPpq) noexcept
{
    if (historyCount > 0 && elapsedSeconds - history[(size_t) historyCount - 1].seconds < pointSpacingSeconds)
        return;

    if (historyCount == (int) history.size())
    {
        std::move (history.begin() + 1, history.end(), history.begin());
        --historyCount;
    }

    history[(size_t) historyCount++] = { startPpq, elapsedSeconds };
}
} // namespace velloran
