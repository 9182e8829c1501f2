#pragma once

#include "layout/EmbeddedResources.h"
#include "layout/SvgFilmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>

/** The renderer's decoded resources: the embedded fonts by family and weight, pictures
    by file name, filmstrip frames by file name and frame count. Each file is decoded once;
    nothing is ever dropped while the owner lives. */
class ResourceCache
{
public:
    explicit ResourceCache (velloran::ResourceLookup lookup);

    /** Creates the typefaces of the four embedded font files (once; later calls do
        nothing); a missing or broken file is skipped. DM Sans regular also answers for
        "Lexend", a family not embedded. */
    void loadFonts();

    /** Exact lookup by family and weight key (DM Sans: 400, 700, italic 410; Roboto: 400).
        There is no fallback to another weight or family. */
    juce::Typeface::Ptr getTypeface (const juce::String& family, int weight) const;

    /** A decoded picture, or an invalid image for a missing or undecodable file (which is
        remembered and never retried). */
    juce::Image loadImage (const juce::String& fileName);

    /** A raster filmstrip cut into `numFrames` frames (see splitRasterFilmstrip). */
    juce::Array<juce::Image> loadRasterFrames (const juce::String& fileName, const juce::Image& strip,
                                               int numFrames, bool isHorizontal);

    /** Fresh drawables of a vector filmstrip's frames; the caller owns them. The file is
        parsed once: later requests copy the kept masters, and every copy of a frame shares
        its one conversion, made when it is first drawn (velloran::SvgFrame). A missing or
        malformed file gives none and writes one debug line, each time it is asked for. */
    velloran::DrawableFrames loadSvgFrames (const juce::String& fileName, int numFrames);

    velloran::ResourceBytes find (const juce::String& fileName) const { return lookup (fileName); }

private:
    static std::string keyOf (const juce::String& name, int number);

    velloran::ResourceLookup lookup;
    bool fontsLoaded = false;
    std::map<std::string, juce::Typeface::Ptr> typefaces;
    std::map<std::string, juce::Image> imageCache;
    std::map<std::string, juce::Array<juce::Image>> rasterFrameCache;
    std::map<std::string, velloran::DrawableFrames> svgFrameCache;

    JUCE_DECLARE_NON_COPYABLE (ResourceCache)
};
