#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace velloran
{
/** A stand-in for one control of the window, for keyboard and screen-reader users.

    The window is drawn by layout elements and widgets that know nothing of roles or
    focus. Each control gets one of these laid over the area that draws it: it carries
    the control's title, help text and accessibility handler (the role and state come
    from the subclass), takes the keyboard focus, draws the focus outline and turns the
    keys it uses into the control's actions. It never catches the mouse, so pointing
    works exactly as before. */
class AccessibleControl : public juce::Component
{
public:
    AccessibleControl (const juce::String& title, const juce::String& help);
    ~AccessibleControl() override;

    /** Marks the control as drawn by `target`, within `areaInTarget` (in the target's
        coordinates; the whole target when not given). */
    void follow (juce::Component& target, std::function<juce::Rectangle<int>()> areaInTarget = {});

    /** Moves over the area the control is drawn in, with room around it for the outline. */
    void placeOverTarget();

    /** What an accessibility client reads as the control's state or value, as text. */
    virtual juce::String describeState() const { return {}; }

    /** Tells an accessibility client when the state or value read out has changed since
        the last call (a host, MIDI or the mouse can change it while focus sits here). */
    void notifyIfStateChanged();

    /** The action of a context menu (Shift-F10 and the client's "show menu"); none when empty. */
    std::function<void()> onShowMenu;

    void paint (juce::Graphics&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    bool keyPressed (const juce::KeyPress&) override;

    /** The outline's distance outside the control, in window pixels. */
    static constexpr int outlineMargin = 3;

protected:
    /** The keys the control uses; true when it used the key. */
    virtual bool handleKey (const juce::KeyPress&) { return false; }

    /** `actions` with "show menu" added when the control has a context menu. */
    juce::AccessibilityActions withMenuAction (juce::AccessibilityActions actions);

private:
    juce::Component::SafePointer<juce::Component> target;
    std::function<juce::Rectangle<int>()> area;
    juce::String lastState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccessibleControl)
};
} // namespace velloran
