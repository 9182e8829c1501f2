#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace velloran::editortest
{
class EditorOnScreen;
}

// Numbered callouts drawn onto a picture of the window: a numbered disc joined by a line
// to the point it explains. Targets are found in the live window (an element, a key, a
// range handle, the cursor, the open menu), so a callout follows its control when the
// layout moves it.
namespace velloran::guide
{
/** A point of the window, in the window's own pixels. */
using Target = std::function<juce::Point<float> (const editortest::EditorOnScreen&)>;

struct Callout
{
    int number;
    Target target;
    juce::Point<float> discOffset;   // from the target to the disc's centre, picture pixels
};

/** A point inside a layout element (or wheel): fractions of its width and height. */
Target onElement (const char* name, float fx = 0.5f, float fy = 0.5f);

/** A point on a key of the on-screen keyboard, fy of the way down it. */
Target onKey (int note, float fy);

Target onStartHandle();
Target onEndHandle();
Target onAnchorMarker();
Target onCursor();

/** The middle of the open menu's left edge. */
Target onOpenMenu();

/** Just inside the window's bottom-right corner, where it is resized. */
Target onCorner();

/** Draws the callouts onto a picture cut from the window at `origin`. */
void drawCallouts (juce::Image& picture, const std::vector<Callout>&, const editortest::EditorOnScreen&,
                   juce::Point<float> origin);
} // namespace velloran::guide
