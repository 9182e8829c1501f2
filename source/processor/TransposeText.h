#pragma once

#include <juce_core/juce_core.h>

namespace velloran
{
/** How a transpose amount reads everywhere (host and window): "+5", "0", "-7". */
inline juce::String transposeText (int semitones)
{
    return semitones > 0 ? "+" + juce::String (semitones) : juce::String (semitones);
}
} // namespace velloran
