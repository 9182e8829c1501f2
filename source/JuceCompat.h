#pragma once

// Every difference between the JUCE 7 and JUCE 8 APIs that Velloran meets lives here,
// so the rest of the code is written once against a single vocabulary.

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <type_traits>
#include <utility>

#if JUCE_MAJOR_VERSION >= 8
 #define VELLORAN_JUCE8 1
#else
 #define VELLORAN_JUCE8 0
#endif

// Some calls arrived within a major version; those are chosen by the release that brought them.
#define VELLORAN_JUCE_AT_LEAST(major, minor, build) (JUCE_VERSION >= (((major) << 16) + ((minor) << 8) + (build)))

#if JUCE_MODULE_AVAILABLE_juce_audio_formats
 #include <juce_audio_formats/juce_audio_formats.h>
 #include <memory>
#endif

namespace velloran::compat
{
/** JUCE 8 shapes text with HarfBuzz, so the same menu text lands a little differently than
    under the JUCE the releases are built with (Debian's 7.0.5), which draws the guide's
    checked-in pictures. */
constexpr bool drawsTextAsTheShippedJuce = ! VELLORAN_JUCE_AT_LEAST (8, 0, 0);

/** JUCE 8 keeps disabled components in the accessibility tree (marked as such); JUCE 7
    leaves them out. */
constexpr bool accessibilityTreeKeepsDisabledComponents = VELLORAN_JUCE_AT_LEAST (8, 0, 0);

/** True when two floating-point values are bit-for-bit the same number. For the places
    where exact equality is what is meant (a cache key, "no value was given"), so that
    -Wfloat-equal still catches the comparisons that are not. JUCE has one from 7.0.9 on. */
template <typename Type>
constexpr bool exactlyEqual (Type a, Type b)
{
   #if VELLORAN_JUCE_AT_LEAST (7, 0, 9)
    return juce::exactlyEqual (a, b);
   #else
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wfloat-equal")
    return a == b;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
   #endif
}

/** The pixels an image shares with its copies: JUCE 8 hands them out as a reference-counted
    pointer, JUCE 7 as a plain one. */
inline juce::ImagePixelData* rawPixelData (juce::ImagePixelData* data) { return data; }

template <typename Pointer>
juce::ImagePixelData* rawPixelData (const Pointer& data) { return data.get(); }

inline juce::ImagePixelData* pixelDataOf (const juce::Image& image) { return rawPixelData (image.getPixelData()); }

/** A font of the given typeface and height (JUCE 8 builds fonts from FontOptions). */
inline juce::Font makeFont (juce::Typeface::Ptr typeface, float height)
{
   #if VELLORAN_JUCE8
    return juce::Font (juce::FontOptions (typeface).withHeight (height));
   #else
    juce::Font font (typeface);
    font.setHeight (height);
    return font;
   #endif
}

/** A font of the default typeface at the given height. */
inline juce::Font makeFont (float height)
{
   #if VELLORAN_JUCE8
    return juce::Font (juce::FontOptions().withHeight (height));
   #else
    return juce::Font (height);
   #endif
}

/** Width of a string in the given font. */
inline float stringWidth (const juce::Font& font, const juce::String& text)
{
   #if VELLORAN_JUCE8
    return juce::GlyphArrangement::getStringWidth (font, text);
   #else
    return font.getStringWidthFloat (text);
   #endif
}

/** A font `pointHeight` points high in `typeface` (the default typeface when null), with
    an extra kerning factor when it is not 0. */
inline juce::Font makeFontWithPointHeight (juce::Typeface::Ptr typeface, float pointHeight, float kerningFactor)
{
   #if VELLORAN_JUCE8
    auto options = (typeface != nullptr ? juce::FontOptions (typeface) : juce::FontOptions()).withPointHeight (pointHeight);

    if (! exactlyEqual (kerningFactor, 0.0f))
        options = options.withKerningFactor (kerningFactor);

    return juce::Font (options);
   #else
    auto font = (typeface != nullptr ? juce::Font (typeface) : juce::Font()).withPointHeight (pointHeight);

    if (! exactlyEqual (kerningFactor, 0.0f))
        font.setExtraKerningFactor (kerningFactor);

    return font;
   #endif
}

namespace detail
{
    /** One pass of a three-tap box filter along a line of `count` samples `step` apart:
        each sample becomes the rounded mean of itself and its neighbours (the ends of the
        line average two samples, as if padded with zeros). */
    inline void boxFilterLine (juce::uint8* sample, int count, int step) noexcept
    {
        juce::uint32 previous = sample[0];
        sample[0] = (juce::uint8) ((sample[0] + sample[step] + 1) / 3);

        for (int i = 1; i < count - 1; ++i)
        {
            auto* current = sample + i * step;
            const juce::uint32 original = *current;
            *current = (juce::uint8) ((previous + original + current[step] + 1) / 3);
            previous = original;
        }

        auto* last = sample + (count - 1) * step;
        *last = (juce::uint8) ((previous + *last + 1) / 3);
    }

    /** The box blur JUCE 7 uses for its drop shadows (there it is private): 2 × radius
        three-tap passes along every row, then along every column. */
    inline void boxBlurSingleChannel (juce::Image& image, int radius)
    {
        if (radius < 1 || image.getWidth() < 3 || image.getHeight() < 3)
            return;

        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < pixels.height; ++y)
            for (int pass = 0; pass < 2 * radius; ++pass)
                boxFilterLine (pixels.getLinePointer (y), pixels.width, pixels.pixelStride);

        for (int x = 0; x < pixels.width; ++x)
            for (int pass = 0; pass < 2 * radius; ++pass)
                boxFilterLine (pixels.getPixelPointer (x, 0), pixels.height, pixels.lineStride);
    }

    template <typename PixelData, typename = void>
    struct HasBoxBlurInArea : std::false_type {};

    template <typename PixelData>
    struct HasBoxBlurInArea<PixelData, std::void_t<decltype (std::declval<PixelData&>()
                                                                 .applySingleChannelBoxBlurEffectInArea (juce::Rectangle<int>(), 1))>>
        : std::true_type {};

    template <typename PixelData, typename = void>
    struct HasBoxBlur : std::false_type {};

    template <typename PixelData>
    struct HasBoxBlur<PixelData, std::void_t<decltype (std::declval<PixelData&>().applySingleChannelBoxBlurEffect (1))>>
        : std::true_type {};

    template <typename PixelData>
    void applyBoxBlur (juce::Image& image, int radius)
    {
        if constexpr (HasBoxBlurInArea<PixelData>::value || HasBoxBlur<PixelData>::value)
        {
            // Declared with the template's type so that the branch the JUCE in use lacks
            // is never compiled.
            PixelData& pixelData = *image.getPixelData();

            if constexpr (HasBoxBlurInArea<PixelData>::value)
                pixelData.applySingleChannelBoxBlurEffectInArea (image.getBounds(), radius);
            else
                pixelData.applySingleChannelBoxBlurEffect (radius);
        }
        else
        {
            boxBlurSingleChannel (image, radius);
        }
    }
} // namespace detail

/** Blurs a single-channel image in place with the framework's box blur of a whole-unit
    radius. JUCE 8 images carry one; with JUCE 7 the same filter is supplied here. */
inline void applySingleChannelBoxBlur (juce::Image& singleChannelImage, int radius)
{
    if (! singleChannelImage.isValid() || radius < 1)
        return;

    singleChannelImage.duplicateIfShared();
    detail::applyBoxBlur<juce::ImagePixelData> (singleChannelImage, radius);
}

#if JUCE_MODULE_AVAILABLE_juce_audio_formats
/** A writer of `format` on `stream` at the given rate, channel count and bit depth, with no
    metadata. When it succeeds the writer owns the stream and `stream` is left empty; when
    it fails `stream` is untouched. JUCE 8.0.9 replaced the raw-pointer call with one taking
    options. */
inline std::unique_ptr<juce::AudioFormatWriter> createWriterFor (juce::AudioFormat& format,
                                                                 std::unique_ptr<juce::OutputStream>& stream,
                                                                 double sampleRate, int numChannels, int bitsPerSample)
{
   #if VELLORAN_JUCE_AT_LEAST (8, 0, 9)
    return format.createWriterFor (stream, juce::AudioFormatWriterOptions{}.withSampleRate (sampleRate)
                                                                           .withNumChannels (numChannels)
                                                                           .withBitsPerSample (bitsPerSample));
   #else
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate,
                                                                             (unsigned int) numChannels,
                                                                             bitsPerSample, {}, 0));
    if (writer != nullptr)
        stream.release();   // the writer deletes it

    return writer;
   #endif
}
#endif

/** Delivers the messages waiting on the message thread's queue for up to `milliseconds`
    without a modal loop (tests and headless tools pump messages with it). */
bool dispatchNextMessage();

inline void runMessageLoopFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! dispatchNextMessage())
            juce::Thread::sleep (1);
}
} // namespace velloran::compat

#if VELLORAN_JUCE8
namespace juce::detail { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }
inline bool velloran::compat::dispatchNextMessage() { return juce::detail::dispatchNextMessageOnSystemQueue (true); }
#else
namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }
inline bool velloran::compat::dispatchNextMessage() { return juce::dispatchNextMessageOnSystemQueue (true); }
#endif
