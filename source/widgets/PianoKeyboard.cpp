// The keyboard's model: its sorted key list, the artwork, the walk state the editor feeds
// in, and the geometry that painting and the mouse share.

#include "widgets/PianoKeyboard.h"

#include "layout/FigmaRenderer.h"
#include "widgets/PianoKeyboardKeyLayerCache.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace
{
// Index = sprite set (see spriteIndexFor): range base 0 inside / 4 outside, + 2 when the
// pitch class is off, + 1 for a black key. Each file holds an up and a pressed frame.
constexpr const char* spriteFiles[] = {
    "pno_key_playable_active_white.svg",
    "pno_key_playable_active_black.svg",
    "pno_key_playable_inactive_white.svg",
    "pno_key_playable_inactive_black.svg",
    "pno_key_keysnap_active_white.svg",
    "pno_key_keysnap_active_black.svg",
    "pno_key_keysnap_inactive_white.svg",
    "pno_key_keysnap_inactive_black.svg"
};

constexpr int handleWidth = 14, handleHeight = 19;
constexpr float markerSize = 14.0f, markerRaise = 16.5f;

// How far a key's artwork can reach past its rectangle (the pressed frame's edge lies a
// few units above the key; antialiasing a pixel beyond that), so that repainting a key
// covers all it draws.
constexpr int keyArtworkOverhang = 6;

/** 0 … 11 for any note, negative ones included (a hand-made key list may hold anything). */
int pitchClassOf (int note) noexcept
{
    return ((note % 12) + 12) % 12;
}
} // namespace

PianoKeyboard::PianoKeyboard()
    : keyLayerCache (std::make_unique<KeyLayerCache>())
{
    // Everything drawn stays inside the component (the margins hold what overhangs the
    // keys), so the framework need not clip before painting.
    setPaintingIsUnclipped (true);
}

PianoKeyboard::~PianoKeyboard()
{
    stopTimer();

    // A note held or latched with the mouse would otherwise sound on after the window is
    // closed: the editor's callbacks only talk to the processor, which outlives us.
    releaseMouseNotes();
}

void PianoKeyboard::setKeys (std::vector<Key> newKeys)
{
    keys = std::move (newKeys);
    ++contentVersion;

    // Hit testing relies on this order: black keys are searched from the back, white ones
    // from the front.
    std::stable_sort (keys.begin(), keys.end(), [] (const Key& a, const Key& b)
    {
        if (a.isBlack != b.isBlack)
            return ! a.isBlack;

        return a.noteNumber < b.noteNumber;
    });
}

void PianoKeyboard::loadSprites (FigmaRenderer& renderer)
{
    for (size_t set = 0; set < spriteFrames.size(); ++set)
    {
        auto frames = renderer.loadSvgFrames (spriteFiles[set], 2);

        if (frames.size() >= 2)
        {
            spriteFrames[set][0] = std::move (frames[0]);
            spriteFrames[set][1] = std::move (frames[1]);
        }
    }

    auto firstFrameOf = [&renderer] (const char* fileName) -> std::unique_ptr<juce::Drawable>
    {
        auto frames = renderer.loadSvgFrames (fileName, 1);
        return frames.empty() ? nullptr : std::move (frames.front());
    };

    handleImage = firstFrameOf ("handle.svg");
    anchorImage = firstFrameOf ("anchor.svg");
    labelTypeface = renderer.getTypeface ("DM Sans", 700);
    ++contentVersion;
}

//==============================================================================
void PianoKeyboard::setWalkState (const std::vector<int>& heldNotes, int anchor, int outputNote, int direction)
{
    std::set<int> held (heldNotes.begin(), heldNotes.end());
    const int newAnchor = held.empty() ? -1 : anchor;

    // The editor pushes the walk state every 33 ms; an unchanged state repaints nothing,
    // a changed one only the keys it changes (and the cursor, which shows only while a
    // note is held).
    if (held != pressedNotes || newAnchor != anchorNote)
    {
        auto oldHeld = std::exchange (pressedNotes, std::move (held));
        const int oldAnchor = std::exchange (anchorNote, newAnchor);
        repaintKeysChangedBy (oldHeld, oldAnchor);
        repaintAnimation();
    }

    // A new walk target flashes its direction even if the notes were released in the
    // same block: the step did sound. The flashes show outside the keyboard (the editor
    // reads them), so they repaint nothing here.
    if (outputNote >= 0 && outputNote != previousOutputNote && direction != 0)
    {
        if (direction > 0)
            upFlash = 1.0f;
        else
            downFlash = 1.0f;

        startAnimation();
    }

    previousOutputNote = outputNote;
}

void PianoKeyboard::repaintKeysChangedBy (const std::set<int>& oldHeld, int oldAnchor)
{
    // Without held notes no anchor shows, whatever the number says.
    for (const auto& area : areaOfKeysChangedBetween (oldHeld, oldHeld.empty() ? -1 : oldAnchor,
                                                      pressedNotes, pressedNotes.empty() ? -1 : anchorNote))
        repaint (area);
}

juce::RectangleList<int> PianoKeyboard::areaOfKeysChangedBetween (const std::set<int>& heldBefore, int anchorShownBefore,
                                                                   const std::set<int>& heldAfter, int anchorShownAfter) const
{
    juce::RectangleList<int> area;

    auto addKey = [this, &area] (int note, bool withMarker) {
        const auto* key = findKey (note);

        if (key == nullptr)
            return;

        area.add (key->bounds.getSmallestIntegerContainer().expanded (keyArtworkOverhang));

        if (withMarker)
            area.add (getAnchorMarkerBounds (*key).getSmallestIntegerContainer().expanded (keyArtworkOverhang));
    };

    std::vector<int> changed;
    std::set_symmetric_difference (heldBefore.begin(), heldBefore.end(), heldAfter.begin(), heldAfter.end(),
                                   std::back_inserter (changed));

    for (const int note : changed)
        addKey (note, false);

    if (anchorShownBefore != anchorShownAfter)
    {
        addKey (anchorShownBefore, true);
        addKey (anchorShownAfter, true);
    }

    return area;
}

void PianoKeyboard::setCursorNote (int note)
{
    if (note == cursorNote)
        return;

    cursorNote = note;
    const auto* key = note >= 0 ? findKey (note) : nullptr;
    const auto cursorVisible = cursorPosition.x >= 0.0f;

    if (key != nullptr && cursorTargetFor (*key).x >= 0.0f)
    {
        glideTarget = cursorTargetFor (*key);

        if (cursorVisible)
        {
            glideStart = cursorPosition;
            glideRunning = true;
            glideStartTime = millisecondCounter();
            leaveTrailPoint (cursorPosition);
            lastTrailSample = cursorPosition;
        }
        else
        {
            cursorPosition = glideTarget;
        }

        startAnimation();
    }
    else
    {
        glideRunning = false;

        // The cursor fades out where it was instead of vanishing.
        if (cursorVisible)
        {
            leaveTrailPoint (cursorPosition);
            startAnimation();
        }

        cursorPosition = { -1.0f, -1.0f };
        lastTrailSample = { -1.0f, -1.0f };
    }

    repaintAnimation();
}

double PianoKeyboard::millisecondCounter() const
{
    return juce::Time::getMillisecondCounterHiRes();
}

//==============================================================================
int PianoKeyboard::noteAt (juce::Point<float> position) const
{
    // Black keys lie on top of the white ones, so they are asked first.
    for (auto key = keys.rbegin(); key != keys.rend() && key->isBlack; ++key)
        if (key->bounds.contains (position))
            return key->noteNumber;

    for (const auto& key : keys)
    {
        if (key.isBlack)
            break;

        if (key.bounds.contains (position))
            return key.noteNumber;
    }

    return -1;
}

const PianoKeyboard::Key* PianoKeyboard::findKey (int note) const
{
    const auto found = std::find_if (keys.begin(), keys.end(), [note] (const Key& key) { return key.noteNumber == note; });
    return found != keys.end() ? &*found : nullptr;
}

int PianoKeyboard::spriteIndexFor (const Key& key) const
{
    const auto note = key.noteNumber;
    const auto inRange = keySnapStart <= note && note <= keySnapEnd;
    const auto enabled = keyStates[(size_t) pitchClassOf (note)];

    return (inRange ? 0 : 4) + (enabled ? 0 : 2) + (key.isBlack ? 1 : 0);
}

juce::Rectangle<int> PianoKeyboard::getStartHandleBounds() const
{
    if (const auto* key = findKey (keySnapStart))
        return { juce::roundToInt (key->bounds.getX()) - handleWidth / 2, keysTop - handleHeight, handleWidth, handleHeight };

    return {};
}

juce::Rectangle<int> PianoKeyboard::getEndHandleBounds() const
{
    if (const auto* key = findKey (keySnapEnd))
        return { juce::roundToInt (key->bounds.getRight()) - handleWidth / 2, keysTop - handleHeight, handleWidth, handleHeight };

    return {};
}

juce::Rectangle<float> PianoKeyboard::getAnchorMarkerBounds (const Key& key) const
{
    return { key.bounds.getCentreX() - markerSize * 0.5f, (float) keysTop - markerRaise, markerSize, markerSize };
}

juce::Point<float> PianoKeyboard::cursorTargetFor (const Key& key)
{
    const auto depth = key.isBlack ? 0.7f : 0.8f;
    return { key.bounds.getX() + 0.5f * key.bounds.getWidth(), key.bounds.getY() + depth * key.bounds.getHeight() };
}

float PianoKeyboard::velocityFor (int note, int mouseY) const
{
    const auto* key = findKey (note);

    if (key == nullptr || key->bounds.getHeight() <= 0.0f)
        return 0.8f;

    // Soft at the top edge, loud at the bottom, as on a real key.
    const auto depth = juce::jlimit (0.0f, 1.0f, ((float) mouseY - key->bounds.getY()) / key->bounds.getHeight());
    return 0.1f + 0.9f * depth;
}
