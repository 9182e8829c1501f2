#pragma once

#include "layout/EmbeddedResources.h"
#include "layout/FigmaRenderer.h"
#include "widgets/PianoKeyboard.h"

#include <map>
#include <string>

namespace velloran::keyboardtest
{
/** A keyboard whose glide clock the test moves by hand. */
class ClockedKeyboard : public PianoKeyboard
{
public:
    double now = 1000.0;

protected:
    double millisecondCounter() const override { return now; }
};

/** The renderer of the embedded layout, loaded once for the whole test run. */
FigmaRenderer& embeddedRenderer();

/** The keys the editor builds from the embedded layout's "keyboard" element. */
std::vector<PianoKeyboard::Key> embeddedKeys();

/** What the editor does after creating the keyboard: keys, artwork from `renderer`, key
    area 42 px down, 731 × 116 like the embedded layout's keyboard. */
void setUpLikeEditor (PianoKeyboard&, FigmaRenderer& renderer);

/** A small table of files for a renderer under test. */
class FixtureFiles
{
public:
    void add (const juce::String& name, std::string bytes) { files[name.toStdString()] = std::move (bytes); }
    ResourceLookup lookup();

private:
    std::map<std::string, std::string> files;
};

/** A two-frame filmstrip w × h per frame: frame k is solid `frame0` / `frame1` over the
    rows [0, opaqueRows) and transparent below (an invisible full-size rectangle keeps the
    drawing's bounds at w × h, as in the real artwork). */
std::string solidStrip (int w, int h, int opaqueRows, juce::Colour frame0, juce::Colour frame1);

/** The distinct colour of frame `frame` of sprite set `set` in `spriteFixtures`. */
juce::Colour spriteColour (int set, int frame);

/** The eight key sprites as solid strips of `spriteColour` (white keys 16 × 70, opaque in
    their top 60 rows only; black keys 12 × 47, fully opaque), plus a solid handle. */
void addSpriteFixtures (FixtureFiles&);

/** A mouse event on the keyboard at an integer position. */
juce::MouseEvent mouseAt (juce::Component&, juce::Point<int> position, juce::ModifierKeys = {});

/** A point well inside the key of `note`: below the black keys on a white key. */
juce::Point<int> pointOnKey (const PianoKeyboard&, int note);

/** Paints the keyboard into a transparent image of its size × `scale`, the way the editor's
    scaled layout would (scale, plus `origin` in unscaled units). */
juce::Image paintKeyboard (PianoKeyboard&, float scale = 1.0f, juce::Point<float> origin = {});
} // namespace velloran::keyboardtest
