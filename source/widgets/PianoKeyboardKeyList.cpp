// Reading the keyboard's keys from the layout: the "keyboard" element has one child per key,
// named by pitch and octave ("c0", "csharp0", … "b5"), which carries the key's rectangle,
// its octave label and the black keys' drop shadow.

#include "widgets/PianoKeyboard.h"

#include "layout/FigmaElement.h"

#include <cstring>
#include <limits>

namespace
{
struct PitchPrefix
{
    const char* prefix;
    int semitone;
};

// The sharps come first so that "csharp3" is not taken for a "c" followed by junk.
constexpr PitchPrefix pitchPrefixes[] = {
    { "csharp", 1 }, { "dsharp", 3 }, { "fsharp", 6 }, { "gsharp", 8 }, { "asharp", 10 },
    { "c", 0 }, { "d", 2 }, { "e", 4 }, { "f", 5 }, { "g", 7 }, { "a", 9 }, { "b", 11 }
};

constexpr int octaveZeroNote = 24;   // "c0" is the lowest key of the six octaves

/** The octave of a name's tail: one or more digits 0–9, and small enough that the note
    stays an int (a layout with a runaway digit string must not wrap to a negative note). */
int octaveOf (const juce::String& digits)
{
    if (digits.isEmpty() || ! digits.containsOnly ("0123456789"))
        return -1;

    constexpr int largestOctave = (std::numeric_limits<int>::max() - octaveZeroNote - 11) / 12;
    int octave = 0;

    for (auto character : digits)
    {
        octave = octave * 10 + (int) (character - '0');

        if (octave > largestOctave)
            return -1;
    }

    return octave;
}
} // namespace

int PianoKeyboard::noteNumberForKeyName (const juce::String& name)
{
    for (const auto& pitch : pitchPrefixes)
    {
        if (! name.startsWith (pitch.prefix))
            continue;

        const auto octave = octaveOf (name.substring ((int) std::strlen (pitch.prefix)));

        if (octave >= 0)
            return pitch.semitone + 12 * octave + octaveZeroNote;
    }

    return -1;
}

std::vector<PianoKeyboard::Key> PianoKeyboard::keysFromLayout (const juce::Component& keyboardElement)
{
    // The keyboard component reaches 8 px beyond the first and last keys for the handles
    // and 42 px above them for the handles and the anchor marker.
    constexpr float keyAreaLeft = 8.0f, keyAreaTop = 42.0f;

    std::vector<Key> result;

    for (auto* child : keyboardElement.getChildren())
    {
        const auto* element = dynamic_cast<const FigmaElement*> (child);

        if (element == nullptr || element->name.isEmpty())
            continue;

        const auto note = noteNumberForKeyName (element->name);

        if (note < 0)
            continue;

        Key key;
        key.noteNumber = note;
        key.isBlack = element->name.contains ("sharp");
        key.label = element->textContent;
        key.bounds = element->layoutBounds.translated (keyAreaLeft, keyAreaTop);

        if (element->hasTextBox)
        {
            key.showLabel = true;
            key.labelFontSize = element->fontSize;
            key.labelBounds = element->textBox.toFloat();
            key.labelColour = element->textColour;
            key.labelLetterSpacing = element->letterSpacing;
        }

        if (element->hasShadow)
        {
            key.hasShadow = true;
            key.shadow = element->shadow;
        }

        result.push_back (std::move (key));
    }

    return result;
}
