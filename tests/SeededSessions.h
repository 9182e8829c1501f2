#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

// Random sessions, one seed each, as the timing property tests play them: how many blocks
// in all and which seed alone come from the environment, so that a long run or a replay
// needs no rebuild.
namespace velloran::test
{
inline juce::int64 envOr (const char* name, juce::int64 fallback)
{
    const char* text = std::getenv (name);
    return text != nullptr ? std::atoll (text) : fallback;
}

struct SessionsPlayed
{
    juce::int64 blocks = 0;
    std::string problem;   // the first fault, with the seed that replays it; empty when none
};

/** Calls `play (seed, blocks)` (which returns a fault or an empty string) for sessions of
    `sessionBlocks` blocks until the number `blocksVariable` names (else `defaultBlocks`)
    have been played, or for the one seed `seedVariable` names. */
template <typename PlaySession>
SessionsPlayed playSeededSessions (const char* blocksVariable, juce::int64 defaultBlocks, const char* seedVariable,
                                   juce::int64 sessionBlocks, PlaySession&& play)
{
    SessionsPlayed played;
    played.blocks = envOr (blocksVariable, defaultBlocks);
    const auto onlySeed = envOr (seedVariable, -1);

    for (juce::int64 done = 0, seed = onlySeed >= 0 ? onlySeed : 1; done < played.blocks; done += sessionBlocks, ++seed)
    {
        if (auto problem = play (seed, std::min (sessionBlocks, played.blocks - done)); ! problem.empty())
        {
            played.problem = problem + " (replay with " + seedVariable + "=" + std::to_string (seed) + ")";
            break;
        }

        if (onlySeed >= 0)
            break;
    }

    return played;
}
} // namespace velloran::test
