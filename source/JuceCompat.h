#pragma once

// Every difference between the JUCE 7 and JUCE 8 APIs that Velloran meets lives here,
// so the rest of the code is written once against a single vocabulary.

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#if JUCE_MAJOR_VERSION >= 8
 #define VELLORAN_JUCE8 1
#else
 #define VELLORAN_JUCE8 0
#endif

namespace velloran::compat
{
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
