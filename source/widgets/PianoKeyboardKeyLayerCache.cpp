// The keyboard repaints every 33 ms while the window is open, but its keys change only
// when a note, the range or the enabled keys change. The key layer is therefore kept as
// an image in device pixels and copied, while the cursor and its trail, which move on
// every tick, are drawn over it directly.

#include "widgets/PianoKeyboardKeyLayerCache.h"

#include "JuceCompat.h"

#include <cmath>

bool PianoKeyboardKeyLayerState::operator== (const PianoKeyboardKeyLayerState& other) const
{
    return keyStates == other.keyStates && keySnapStart == other.keySnapStart && keySnapEnd == other.keySnapEnd
        && keysTop == other.keysTop && anchorNote == other.anchorNote && pressedNotes == other.pressedNotes
        && contentVersion == other.contentVersion && bounds == other.bounds
        && velloran::compat::exactlyEqual (physicalScale, other.physicalScale) && devicePhase == other.devicePhase;
}

bool PianoKeyboard::KeyLayerCache::draw (juce::Graphics& g, const PianoKeyboardKeyLayerState& state,
                                         const std::function<void (juce::Graphics&)>& renderLayer)
{
    const auto scale = state.physicalScale;
    const auto phase = state.devicePhase;

    // The device pixels the component's area covers, counted from the pixel that holds
    // its origin.
    const auto width = (int) std::ceil ((float) state.bounds.getRight() * scale + phase.x) + 1;
    const auto height = (int) std::ceil ((float) state.bounds.getBottom() * scale + phase.y) + 1;

    if (state.bounds.isEmpty() || scale <= 0.0f || width <= 0 || height <= 0)
        return false;

    if (! shownState.has_value() || *shownState != state)
    {
        if (image.getWidth() != width || image.getHeight() != height)
            image = juce::Image (juce::Image::ARGB, width, height, true);
        else
            image.clear (image.getBounds());

        juce::Graphics layer (image);
        layer.addTransform (juce::AffineTransform::scale (scale).translated (phase));
        renderLayer (layer);
        shownState = state;
    }

    // Image pixel i lands on device pixel i + (origin's whole pixel): a plain copy. The
    // low resampling quality makes the framework round a translation that float
    // arithmetic left a hair away from a whole pixel instead of interpolating.
    juce::Graphics::ScopedSaveState savedState (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (image, juce::AffineTransform::translation (-phase).scaled (1.0f / scale));
    return true;
}
