#pragma once

#include "layout/PixelGrid.h"
#include "widgets/PianoKeyboard.h"

#include <optional>

/** Everything the key layer (keys, tint, labels, shadows, handles, anchor marker) is drawn
    from, plus where its pixels fall on the device. The layer is redrawn only when this
    changes: on a key-state, range, held-note or anchor change, new keys or artwork, a new
    size or a new scale, not on the animation ticks that move the cursor. */
struct PianoKeyboardKeyLayerState
{
    std::array<bool, 12> keyStates {};
    int keySnapStart = 0, keySnapEnd = 0, keysTop = 0, anchorNote = -1;
    std::set<int> pressedNotes;
    int contentVersion = 0;                       // bumped by new keys or artwork
    juce::Rectangle<int> bounds;                  // the component's local bounds
    velloran::PixelGridPlacement placement;       // the device pixels the keyboard covers

    bool operator== (const PianoKeyboardKeyLayerState& other) const;
    bool operator!= (const PianoKeyboardKeyLayerState& other) const { return ! operator== (other); }
};

/** The key layer rendered once into an image of exactly the device pixels the keyboard
    covers (layout/PixelGrid.h), and copied 1:1 onto the device afterwards: the picture of
    drawing the layer directly, for a fraction of the cost. */
class PianoKeyboard::KeyLayerCache
{
public:
    /** Draws the layer for `state` through the cache, calling `renderLayer` first when the
        cached image shows another state. False when nothing can be cached (empty area). */
    bool draw (juce::Graphics&, const PianoKeyboardKeyLayerState& state,
               const std::function<void (juce::Graphics&)>& renderLayer);

private:
    juce::Image image;
    std::optional<PianoKeyboardKeyLayerState> shownState;
};
