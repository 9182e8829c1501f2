#include "layout/ResourceCache.h"

#include "XmlText.h"
#include "layout/RasterFilmstrip.h"

#include <cstring>
#include <utility>

namespace
{
struct EmbeddedFont
{
    const char* fileName;
    const char* family;
    int weight;
};

// The italic face is keyed 410 so that it never replaces the upright 400 face.
constexpr EmbeddedFont embeddedFonts[] {
    { "DMSans-VariableFont_opsz,wght.ttf", "DM Sans", 400 },
    { "DMSans-Bold.ttf", "DM Sans", 700 },
    { "DMSans-Italic-VariableFont_opsz,wght.ttf", "DM Sans", 410 },
    { "Roboto-VariableFont_wdth,wght.ttf", "Roboto", 400 },
};
/** True when the bytes start like a font file (TrueType, OpenType, a collection or a
    web font). JUCE 7's Linux typeface reader dereferences a null face for anything else,
    so other bytes must never reach it. */
bool looksLikeFontFile (const velloran::ResourceBytes& bytes)
{
    if (bytes.size < 12)
        return false;

    const auto* start = static_cast<const char*> (bytes.data);

    for (auto* tag : { "\x00\x01\x00\x00", "OTTO", "true", "typ1", "ttcf", "wOFF", "wOF2" })
        if (std::memcmp (start, tag, 4) == 0)
            return true;

    return false;
}
} // namespace

ResourceCache::ResourceCache (velloran::ResourceLookup lookupToUse)
    : lookup (std::move (lookupToUse))
{
    if (lookup == nullptr)
        lookup = [] (const juce::String&) { return velloran::ResourceBytes(); };
}

std::string ResourceCache::keyOf (const juce::String& name, int number)
{
    return (name + "|" + juce::String (number)).toStdString();
}

void ResourceCache::loadFonts()
{
    if (std::exchange (fontsLoaded, true))
        return;

    for (auto& font : embeddedFonts)
    {
        const auto bytes = lookup (font.fileName);

        if (! looksLikeFontFile (bytes))
            continue;

        if (auto typeface = juce::Typeface::createSystemTypefaceFor (bytes.data, bytes.size))
            typefaces[keyOf (font.family, font.weight)] = typeface;
    }

    // The design names "Lexend" in places; DM Sans regular stands in for it.
    if (auto regular = getTypeface ("DM Sans", 400))
        typefaces[keyOf ("Lexend", 400)] = regular;
}

juce::Typeface::Ptr ResourceCache::getTypeface (const juce::String& family, int weight) const
{
    const auto found = typefaces.find (keyOf (family, weight));
    return found != typefaces.end() ? found->second : nullptr;
}

juce::Image ResourceCache::loadImage (const juce::String& fileName)
{
    const auto key = fileName.toStdString();

    if (auto cached = imageCache.find (key); cached != imageCache.end())
        return cached->second;

    juce::Image image;

    if (const auto bytes = lookup (fileName); bytes.exists())
        image = juce::ImageFileFormat::loadFrom (bytes.data, bytes.size);

    imageCache[key] = image;
    return image;
}

juce::Array<juce::Image> ResourceCache::loadRasterFrames (const juce::String& fileName, const juce::Image& strip,
                                                          int numFrames, bool isHorizontal)
{
    const auto key = keyOf (fileName, numFrames);

    if (auto cached = rasterFrameCache.find (key); cached != rasterFrameCache.end())
        return cached->second;

    auto frames = velloran::splitRasterFilmstrip (strip, numFrames, isHorizontal);
    rasterFrameCache[key] = frames;
    return frames;
}

velloran::DrawableFrames ResourceCache::loadSvgFrames (const juce::String& fileName, int numFrames)
{
    const auto key = keyOf (fileName, numFrames);

    if (auto cached = svgFrameCache.find (key); cached != svgFrameCache.end())
        return velloran::copyFrames (cached->second);

    const auto bytes = lookup (fileName);

    // Most strips: the frames are found in the text, and each is read only when first
    // drawn (a window shows one frame of each strip).
    if (bytes.exists())
    {
        if (auto frames = velloran::splitSvgFilmstripText ({ static_cast<const char*> (bytes.data), bytes.size }, numFrames))
        {
            auto& masters = svgFrameCache[key];
            masters = std::move (*frames);
            return velloran::copyFrames (masters);
        }
    }

    // Read like any text from outside: the framework's XML reader can loop forever or run
    // past the end on some inputs, and artwork should never be able to hang a host.
    auto document = velloran::parseXmlText (static_cast<const char*> (bytes.data),
                                                  (int) juce::jmin (bytes.size, (size_t) std::numeric_limits<int>::max()));

    if (document == nullptr)
    {
        // The one diagnostic the renderer has: artwork that is missing or broken.
        juce::Logger::outputDebugString ("FigmaRenderer: failed to parse SVG XML: " + fileName);
        return {};
    }

    // Read whole (a plain drawing, or frames that could not be found in the text): the
    // frames are still converted as they are first drawn, and every window's copies share
    // the conversions.
    auto& masters = svgFrameCache[key];
    masters = velloran::splitSvgFilmstrip (std::move (document), numFrames);
    return velloran::copyFrames (masters);
}
