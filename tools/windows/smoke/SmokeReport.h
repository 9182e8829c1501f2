#pragma once

#include <juce_core/juce_core.h>

namespace velloran::smoke
{
/** Collects the outcome of every check, prints one line per check as it happens and
    decides the exit code. */
class SmokeReport
{
public:
    /** Records a check; `detail` is printed with it (and is what a failure shows). */
    bool expect (bool passed, const juce::String& what, const juce::String& detail = {});

    /** Records `actual == expected` for texts, showing both on failure. */
    bool expectEqual (const juce::String& what, const juce::String& actual, const juce::String& expected);

    void setGroup (const juce::String& name) { group = name; }
    int failures() const noexcept { return failed; }
    int checks() const noexcept { return total; }

private:
    juce::String group;
    int failed = 0, total = 0;
};
} // namespace velloran::smoke
