/*
 * Sets up shared fixtures for the keyboard tests. One layout renderer is loaded on first use and
 * kept for the whole run, and the key list is read from its "keyboard" element. A keyboard can be
 * set up the way the editor sets it up, and sprite SVGs can be held in memory and served by name
 * through a lookup. It also builds mouse events, finds a point on a key, and paints the keyboard
 * alone into an image at a given scale.
 */
#include "KeyboardTestSupport.h"

namespace velloran::keyboardtest
{
FigmaRenderer& embeddedRenderer()
{
    // The static is initialised once, on the first call. The renderer is never deleted.
    static FigmaRenderer* renderer = []
    {
        // Kept for the whole run: the typefaces it made must outlive every test.
        auto* loaded = new FigmaRenderer();
        loaded->load();
        return loaded;
    }();

    return *renderer;
}

std::vector<PianoKeyboard::Key> embeddedKeys()
{
    // If the layout has no "keyboard" element, this returns an empty key list.
    auto* layoutKeyboard = embeddedRenderer().findElement ("keyboard");
    return layoutKeyboard != nullptr ? PianoKeyboard::keysFromLayout (*layoutKeyboard) : std::vector<PianoKeyboard::Key>();
}

void setUpLikeEditor (PianoKeyboard& keyboard, FigmaRenderer& renderer)
{
    keyboard.setKeys (embeddedKeys());
    keyboard.loadSprites (renderer);
    keyboard.keysTop = 42;
    // The same place and size the scaled-window tests rely on, (55, 262) in the 800×414 root.
    keyboard.setBounds (55, 262, 731, 116);
}

ResourceLookup FixtureFiles::lookup()
{
    // The lambda keeps `this` and returns pointers into the stored strings. The FixtureFiles must
    // outlive the lookup, and an entry must not change while its bytes are in use. An unknown name
    // gives empty bytes.
    return [this] (const juce::String& name) -> ResourceBytes
    {
        if (auto found = files.find (name.toStdString()); found != files.end())
            return { found->second.data(), found->second.size() };

        return {};
    };
}

std::string solidStrip (int w, int h, int opaqueRows, juce::Colour frame0, juce::Colour frame1)
{
    juce::String svg;
    // Two frames are stacked vertically, hence the height of 2h. In each frame only the top
    // opaqueRows rows are coloured and the rest is transparent.
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << 2 * h << "\">";

    for (auto colour : { frame0, frame1 })
        svg << "<svg width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w << " " << h << "\" fill=\"none\">"
            << "<rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h << "\" fill=\"#000000\" fill-opacity=\"0\"/>"
            << "<rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << opaqueRows << "\" fill=\"#"
            << colour.toDisplayString (false) << "\"/></svg>";

    svg << "</svg>";
    return svg.toStdString();
}

juce::Colour spriteColour (int set, int frame)
{
    // Red tells the eight sets apart (20 to 195) and green tells frame 0 from frame 1, so every
    // set and frame pair has its own colour.
    return juce::Colour ((juce::uint8) (20 + 25 * set), (juce::uint8) (frame == 0 ? 60 : 180), (juce::uint8) 40);
}

void addSpriteFixtures (FixtureFiles& files)
{
    // Listed in the order of the sprite index: playable before keysnap, active before inactive,
    // white before black.
    const char* names[] = { "pno_key_playable_active_white.svg", "pno_key_playable_active_black.svg",
                            "pno_key_playable_inactive_white.svg", "pno_key_playable_inactive_black.svg",
                            "pno_key_keysnap_active_white.svg", "pno_key_keysnap_active_black.svg",
                            "pno_key_keysnap_inactive_white.svg", "pno_key_keysnap_inactive_black.svg" };

    for (int set = 0; set < 8; ++set)
    {
        const auto black = (set % 2) == 1;
        // Black sprites are fully opaque at 12×47. White ones are 16×70 with only their top 60
        // rows painted.
        files.add (names[set], black ? solidStrip (12, 47, 47, spriteColour (set, 0), spriteColour (set, 1))
                                     : solidStrip (16, 70, 60, spriteColour (set, 0), spriteColour (set, 1)));
    }

    // Same 14×19 size as the handle rectangles the keyboard reports.
    files.add ("handle.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"14\" height=\"19\">"
                             "<rect width=\"14\" height=\"19\" fill=\"#ff00ff\"/></svg>");
}

juce::MouseEvent mouseAt (juce::Component& component, juce::Point<int> position, juce::ModifierKeys modifiers)
{
    const auto now = juce::Time::getCurrentTime();
    const auto where = position.toFloat();
    // The position serves as both the event and the mouse-down position, in the component's own
    // coordinates. It uses one timestamp and a click count of 1.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), where, modifiers,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, where, now, 1, false);
}

juce::Point<int> pointOnKey (const PianoKeyboard& keyboard, int note)
{
    const auto* key = keyboard.findKey (note);

    // An unknown note gives (0, 0).
    if (key == nullptr)
        return {};

    // Halfway down a black key, but 85% down a white one so the point stays below the shorter
    // black keys.
    const auto depth = key->isBlack ? 0.5f : 0.85f;
    return { juce::roundToInt (key->bounds.getCentreX()), juce::roundToInt (key->bounds.getY() + depth * key->bounds.getHeight()) };
}

juce::Image paintKeyboard (PianoKeyboard& keyboard, float scale, juce::Point<float> origin)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) keyboard.getWidth() * scale),
                       juce::roundToInt ((float) keyboard.getHeight() * scale), true);
    juce::Graphics g (image);
    // The translation comes first, so the origin is in keyboard units and is scaled too. The
    // keyboard's paint is called directly, without its parents or children.
    g.addTransform (juce::AffineTransform::translation (origin).scaled (scale));
    keyboard.paint (g);
    return image;
}
} // namespace velloran::keyboardtest
