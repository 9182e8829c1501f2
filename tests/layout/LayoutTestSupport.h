#pragma once

#include "layout/EmbeddedResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>

namespace velloran::test
{
/** A table of small files for a renderer under test, optionally backed by the files
    compiled into the plug-in; counts how often each name is asked for. */
class FixtureFiles
{
public:
    explicit FixtureFiles (bool fallBackToEmbedded = false) : useEmbedded (fallBackToEmbedded) {}

    void add (const juce::String& name, std::string bytes) { files[name.toStdString()] = std::move (bytes); }

    ResourceLookup lookup();

    int requestsFor (const juce::String& name) const;

private:
    std::map<std::string, std::string> files;
    std::map<std::string, int> requests;
    bool useEmbedded;
};

/** A mouse event on `component` at `position` (component coordinates). */
juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                               juce::ModifierKeys modifiers = {});

/** Paints `component` (with its children) into a transparent ARGB image of `size`, with
    its top-left corner at `origin`. */
juce::Image paintInto (juce::Component& component, juce::Rectangle<int> size, juce::Point<int> origin = {});

/** A single-colour SVG filmstrip of `frames` nested frames of w × h, frame k filled with
    the colour of `colours[k]` (as "#rrggbb"). */
std::string svgStrip (int w, int h, const juce::StringArray& colours);

/** A PNG of w × h where row y has the grey level y. */
std::string pngWithRowLevels (int w, int h);

/** Runs the message loop long enough for queued async work to happen. */
void pumpMessages (int milliseconds = 50);
} // namespace velloran::test
