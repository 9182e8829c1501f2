#include "KeyboardControl.h"

#include "accessibility/ReadOnlyText.h"

namespace velloran
{
KeyboardControl::KeyboardControl (const juce::String& title, const juce::String& help,
                                  std::function<juce::String()> summaryText, std::function<Notes()> currentNotes)
    : AccessibleControl (title, help), summary (std::move (summaryText)), notes (std::move (currentNotes))
{
    announce = [] (const juce::String& text) {
        juce::AccessibilityHandler::postAnnouncement (text, juce::AccessibilityHandler::AnnouncementPriority::medium);
    };
}

void KeyboardControl::listen (juce::uint32 nowMs, bool windowHasFocus)
{
    const auto now = notes();

    // Followed even while unheard, so that coming back to the window does not replay
    // what was played meanwhile.
    const auto sentence = announcer.update (now.played, now.sounding, nowMs);

    if (windowHasFocus && sentence.isNotEmpty() && announce != nullptr)
        announce (sentence);
}

std::unique_ptr<juce::AccessibilityHandler> KeyboardControl::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::group, withMenuAction ({}),
                                                         juce::AccessibilityHandler::Interfaces (
                                                             std::make_unique<ReadOnlyText> ([this] { return getSummary(); })));
}
} // namespace velloran
