#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

namespace velloran
{
/** The bytes of one file compiled into the plug-in; empty (null, 0) when there is none. */
struct ResourceBytes
{
    const void* data = nullptr;
    size_t size = 0;

    bool exists() const noexcept { return data != nullptr; }
};

/** Finds a file compiled into the plug-in by its original file name, case included
    ("figma-elements.json", "DMSans-Bold.ttf"). Nothing is ever read from disk. */
ResourceBytes findEmbeddedResource (const juce::String& fileName);

/** Where the renderer gets its files from: the embedded table in the plug-in, a table of
    small fixtures in tests and fuzzers. */
using ResourceLookup = std::function<ResourceBytes (const juce::String& fileName)>;

/** The bytes as UTF-8 text, or nothing when they are not valid UTF-8 (a damaged file is
    treated like a missing one instead of being handed half-decoded to a parser). */
std::optional<juce::String> utf8TextOf (ResourceBytes bytes);
} // namespace velloran
