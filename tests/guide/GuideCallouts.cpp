#include "GuideCallouts.h"

#include "editor/EditorTestSupport.h"

#include "JuceCompat.h"

namespace velloran::guide
{
namespace
{
using editortest::EditorOnScreen;

// Orange reads well on the window's dark greens and on its pale keys alike.
const juce::Colour discColour { 0xffff8a3d };
const juce::Colour ringColour { 0xffffffff };
const juce::Colour numberColour { 0xff1a1a2e };
const juce::Colour haloColour { 0xb0000000 };
constexpr float discRadius = 15.0f;
constexpr float dotRadius = 4.0f;

PluginEditor& editorOf (const EditorOnScreen& screen) { return *screen.editor; }

juce::Point<float> inWindow (const EditorOnScreen& screen, const juce::Component& from, juce::Point<float> local)
{
    return editorOf (screen).getLocalPoint (&from, local);
}

PianoKeyboard& keyboardOf (const EditorOnScreen& screen)
{
    auto* keyboard = editorOf (screen).getKeyboard();

    if (keyboard == nullptr)
        throw std::runtime_error ("the window has no keyboard");

    return *keyboard;
}

juce::Point<float> centreOf (juce::Rectangle<int> area)
{
    if (area.isEmpty())
        throw std::runtime_error ("a callout points at something that is not shown");

    return area.toFloat().getCentre();
}
} // namespace

Target onElement (const char* name, float fx, float fy)
{
    return [name, fx, fy] (const EditorOnScreen& screen) {
        auto* renderer = editorOf (screen).getRenderer();
        juce::Component* component = renderer->findSlider (name);

        if (component == nullptr)
            component = renderer->findElement (name);

        if (component == nullptr)
            throw std::runtime_error (std::string ("no element ") + name);

        const auto area = component->getLocalBounds().toFloat();
        return inWindow (screen, *component, { area.getWidth() * fx, area.getHeight() * fy });
    };
}

Target onKey (int note, float fy)
{
    return [note, fy] (const EditorOnScreen& screen) {
        auto& keyboard = keyboardOf (screen);
        const auto* key = keyboard.findKey (note);

        if (key == nullptr)
            throw std::runtime_error ("no key " + std::to_string (note));

        return inWindow (screen, keyboard, { key->bounds.getCentreX(), key->bounds.getY() + key->bounds.getHeight() * fy });
    };
}

Target onStartHandle()
{
    return [] (const EditorOnScreen& screen) {
        auto& keyboard = keyboardOf (screen);
        return inWindow (screen, keyboard, centreOf (keyboard.getStartHandleBounds()));
    };
}

Target onEndHandle()
{
    return [] (const EditorOnScreen& screen) {
        auto& keyboard = keyboardOf (screen);
        return inWindow (screen, keyboard, centreOf (keyboard.getEndHandleBounds()));
    };
}

Target onAnchorMarker()
{
    return [] (const EditorOnScreen& screen) {
        auto& keyboard = keyboardOf (screen);
        const auto* key = keyboard.findKey (keyboard.getAnchorNote());

        if (key == nullptr)
            throw std::runtime_error ("no anchor is shown");

        return inWindow (screen, keyboard, keyboard.getAnchorMarkerBounds (*key).getCentre());
    };
}

Target onCursor()
{
    return [] (const EditorOnScreen& screen) {
        auto& keyboard = keyboardOf (screen);

        if (keyboard.getCursorPosition().x < 0.0f)
            throw std::runtime_error ("no cursor is shown");

        return inWindow (screen, keyboard, keyboard.getCursorPosition());
    };
}

Target onOpenMenu()
{
    return [] (const EditorOnScreen& screen) {
        auto* menu = screen.openMenu();

        if (menu == nullptr)
            throw std::runtime_error ("no menu is open");

        const auto box = menu->getBox().toFloat();
        return inWindow (screen, *menu, { box.getX(), box.getCentreY() });
    };
}

Target onCorner()
{
    return [] (const EditorOnScreen& screen) {
        const auto& editor = editorOf (screen);
        return juce::Point<float> ((float) editor.getWidth() - 8.0f, (float) editor.getHeight() - 8.0f);
    };
}

void drawCallouts (juce::Image& picture, const std::vector<Callout>& callouts, const EditorOnScreen& screen,
                   juce::Point<float> origin)
{
    juce::Graphics g (picture);
    const auto typeface = editorOf (screen).getRenderer()->getTypeface ("DM Sans", 700);
    g.setFont (compat::makeFont (typeface, 19.0f));

    // Lines first, so that no line crosses another callout's disc.
    for (const auto& callout : callouts)
    {
        const auto target = callout.target (screen) - origin;
        const auto disc = target + callout.discOffset;
        const juce::Line<float> line (disc, target);

        g.setColour (haloColour);
        g.drawLine (line, 5.0f);
        g.fillEllipse (juce::Rectangle<float> (2.0f * (dotRadius + 1.5f), 2.0f * (dotRadius + 1.5f)).withCentre (target));
        g.setColour (ringColour);
        g.drawLine (line, 2.5f);
        g.fillEllipse (juce::Rectangle<float> (2.0f * (dotRadius + 1.0f), 2.0f * (dotRadius + 1.0f)).withCentre (target));
        g.setColour (discColour);
        g.fillEllipse (juce::Rectangle<float> (2.0f * dotRadius, 2.0f * dotRadius).withCentre (target));
    }

    for (const auto& callout : callouts)
    {
        const auto disc = callout.target (screen) - origin + callout.discOffset;
        const auto area = juce::Rectangle<float> (2.0f * discRadius, 2.0f * discRadius).withCentre (disc);

        g.setColour (haloColour);
        g.fillEllipse (area.expanded (3.5f));
        g.setColour (ringColour);
        g.fillEllipse (area.expanded (2.0f));
        g.setColour (discColour);
        g.fillEllipse (area);
        g.setColour (numberColour);
        g.drawText (juce::String (callout.number), area.translated (0.0f, 0.5f), juce::Justification::centred, false);
    }
}
} // namespace velloran::guide
