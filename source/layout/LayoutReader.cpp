/*
 * Reads one layout entry's JSON into `ElementProperties`: name, bounds, frame count, picture file,
 * text, and the nested "visuals", "shadow", "innerShadow" and "text" objects. Most keys are read
 * through `ifPresent`, so an absent key leaves the field as it was. The name, bounds, "isBg" and
 * "imgFile", however, are always overwritten. Numbers pass through `truncatedInt` or `asFloat`,
 * and colours through the layout colour parsers. `heightNeededForText` then uses the parsed font
 * size and text box to report how tall an element must be.
 */
#include "layout/LayoutReader.h"

#include "layout/LayoutColours.h"

#include <cmath>
#include <optional>

namespace velloran
{
// Worked values: -3.7 → -3 (truncated toward zero), 1e12 → INT_MAX, NaN → 0, and a missing key
// (void) → 0.
int truncatedInt (const juce::var& value)
{
    // Out-of-range numbers are limited first: converting them straight to int is undefined.
    const auto number = (double) value;

    if (std::isnan (number))
        return 0;

    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(),
                               (double) std::numeric_limits<int>::max(),
                               number);
}

namespace
{
    float asFloat (const juce::var& value) { return (float) (double) value; }

    /** Reads the key when the object has it. */
    template <typename Apply>
    void ifPresent (const juce::DynamicObject& object, const char* key, Apply&& apply)
    {
        const juce::Identifier id (key);

        if (object.hasProperty (id))
            apply (object.getProperty (id));
    }

    /** The style keys that "visuals" and "text" share. */
    void readTextStyle (const juce::DynamicObject& object, ElementProperties& p)
    {
        ifPresent (object, "color", [&] (auto& v) { p.textColour = parseLayoutColour (v.toString(), 1.0f); });
        ifPresent (object, "fontSize", [&] (auto& v) { p.fontSize = asFloat (v); });
        ifPresent (object, "fontFamily", [&] (auto& v) { p.fontFamily = v.toString(); });
        ifPresent (object, "fontWeight", [&] (auto& v) { p.fontWeight = truncatedInt (v); });
        ifPresent (object, "textAlignHorizontal", [&] (auto& v) { p.justification = alignmentFor (v.toString()); });
        // The value is scaled by 0.01: a "letterSpacing" of 5 becomes 0.05.
        ifPresent (object, "letterSpacing", [&] (auto& v) { p.letterSpacing = asFloat (v) * 0.01f; });
    }

    /** The first item's "color" of a "fills" or "strokes" array, opaque; nothing for an
        empty array or a value that is not one. */
    std::optional<juce::Colour> firstPaintColour (const juce::var& paints)
    {
        if (auto* list = paints.getArray(); list != nullptr && ! list->isEmpty())
            return parseLayoutColour (list->getReference (0)["color"].toString(), 1.0f);

        return std::nullopt;
    }

    void readRadialGradient (const juce::var& gradient, ElementProperties& p)
    {
        if (! gradient.isObject())
            return;

        // The flag is set even when "stops" is missing, which leaves the stop list empty. Clearing
        // first keeps a second gradient from appending to the first.
        p.hasRadialGradient = true;
        p.gradientCentre = { asFloat (gradient["cx"]), asFloat (gradient["cy"]) };
        p.gradientEdge = { asFloat (gradient["ex"]), asFloat (gradient["ey"]) };
        p.gradientStops.clear();

        if (auto* stops = gradient["stops"].getArray())
        {
            for (auto& stop : *stops)
            {
                auto* object = stop.getDynamicObject();
                // A stop without "alpha" uses 1, which keeps the colour string's own alpha.
                const auto alpha = object != nullptr && object->hasProperty ("alpha") ? asFloat (stop["alpha"]) : 1.0f;
                p.gradientStops.push_back ({ asFloat (stop["pos"]), parseLayoutColour (stop["color"].toString(), alpha) });
            }
        }
    }

    /** The blur of a shadow key: a radius below 1 would blur nothing, so it becomes 1. */
    int shadowRadius (const juce::var& shadow) { return juce::jmax (1, truncatedInt (shadow["blur"])); }

    juce::Point<int> shadowOffset (const juce::var& shadow)
    {
        return { truncatedInt (shadow["offsetX"]), truncatedInt (shadow["offsetY"]) };
    }

    void readDropShadow (const juce::var& shadow, ElementProperties& p)
    {
        if (! shadow.isObject())
            return;

        p.hasShadow = true;
        // A missing "alpha" reads as 0, giving a fully transparent colour even though `hasShadow`
        // is set.
        p.shadow.colour = parseShadowColour (shadow["color"].toString(), asFloat (shadow["alpha"]));
        p.shadow.radius = shadowRadius (shadow);
        p.shadow.offset = shadowOffset (shadow);
        // A missing "spread" reads as 0.
        p.shadowSpread = truncatedInt (shadow["spread"]);
    }

    void readInnerShadow (const juce::var& shadow, ElementProperties& p)
    {
        if (! shadow.isObject())
            return;

        p.hasInnerShadow = true;
        p.innerShadowColour = parseShadowColour (shadow["color"].toString(), asFloat (shadow["alpha"]));
        p.innerShadowBlur = shadowRadius (shadow);
        p.innerShadowOffset = shadowOffset (shadow);
    }

    void readText (const juce::var& text, ElementProperties& p)
    {
        auto* object = text.getDynamicObject();

        if (object == nullptr)
            return;

        readTextStyle (*object, p);

        // The box counts only when the design tool wrote all four of its keys.
        if (object->hasProperty ("x") && object->hasProperty ("y")
            && object->hasProperty ("width") && object->hasProperty ("height"))
        {
            p.textBox = { truncatedInt (text["x"]), truncatedInt (text["y"]),
                          truncatedInt (text["width"]), truncatedInt (text["height"]) };
            p.hasTextBox = true;
        }
    }
} // namespace

void readVisuals (const juce::var& visuals, ElementProperties& p)
{
    auto* object = visuals.getDynamicObject();

    if (object == nullptr)
        return;

    // "bg" takes precedence: "fills" is read only when "bg" is absent. A "bgOpacity" of 0.5 gives
    // an alpha byte of 128 (127.5, rounded).
    if (object->hasProperty ("bg"))
    {
        const auto alpha = object->hasProperty ("bgOpacity") ? asFloat (visuals["bgOpacity"]) : 1.0f;
        p.fillColour = parseLayoutColour (visuals["bg"].toString(), alpha);
    }
    else if (auto fill = firstPaintColour (visuals["fills"]))
    {
        p.fillColour = *fill;
    }

    if (auto stroke = firstPaintColour (visuals["strokes"]))
        p.strokeColour = *stroke;

    ifPresent (*object, "strokeWeight", [&] (auto& v) { p.strokeWeight = asFloat (v); });
    ifPresent (*object, "radius", [&] (auto& v) { p.cornerRadius = asFloat (v); });
    ifPresent (*object, "radialGradient", [&] (auto& v) { readRadialGradient (v, p); });

    // "visuals" can carry the same text keys; the "text" object is read last, so its values
    // override these.
    readTextStyle (*object, p);
}

void readElementProperties (const juce::var& entry, ElementProperties& p)
{
    auto* object = entry.getDynamicObject();

    if (object == nullptr)
        return;

    p.name = entry["name"].toString();
    p.layoutBounds = { asFloat (entry["x"]), asFloat (entry["y"]), asFloat (entry["width"]), asFloat (entry["height"]) };
    // Each component is rounded on its own. For example, x 10.4 and width 20.4 give 10 and 20, a
    // right edge of 30 rather than 30.8 rounded to 31.
    p.roundedBounds = { juce::roundToInt (p.layoutBounds.getX()), juce::roundToInt (p.layoutBounds.getY()),
                        juce::roundToInt (p.layoutBounds.getWidth()), juce::roundToInt (p.layoutBounds.getHeight()) };
    // A missing "isBg" reads as false.
    p.isBg = (bool) entry["isBg"];

    ifPresent (*object, "opacity", [&] (auto& v) { p.opacity = asFloat (v); });
    ifPresent (*object, "numFrames", [&] (auto& v) { p.numFrames = truncatedInt (v); });
    ifPresent (*object, "isHorizontal", [&] (auto& v) { p.isHorizontal = (bool) v; });

    p.imgFile = entry["imgFile"].toString();

    ifPresent (*object, "textContent", [&] (auto& v) { p.textContent = v.toString(); });
    ifPresent (*object, "dynamicText", [&] (auto& v) { p.dynamicText = (bool) v; });
    ifPresent (*object, "visuals", [&] (auto& v) { readVisuals (v, p); });
    ifPresent (*object, "shadow", [&] (auto& v) { readDropShadow (v, p); });
    ifPresent (*object, "innerShadow", [&] (auto& v) { readInnerShadow (v, p); });
    // The key's presence alone sets the flag; a non-numeric value gives a blur of 0.
    ifPresent (*object, "backgroundBlur", [&] (auto& v)
    {
        p.hasBackgroundBlur = true;
        p.backgroundBlur = asFloat (v);
    });
    // Read last, so its style keys override any that "visuals" set.
    ifPresent (*object, "text", [&] (auto& v) { readText (v, p); });
}

int heightNeededForText (const ElementProperties& p)
{
    // The result is 0 without a positive font size or a text box. `buildElement` only ever grows
    // an element, so 0 never shrinks one.
    if (p.fontSize <= 0.0f || ! p.hasTextBox)
        return 0;

    // Worked in doubles and limited, so that absurd sizes cannot overflow an int.
    const auto fontSize = (double) p.fontSize;
    // Example: text box y 10, height 12, font size 14.5 gives 10 + max(12, 15) + ceil(2.9) = 10 +
    // 15 + 3 = 28.
    const auto needed = (double) p.textBox.getY()
                      + juce::jmax ((double) p.textBox.getHeight(), std::ceil (fontSize))
                      + std::ceil (fontSize * 0.2);

    // A negative text box y can make the sum negative; the lower limit turns that into 0.
    return (int) juce::jlimit (0.0, (double) std::numeric_limits<int>::max(), needed);
}
} // namespace velloran
