/*
 * Every check goes through expect, which counts it, counts failures and prints an ok or FAIL line
 * tagged with the current group.
 */
#include "SmokeReport.h"

#include <iostream>

namespace velloran::smoke
{
bool SmokeReport::expect (bool passed, const juce::String& what, const juce::String& detail)
{
    ++total;
    failed += passed ? 0 : 1;
    std::cout << (passed ? "ok    " : "FAIL  ") << group << ": " << what
              << (detail.isEmpty() ? juce::String() : " (" + detail + ")") << std::endl;
    return passed;
}

bool SmokeReport::expectEqual (const juce::String& what, const juce::String& actual, const juce::String& expected)
{
    // On a match the detail is the matched text, so passing lines still show the value.
    return expect (actual == expected, what,
                   actual == expected ? actual : "got \"" + actual + "\", expected \"" + expected + "\"");
}
} // namespace velloran::smoke
