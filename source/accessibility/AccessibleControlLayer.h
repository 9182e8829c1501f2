#pragma once

#include "accessibility/AccessibleControl.h"

#include <memory>
#include <vector>

namespace velloran
{
/** Every control's stand-in (AccessibleControl), laid over the whole window in reading
    order.

    The order of `add` is the order of Tab, of Shift-Tab backwards, and of the controls
    as an accessibility client lists them. The window takes the keyboard focus once it is
    first on screen, with no control focused, so that a host's keys (its space bar above
    all) still reach the host until the user tabs into the window. A tick on the message
    thread keeps each stand-in over its control, tells clients about changed values and
    lets the keyboard control listen to the notes. */
class AccessibleControlLayer final : public juce::Component,
                                     private juce::Timer,
                                     private juce::ComponentListener,
                                     private juce::KeyListener
{
public:
    static constexpr int tickIntervalMs = 100;

    explicit AccessibleControlLayer (juce::Component& window);
    ~AccessibleControlLayer() override;

    /** Adds a control drawn by `target` (within `areaInTarget`, in the target's
        coordinates, when given) in front of the control at `position` in the reading
        order; at the end when `position` is negative. */
    AccessibleControl& add (std::unique_ptr<AccessibleControl> control, juce::Component& target,
                            std::function<juce::Rectangle<int>()> areaInTarget = {}, int position = -1);

    /** The controls in reading order. */
    std::vector<AccessibleControl*> getControls() const;

    /** Where the control with this title stands in the reading order, or −1. */
    int indexOf (const juce::String& title) const;

    /** The control with this title, or null. */
    AccessibleControl* findControl (const juce::String& title) const;

    /** The control that has the keyboard focus, or null (the window itself, a menu). */
    AccessibleControl* getFocusedControl() const;

    /** What the tick does, for tests that do not wait for it. */
    void tick();

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void timerCallback() override { tick(); }
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    using juce::Component::keyPressed;

    void placeControls();
    void moveFocus (bool forwards);

    juce::Component& window;
    std::vector<std::unique_ptr<AccessibleControl>> controls;
    bool focusTakenOnOpening = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccessibleControlLayer)
};
} // namespace velloran
