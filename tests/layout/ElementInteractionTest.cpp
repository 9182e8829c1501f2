// Frame conventions, the hover / press / toggle state machine, wheel drags and callbacks.

#include "LayoutTestSupport.h"
#include "layout/FigmaElement.h"

#include <gtest/gtest.h>

using namespace velloran;
using velloran::test::mouseEventAt;

namespace
{
// Records callbacks as they arrive: `calls` names each one and `values` keeps the float that
// onValue passed, so a test can check both whether the value callback fired and what it carried.
struct Recorder
{
    std::vector<std::string> calls;
    std::vector<float> values;

    // The lambda captures `this`, so the recorder has to stay alive for as long as the element can
    // fire onValue.
    void attachValue (FigmaElement& e)
    {
        e.onValue = [this] (FigmaElement*, float v) { calls.push_back ("value"); values.push_back (v); };
    }
};

// The 30 × 20 bounds put `inside` (5, 5) within the element, and `numFrames` picks which row of
// the frame convention applies.
std::unique_ptr<FigmaElement> elementWithFrames (int numFrames)
{
    auto element = std::make_unique<FigmaElement>();
    element->numFrames = numFrames;
    element->setBounds (0, 0, 30, 20);
    return element;
}

const juce::Point<float> inside { 5.0f, 5.0f };
} // namespace

// Each row is a frame count, the hovered / pressed / toggled flags and the expected frame. With 6
// frames, hovered and toggled gives 5. With 3 frames, toggled alone still gives 0. Counts of 1, 5
// and 128 get no frame from this table.
TEST (FrameConvention, Table)
{
    struct Case { int frames; bool h, p, t; std::optional<int> expected; };

    const Case cases[] {
        { 2, false, false, false, 0 }, { 2, true, true, true, 1 },
        { 3, false, false, true, 0 }, { 3, true, false, false, 2 }, { 3, true, true, false, 1 },
        { 4, false, false, true, 1 }, { 4, true, false, false, 2 }, { 4, true, true, true, 3 },
        { 6, false, false, false, 0 }, { 6, false, false, true, 1 }, { 6, false, true, false, 2 },
        { 6, true, true, true, 3 }, { 6, true, false, false, 4 }, { 6, true, false, true, 5 },
        { 1, true, true, true, std::nullopt }, { 5, true, false, false, std::nullopt },
        { 128, true, false, false, std::nullopt },
    };

    for (auto& c : cases)
        EXPECT_EQ (frameForState (c.frames, c.h, c.p, c.t), c.expected)
            << c.frames << " frames h" << c.h << " p" << c.p << " t" << c.t;
}

// The frames follow the six-frame rows. Enter gives 4 (hovered) and press gives 2. Release flips
// the toggle and shows 5 (hovered and toggled), reporting 1. Exit leaves 1 (toggled only).
TEST (ElementInteraction, SixFrameToggleCycle)
{
    auto element = elementWithFrames (6);
    Recorder recorder;
    recorder.attachValue (*element);
    auto& e = *element;

    e.mouseEnter (mouseEventAt (e, inside));
    EXPECT_EQ (e.currentFrame, 4);
    e.mouseDown (mouseEventAt (e, inside));
    EXPECT_EQ (e.currentFrame, 2);
    e.mouseUp (mouseEventAt (e, inside));
    EXPECT_TRUE (e.toggled);
    EXPECT_EQ (e.currentFrame, 5);
    EXPECT_EQ (recorder.values, std::vector<float> { 1.0f });
    e.mouseExit (mouseEventAt (e, inside));
    EXPECT_EQ (e.currentFrame, 1);
    EXPECT_FALSE (e.hovered || e.pressed);
}

// When onMouseUp is set, onValue is not called. The toggle is already flipped by the time
// onMouseUp runs, so the callback sees the new state.
TEST (ElementInteraction, MouseUpCallbackReplacesValueCallback)
{
    auto element = elementWithFrames (6);
    Recorder recorder;
    recorder.attachValue (*element);
    bool toggledSeenInCallback = false;
    element->onMouseUp = [&] (FigmaElement* e, const juce::MouseEvent&) { toggledSeenInCallback = e->toggled; };

    element->mouseDown (mouseEventAt (*element, inside));
    element->mouseUp (mouseEventAt (*element, inside));

    EXPECT_TRUE (toggledSeenInCallback);   // flipped before the callback
    EXPECT_TRUE (recorder.calls.empty());
}

// For 2, 4 and 6 frames, a momentary click reports the state the element already had (1 or 0) and
// leaves `toggled` as it was.
TEST (ElementInteraction, MomentaryReportsTheUnchangedState)
{
    for (int frames : { 2, 4, 6 })
        for (bool initially : { false, true })
        {
            auto element = elementWithFrames (frames);
            Recorder recorder;
            recorder.attachValue (*element);
            element->momentary = true;
            element->toggled = initially;

            element->mouseDown (mouseEventAt (*element, inside));
            element->mouseUp (mouseEventAt (*element, inside));

            EXPECT_EQ (element->toggled, initially) << frames;
            EXPECT_EQ (recorder.values, std::vector<float> { initially ? 1.0f : 0.0f }) << frames;
        }
}

// The frames go 1 while pressed, 2 while hovered after release and 0 after exit. The reported
// value stays 0 because the toggle never flips.
TEST (ElementInteraction, ThreeFrameButtonNeverToggles)
{
    auto element = elementWithFrames (3);
    Recorder recorder;
    recorder.attachValue (*element);
    auto& e = *element;

    e.mouseEnter (mouseEventAt (e, inside));
    e.mouseDown (mouseEventAt (e, inside));
    EXPECT_EQ (e.currentFrame, 1);
    e.mouseUp (mouseEventAt (e, inside));
    EXPECT_EQ (e.currentFrame, 2);
    e.mouseExit (mouseEventAt (e, inside));
    EXPECT_EQ (e.currentFrame, 0);
    EXPECT_FALSE (e.toggled);
    EXPECT_EQ (recorder.values, std::vector<float> { 0.0f });
}

// A one-frame element still runs onMouseDown and reports 0 on every click. Its frame stays 0, and
// `hovered` is false after the release even though no mouseExit came.
TEST (ElementInteraction, OneFrameElementForwardsClicks)
{
    auto element = elementWithFrames (1);
    Recorder recorder;
    recorder.attachValue (*element);
    int downs = 0;
    element->onMouseDown = [&] (FigmaElement*, const juce::MouseEvent&) { ++downs; };

    for (int i = 0; i < 2; ++i)
    {
        element->mouseEnter (mouseEventAt (*element, inside));
        element->mouseDown (mouseEventAt (*element, inside));
        element->mouseUp (mouseEventAt (*element, inside));
    }

    EXPECT_EQ (recorder.values, (std::vector<float> { 0.0f, 0.0f }));
    EXPECT_EQ (downs, 2);
    EXPECT_EQ (element->currentFrame, 0);
    EXPECT_FALSE (element->hovered || element->pressed || element->toggled);
}

// The release at (-40, 80) lies outside the 30 × 20 bounds, yet it still counts as a click and
// flips the toggle.
TEST (ElementInteraction, ReleaseOutsideStillToggles)
{
    auto element = elementWithFrames (2);
    Recorder recorder;
    recorder.attachValue (*element);

    element->mouseDown (mouseEventAt (*element, inside));
    element->mouseUp (mouseEventAt (*element, { -40.0f, 80.0f }));

    EXPECT_TRUE (element->toggled);
    EXPECT_EQ (element->currentFrame, 1);
    EXPECT_EQ (recorder.values, std::vector<float> { 1.0f });
}

// A 128-frame element starts at frame 64. Worked case: dragging up 20 px adds 0.1 to the value, so
// 64/127 + 0.1 ≈ 0.604 and 0.604 × 127 ≈ 76.7, which gives frame 77. Shift drags at a quarter of
// that speed: +0.025 gives 67.2, so frame 67. Far drags clamp to frames 0..127 and values 0..1. A
// 1 px Shift drag adds 0.00125, which still rounds to 64, so no callback fires. A drag never
// counts as a click: onMouseDown is not called.
TEST (ElementInteraction, WheelDrags)
{
    // A positive `dragUp` moves the mouse up, that is to a smaller y.
    struct Case { const char* what; int dragUp; bool shift; int frame; float value; bool called; };

    const Case cases[] {
        { "20 up", 20, false, 77, 64.0f / 127.0f + 0.1f, true },
        { "20 up with Shift", 20, true, 67, 64.0f / 127.0f + 0.025f, true },
        { "far up clamps", 1000, false, 127, 1.0f, true },
        { "far down clamps", -1000, false, 0, 0.0f, true },
        { "too small to change the frame", 1, true, 64, 0.0f, false },
    };

    for (auto& c : cases)
    {
        auto element = elementWithFrames (128);
        element->currentFrame = 64;
        Recorder recorder;
        recorder.attachValue (*element);
        int downs = 0;
        element->onMouseDown = [&] (FigmaElement*, const juce::MouseEvent&) { ++downs; };

        const juce::ModifierKeys mods (c.shift ? juce::ModifierKeys::shiftModifier : 0);
        element->mouseDown (mouseEventAt (*element, { 5.0f, 10.0f }, mods));
        element->mouseDrag (mouseEventAt (*element, { 5.0f, 10.0f - (float) c.dragUp }, mods));
        element->mouseUp (mouseEventAt (*element, { 5.0f, 10.0f - (float) c.dragUp }, mods));

        EXPECT_EQ (element->currentFrame, c.frame) << c.what;
        EXPECT_EQ (downs, 0) << c.what;
        // ASSERT ends the whole test on failure, so the remaining cases are skipped and
        // `values[0]` is never read out of range.
        ASSERT_EQ (recorder.values.size(), c.called ? 1u : 0u) << c.what;

        if (c.called)
            EXPECT_NEAR (recorder.values[0], c.value, 1.0e-4f) << c.what;
    }
}

// Entering the child is enough to light the enclosing six-frame panel, which shows its hover frame
// 4.
TEST (ElementInteraction, EnclosingElementsStayLit)
{
    auto panel = elementWithFrames (6);
    panel->setBounds (0, 0, 200, 200);
    auto button = elementWithFrames (1);
    panel->addAndMakeVisible (*button);

    button->mouseEnter (mouseEventAt (*button, inside));
    EXPECT_TRUE (panel->hovered);
    EXPECT_EQ (panel->currentFrame, 4);
}

TEST (ElementInteraction, LinkedPanelFollowsTheMouse)
{
    // Hover of a linked partner is decided from the real mouse position on the screen.
    auto& desktop = juce::Desktop::getInstance();
    // This point is far outside every component here, so a hover check against the real mouse
    // position finds neither element.
    const auto far = juce::Point<int> (5000, 5000);
    const auto overPanel = juce::Point<int> (150, 150);

    desktop.setMousePosition (overPanel);
    // The hover of a linked element is read from the desktop mouse, so the test can only run where
    // the pointer can actually be moved.
    if (juce::Desktop::getMousePosition() != overPanel)
        GTEST_SKIP() << "no display to move the mouse on";

    juce::Component root;
    root.setBounds (0, 0, 400, 400);
    auto panel = elementWithFrames (6);
    panel->setBounds (100, 100, 200, 200);
    auto speed = elementWithFrames (6);
    speed->setBounds (10, 10, 30, 20);
    // `speed` is declared after `panel`, so it is destroyed first and its raw `linked` pointer
    // never outlives the panel.
    speed->linked = panel.get();
    root.addAndMakeVisible (*panel);
    root.addAndMakeVisible (*speed);

    speed->mouseEnter (mouseEventAt (*speed, inside));
    EXPECT_TRUE (panel->hovered);
    EXPECT_EQ (panel->currentFrame, 4);

    // Moved from the button onto the panel: still lit.
    speed->mouseExit (mouseEventAt (*speed, inside));
    EXPECT_TRUE (panel->hovered);

    // Left both: off, but a press of its own stays.
    speed->mouseEnter (mouseEventAt (*speed, inside));
    // The press is set directly, to show that unlighting on exit clears only `hovered`.
    panel->pressed = true;
    desktop.setMousePosition (far);
    speed->mouseExit (mouseEventAt (*speed, inside));
    EXPECT_FALSE (panel->hovered);
    EXPECT_TRUE (panel->pressed);
}
