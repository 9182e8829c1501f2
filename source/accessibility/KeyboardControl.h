#pragma once

#include "accessibility/AccessibleControl.h"
#include "accessibility/NoteAnnouncer.h"

#include <vector>

namespace velloran
{
/** The on-screen keyboard as one control: its value reads the enabled keys and the
    walking range, and while the window has the keyboard focus the notes played and the
    note sounding are announced at a pace speech can follow (NoteAnnouncer). */
class KeyboardControl final : public AccessibleControl
{
public:
    struct Notes
    {
        std::vector<int> played;
        int sounding = -1;
    };

    KeyboardControl (const juce::String& title, const juce::String& help,
                     std::function<juce::String()> summary, std::function<Notes()> notes);

    juce::String getSummary() const { return summary(); }

    /** One look at the notes (message thread, on the window's accessibility tick). */
    void listen (juce::uint32 nowMs, bool windowHasFocus);

    /** Where announcements go: the screen reader, through the framework. Tests listen here. */
    std::function<void (const juce::String&)> announce;

    juce::String describeState() const override { return getSummary(); }
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    std::function<juce::String()> summary;
    std::function<Notes()> notes;
    NoteAnnouncer announcer;
};
} // namespace velloran
