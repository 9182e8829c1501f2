#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class FigmaRenderer;

/** The six-octave on-screen keyboard (notes 24 … 95) with the walking range handles.

    It shows which pitch classes are enabled (`keyStates`), which keys lie inside the
    walking range (`keySnapStart` … `keySnapEnd`), which notes the processor reports as
    held, the anchor and an animated cursor on the note the walk plays. Clicking and
    dragging over the keys plays notes (Shift latches a chord), dragging a handle moves
    an end of the walking range; everything is reported through the `on…` callbacks.

    The editor builds the key list from the layout (`keysFromLayout`), hands it over with
    `setKeys`, loads the artwork with `loadSprites`, and keeps the keyboard in step with
    the processor through `keyStates`, `setWalkState` and `setCursorNote`. Message thread
    only: painting, the mouse and the 16 ms animation timer never touch the audio thread. */
class PianoKeyboard : public juce::Component,
                      public juce::Timer
{
public:
    /** One key, as the layout draws it. */
    struct Key
    {
        int noteNumber = 0;
        bool isBlack = false;
        juce::String label;                          // the octave digit on C keys
        juce::Rectangle<float> bounds;               // keyboard coordinates
        float labelFontSize = 0.0f;                  // pixels
        juce::Rectangle<float> labelBounds;          // relative to the key's top-left corner
        juce::Colour labelColour { 0xff000000 };
        float labelLetterSpacing = 0.0f;             // extra kerning factor
        bool showLabel = false;                      // the layout gives the key a text style
        bool hasShadow = false;
        juce::DropShadow shadow { juce::Colour (0x90000000), 4, {} };
    };

    /** A fading point of the cursor's trail. */
    struct TrailPoint
    {
        float x = 0.0f, y = 0.0f, alpha = 0.0f, size = 0.0f;
    };

    /** What the current mouse gesture drags. */
    enum DragMode
    {
        dragNone = 0,
        dragStartHandle = 1,
        dragEndHandle = 2,
        dragKeys = 3
    };

    static constexpr int lowestRangeNote = 24;       // the handles never leave 24 … 95
    static constexpr int highestRangeNote = 95;
    static constexpr int animationIntervalMs = 16;

    PianoKeyboard();

    /** Releases any note still held with the mouse, so closing the window never leaves a
        note sounding. */
    ~PianoKeyboard() override;

    //==============================================================================
    // Building the key list

    /** The note a layout key name stands for ("c0" → 24, "csharp3" → 61, "b5" → 95), or
        −1 when the name is not a pitch prefix followed by octave digits. */
    static int noteNumberForKeyName (const juce::String& name);

    /** One key per child of the layout's "keyboard" element whose name is a note, in child
        order, with the child's text, text style and drop shadow, its rectangle moved by
        (+8, +42) into the keyboard's own coordinates. */
    static std::vector<Key> keysFromLayout (const juce::Component& keyboardElement);

    /** Takes the list and sorts it: white keys before black keys, each by ascending note. */
    void setKeys (std::vector<Key> newKeys);

    const std::vector<Key>& getKeys() const noexcept { return keys; }

    /** The eight key sprite sets, the range handle, the anchor marker and the label
        typeface (DM Sans bold). Anything missing is simply not drawn. */
    void loadSprites (FigmaRenderer&);

    //==============================================================================
    // Walk state, fed by the editor

    /** The notes held at the processor's input, its anchor, the latest walk target and the
        signed step that reached it. A new target with a non-zero step lights the up or
        down flash. An empty list means nothing sounds: no anchor. */
    void setWalkState (const std::vector<int>& heldNotes, int anchor, int outputNote, int direction);

    /** Moves the cursor to a note (−1 hides it): a glide from where it is, or a jump when
        it was hidden. */
    void setCursorNote (int note);

    const std::set<int>& getPressedNotes() const noexcept { return pressedNotes; }
    int getAnchorNote() const noexcept { return anchorNote; }
    int getCursorNote() const noexcept { return cursorNote; }

    /** The cursor's centre; x < 0 while it is hidden. */
    juce::Point<float> getCursorPosition() const noexcept { return cursorPosition; }
    bool isGliding() const noexcept { return glideRunning; }
    const std::vector<TrailPoint>& getGhostTrail() const noexcept { return ghostTrail; }

    // Written by the editor, which repaints afterwards.
    int keysTop = 0;
    int keySnapStart = 48;
    int keySnapEnd = 95;
    std::array<bool, 12> keyStates { true, false, true, false, true, true, false, true, false, true, false, true };

    // Read by the editor for the walk-direction indicators; decayed by the timer.
    float downFlash = 0.0f;
    float upFlash = 0.0f;

    //==============================================================================
    // Geometry

    /** The note of the key under a point (black keys win over the white keys they cover),
        or −1. */
    int noteAt (juce::Point<float> position) const;

    /** The first key of the list with this note, or null. */
    const Key* findKey (int note) const;

    /** Sprite set of a key: in or out of the walking range, pitch class on or off, colour. */
    int spriteIndexFor (const Key&) const;

    /** 14 × 19 above the key area, centred on the left edge of the `keySnapStart` key and
        the right edge of the `keySnapEnd` key; empty when that key does not exist. */
    juce::Rectangle<int> getStartHandleBounds() const;
    juce::Rectangle<int> getEndHandleBounds() const;

    /** 14 × 14 over the centre of a key, in the band above the keys. */
    juce::Rectangle<float> getAnchorMarkerBounds (const Key&) const;

    /** Where the cursor sits on a key: centred, low on the key (70 % down a black key,
        80 % down a white one). */
    static juce::Point<float> cursorTargetFor (const Key&);

    /** 0.1 at the top edge of the key of `note` … 1.0 at its bottom edge; 0.8 without a key. */
    float velocityFor (int note, int mouseY) const;

    //==============================================================================
    // Playing

    std::function<void (int note, float velocity, bool latched)> onKeyPressed;
    std::function<void (int note)> onKeyReleased;
    std::function<void (int keySnapStart, int keySnapEnd)> onSnapRangeChanged;
    std::function<void()> onAllReleased;
    /** A right-click (the platform's pop-up menu click) anywhere on the keyboard, with its
        screen position; the press neither plays nor grabs a handle. */
    std::function<void (juce::Point<int> screenPosition)> onContextMenu;

    /** Releases every note held with the mouse, in ascending order, then reports
        `onAllReleased` once; nothing when none is held. */
    void releaseMouseNotes();

    const std::set<int>& getMouseNotes() const noexcept { return mouseNotes; }
    int getFirstLatchedNote() const noexcept { return firstLatchedNote; }
    int getDragMode() const noexcept { return dragMode; }

    //==============================================================================
    /** The keys, labels, shadows, handles and anchor marker are drawn once into an image in
        device pixels and copied on later paints until something they show changes. On by
        default; off draws everything on every paint (the same picture: bit for bit where
        the keyboard sits on whole device pixels, otherwise up to the renderer's rounding). */
    void setKeyLayerCached (bool shouldCache);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** One animation tick: cursor glide and its trail, trail fade, flash decay, the watch
        on a Shift-latched chord. Stops the timer when nothing is left to do. */
    void timerCallback() override;

protected:
    /** The clock of the cursor glide, in milliseconds (tests drive their own). */
    virtual double millisecondCounter() const;

private:
    class KeyLayerCache;
    static constexpr int numSpriteSets = 8;

    void paintKeyLayer (juce::Graphics&) const;
    bool paintKeyLayerFromCache (juce::Graphics&);
    void paintKey (juce::Graphics&, const Key&, juce::Colour anchorTint) const;
    void paintKeyLabel (juce::Graphics&, const Key&) const;
    void paintHandles (juce::Graphics&) const;
    void paintAnchorMarker (juce::Graphics&) const;
    void paintTrail (juce::Graphics&) const;
    void paintCursor (juce::Graphics&) const;
    const juce::Drawable* frameFor (const Key&) const;

    bool isCursorShown() const noexcept;
    /** Where the trail and the cursor paint now, in keyboard coordinates (empty when
        neither shows). */
    juce::Rectangle<int> animationArea() const;
    /** Repaints where the trail and cursor were last painted and where they paint now:
        they move every tick over keys that do not. */
    void repaintAnimation();
    /** Repaints the keys whose look changed between two walk states (held notes, anchor
        and its marker). */
    void repaintKeysChangedBy (const std::set<int>& oldHeld, int oldAnchor);
    /** Where the key layer differs between two sets of held notes and shown anchors (−1
        for none): the keys pressed or let go, and the old and new anchor with its marker. */
    juce::RectangleList<int> areaOfKeysChangedBetween (const std::set<int>& heldBefore, int anchorShownBefore,
                                                       const std::set<int>& heldAfter, int anchorShownAfter) const;

    void advanceGlide();
    void leaveTrailPoint (juce::Point<float>);
    bool fadeTrail();
    bool decayFlashes();
    void pressKey (int note, int mouseY, bool shiftHeld);
    void dragHandle (int mouseX);
    void startAnimation() { startTimer (animationIntervalMs); }

    std::vector<Key> keys;
    int contentVersion = 0;                    // new keys or artwork: the cached key layer is stale

    std::array<std::array<std::unique_ptr<juce::Drawable>, 2>, numSpriteSets> spriteFrames;
    std::unique_ptr<juce::Drawable> handleImage, anchorImage;
    juce::Typeface::Ptr labelTypeface;

    std::set<int> pressedNotes;
    int anchorNote = -1;
    int previousOutputNote = -1;
    int cursorNote = -1;
    juce::Point<float> cursorPosition { -1.0f, -1.0f };
    juce::Point<float> glideStart, glideTarget;
    bool glideRunning = false;
    double glideStartTime = 0.0;
    juce::Point<float> lastTrailSample { -1.0f, -1.0f };
    std::vector<TrailPoint> ghostTrail;
    juce::Rectangle<int> animationAreaShown;   // what the last repaint of the animation covered

    std::set<int> mouseNotes;
    int firstLatchedNote = -1;
    int dragMode = dragNone;

    std::unique_ptr<KeyLayerCache> keyLayerCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoKeyboard)
};
