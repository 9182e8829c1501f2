#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** What one entry of the layout file says about its element: rectangle, frames, picture
    file, text and its style, fill, outline and effects. Filled once when the layout is
    built (layout/LayoutReader.h); `FigmaElement` paints from it. */
struct ElementProperties
{
    struct GradientStop
    {
        float position = 0.0f;
        juce::Colour colour;
    };

    juce::String name;                         // key of FigmaRenderer::findElement; empty: not registered
    juce::Rectangle<float> layoutBounds;       // relative to the parent element, layout units
    juce::Rectangle<int> roundedBounds;        // layoutBounds rounded; W × H of images and shadows
    bool isBg = false;                         // background layer: never draws a drop shadow
    float opacity = 1.0f;
    int numFrames = 1;
    bool isHorizontal = false;                 // raster frames lie side by side
    juce::String imgFile;

    juce::String textContent;
    bool dynamicText = false;                  // text drawn even over a picture

    juce::Colour fillColour, strokeColour;     // transparent: not drawn
    float cornerRadius = 0.0f, strokeWeight = 0.0f;

    bool hasRadialGradient = false;
    juce::Point<float> gradientCentre { 0.5f, 0.5f }, gradientEdge { 1.0f, 0.5f };   // fractions of W, H
    std::vector<GradientStop> gradientStops;

    juce::Colour textColour { juce::Colours::white };
    float fontSize = 0.0f;
    juce::String fontFamily;
    int fontWeight = 400;
    juce::Justification justification { juce::Justification::centredLeft };
    float letterSpacing = 0.0f;                // extra kerning factor (the file's percent × 0.01)
    juce::Rectangle<int> textBox;              // relative to the element
    bool hasTextBox = false;

    bool hasShadow = false;
    juce::DropShadow shadow { juce::Colour (0x90000000), 4, {} };
    int shadowSpread = 0;

    bool hasInnerShadow = false;
    juce::Colour innerShadowColour;
    int innerShadowBlur = 1;
    juce::Point<int> innerShadowOffset;

    bool hasBackgroundBlur = false;
    float backgroundBlur = 0.0f;
};
