// The keyboard repaints every 33 ms while the window is open, but its keys change only
// when a note, the range or the enabled keys change. The key layer is therefore kept as
// an image in device pixels and copied, while the cursor and its trail, which move on
// every tick, are drawn over it directly.

#include "widgets/PianoKeyboardKeyLayerCache.h"

bool PianoKeyboardKeyLayerState::operator== (const PianoKeyboardKeyLayerState& other) const
{
    return keyStates == other.keyStates && keySnapStart == other.keySnapStart && keySnapEnd == other.keySnapEnd
        && keysTop == other.keysTop && anchorNote == other.anchorNote && pressedNotes == other.pressedNotes
        && contentVersion == other.contentVersion && bounds == other.bounds && placement == other.placement;
}

bool PianoKeyboard::KeyLayerCache::draw (juce::Graphics& g, const PianoKeyboardKeyLayerState& state,
                                         const std::function<void (juce::Graphics&)>& renderLayer)
{
    if (state.bounds.isEmpty() || state.placement.pixels.isEmpty())
        return false;

    if (! shownState.has_value() || *shownState != state)
    {
        velloran::renderOnPixelGrid (image, state.placement, renderLayer);
        shownState = state;
    }

    velloran::drawFromPixelGrid (g, image, state.placement);
    return true;
}
