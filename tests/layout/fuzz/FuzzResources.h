#pragma once

// A tiny table of files for the fuzz targets: the input under test plus a small picture
// and filmstrip that fuzzed layouts may name.

#include "layout/EmbeddedResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace velloran::fuzz
{
inline void initialiseJuceOnce()
{
    static auto* runtime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (runtime);
}

inline ResourceLookup lookupWith (const juce::String& fuzzedName, const uint8_t* data, size_t size)
{
    static const std::string strip =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"8\">"
        "<svg width=\"4\" height=\"4\" viewBox=\"0 0 4 4\"><rect width=\"4\" height=\"4\" fill=\"#f00\"/></svg>"
        "<svg width=\"4\" height=\"4\" viewBox=\"0 0 4 4\"><rect width=\"4\" height=\"4\" fill=\"#0f0\"/></svg></svg>";

    static const std::string png = []
    {
        juce::Image image (juce::Image::ARGB, 4, 8, true);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return std::string (static_cast<const char*> (out.getData()), out.getDataSize());
    }();

    return [=] (const juce::String& name) -> ResourceBytes
    {
        if (name == fuzzedName)
            return { data, size };
        if (name == "a.svg")
            return { strip.data(), strip.size() };
        if (name == "a.png")
            return { png.data(), png.size() };
        return {};
    };
}
} // namespace velloran::fuzz
