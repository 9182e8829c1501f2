// Playing the keyboard with the mouse (click, glissando, Shift-latched chords), dragging
// the walking range handles, and the 16 ms animation tick.

#include "widgets/PianoKeyboard.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr double glideDurationMs = 100.0;
constexpr float freshTrailAlpha = 0.6f, freshTrailSize = 1.0f;
constexpr float trailAlphaFadePerTick = 0.014f, trailSizeFadePerTick = 0.02f;

// Trail points lie at least this far apart (and less than twice as far, well inside the
// painter's join distance): a line of one point per pixel costs many times more to paint
// and looks the same.
constexpr float trailPointSpacing = 2.0f;
constexpr float flashDecayPerTick = 0.06f;
} // namespace

void PianoKeyboard::releaseMouseNotes()
{
    if (mouseNotes.empty())
        return;

    // Cleared before the callbacks run, so a callback that re-enters sees nothing held.
    const auto released = std::exchange (mouseNotes, {});
    firstLatchedNote = -1;

    for (auto note : released)
        if (onKeyReleased != nullptr)
            onKeyReleased (note);

    if (onAllReleased != nullptr)
        onAllReleased();
}

void PianoKeyboard::pressKey (int note, int mouseY, bool shiftHeld)
{
    mouseNotes.insert (note);

    if (onKeyPressed != nullptr)
        onKeyPressed (note, velocityFor (note, mouseY), shiftHeld);
}

void PianoKeyboard::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        if (onContextMenu != nullptr)
            onContextMenu (e.getScreenPosition());

        return;
    }

    const auto position = e.getPosition();

    if (getStartHandleBounds().contains (position))
    {
        dragMode = dragStartHandle;
        return;
    }

    if (getEndHandleBounds().contains (position))
    {
        dragMode = dragEndHandle;
        return;
    }

    const auto note = noteAt (position.toFloat());

    if (note < 0)
        return;

    dragMode = dragKeys;
    const auto shiftHeld = e.mods.isShiftDown();

    if (! shiftHeld)
    {
        releaseMouseNotes();
        firstLatchedNote = -1;
    }
    else if (mouseNotes.empty())
    {
        firstLatchedNote = note;
    }

    if (shiftHeld && mouseNotes.count (note) > 0)
    {
        // The chord's first note stays as it is; any other latched note is struck again
        // with the new velocity.
        if (note == firstLatchedNote)
            return;

        mouseNotes.erase (note);

        if (onKeyReleased != nullptr)
            onKeyReleased (note);
    }

    pressKey (note, position.y, shiftHeld);
}

void PianoKeyboard::mouseDrag (const juce::MouseEvent& e)
{
    const auto position = e.getPosition();

    if (dragMode == dragStartHandle || dragMode == dragEndHandle)
    {
        dragHandle (position.x);
        return;
    }

    if (dragMode != dragKeys)
        return;

    const auto note = noteAt (position.toFloat());

    if (note < 0 || mouseNotes.count (note) > 0)
        return;

    const auto shiftHeld = e.mods.isShiftDown();

    // A glissando lets each note go as the next one sounds; with Shift it gathers a chord.
    if (! shiftHeld)
        releaseMouseNotes();

    pressKey (note, position.y, shiftHeld);
}

void PianoKeyboard::dragHandle (int mouseX)
{
    const Key* nearest = nullptr;
    auto bestDistance = 99999.0f;

    // Strictly nearer only: on a tie the earlier key in list order wins.
    for (const auto& key : keys)
    {
        const auto distance = std::abs (key.bounds.getX() + 0.5f * key.bounds.getWidth() - (float) mouseX);

        if (distance < bestDistance)
        {
            bestDistance = distance;
            nearest = &key;
        }
    }

    if (nearest == nullptr)
        return;

    const auto note = nearest->noteNumber;
    auto& draggedEnd = dragMode == dragStartHandle ? keySnapStart : keySnapEnd;

    // The range keeps at least two notes and stays within the keyboard's six octaves.
    const auto newValue = dragMode == dragStartHandle
                            ? (note < lowestRangeNote ? lowestRangeNote : juce::jmin (note, keySnapEnd - 1))
                            : (note < keySnapStart + 1 ? keySnapStart + 1 : juce::jmin (note, highestRangeNote));

    if (newValue == draggedEnd)
        return;

    draggedEnd = newValue;
    repaint();

    if (onSnapRangeChanged != nullptr)
        onSnapRangeChanged (keySnapStart, keySnapEnd);
}

void PianoKeyboard::mouseUp (const juce::MouseEvent& e)
{
    // The release of a menu click leaves a latched chord and any gesture alone.
    if (e.mods.isPopupMenu())
        return;

    const auto finishedMode = std::exchange (dragMode, (int) dragNone);

    if (finishedMode == dragStartHandle || finishedMode == dragEndHandle)
    {
        // A chord latched before the handle was grabbed is watched again, so letting go
        // of Shift still releases it.
        if (! mouseNotes.empty())
            startAnimation();

        return;
    }

    if (e.mods.isShiftDown())
        startAnimation();   // the notes stay latched; the timer watches for Shift's release
    else
        releaseMouseNotes();
}

//==============================================================================
void PianoKeyboard::advanceGlide()
{
    const auto t = juce::jlimit (0.0, 1.0, (millisecondCounter() - glideStartTime) / glideDurationMs);
    const auto eased = (float) ((2.0 - t) * t);
    cursorPosition = glideStart + (glideTarget - glideStart) * eased;

    if (lastTrailSample.x >= 0.0f)
    {
        const auto travelled = lastTrailSample.getDistanceFrom (cursorPosition);

        // Evenly spaced points along the travel, the last one exactly at the cursor.
        if (travelled >= trailPointSpacing)
        {
            const auto count = (int) (travelled / trailPointSpacing);
            const auto from = lastTrailSample;

            for (int i = 1; i <= count; ++i)
            {
                const auto point = from + (cursorPosition - from) * ((float) i / (float) count);
                leaveTrailPoint (point);
                lastTrailSample = point;
            }
        }
    }

    if (t >= 1.0)
    {
        cursorPosition = glideTarget;
        glideRunning = false;
    }
}

void PianoKeyboard::leaveTrailPoint (juce::Point<float> point)
{
    // A fresh point closer than the spacing to the newest one (a glide restarting where the
    // last one stopped) would add paint cost and nothing to see.
    if (! ghostTrail.empty())
    {
        const auto& newest = ghostTrail.back();

        if (newest.alpha >= freshTrailAlpha && point.getDistanceFrom ({ newest.x, newest.y }) < trailPointSpacing)
            return;
    }

    ghostTrail.push_back ({ point.x, point.y, freshTrailAlpha, freshTrailSize });
}

bool PianoKeyboard::fadeTrail()
{
    if (ghostTrail.empty())
        return false;

    for (auto& point : ghostTrail)
    {
        point.alpha -= trailAlphaFadePerTick;
        point.size -= trailSizeFadePerTick;
    }

    ghostTrail.erase (std::remove_if (ghostTrail.begin(), ghostTrail.end(),
                                      [] (const TrailPoint& point) { return point.alpha <= 0.0f || point.size <= 0.0f; }),
                      ghostTrail.end());
    return true;
}

bool PianoKeyboard::decayFlashes()
{
    auto animated = false;

    for (auto* flash : { &downFlash, &upFlash })
    {
        if (*flash > 0.0f)
        {
            *flash = juce::jmax (0.0f, *flash - flashDecayPerTick);
            animated = true;
        }
    }

    return animated;
}

void PianoKeyboard::timerCallback()
{
    auto moved = false;

    if (glideRunning)
    {
        advanceGlide();
        moved = true;
    }

    moved = fadeTrail() || moved;

    // The flashes are shown by the editor, outside the keyboard: they keep the timer
    // running but repaint nothing here.
    const auto animated = decayFlashes() || moved;

    // A chord stays latched while Shift is held after the mouse button went up. The
    // realtime state asks the system where it can, so a Shift released over another
    // window (the host's) still ends the latch.
    auto keepLatchAlive = false;

    if (! mouseNotes.empty() && dragMode == dragNone)
    {
        if (juce::ComponentPeer::getCurrentModifiersRealtime().isShiftDown())
            keepLatchAlive = true;
        else
            releaseMouseNotes();
    }

    if (moved)
        repaintAnimation();

    if (! animated && ! keepLatchAlive)
        stopTimer();
}
