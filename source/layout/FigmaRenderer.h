#pragma once

#include "layout/FigmaElement.h"
#include "layout/ResourceCache.h"
#include "layout/SharedArtwork.h"

#include <map>
#include <string>

/** Turns the embedded layout ("figma-elements.json") into live components: one
    `FigmaElement` per entry under `root`, a `FilmstripSlider` over every wheel strip of
    128 frames or more, and the menu style from "theme.json". Owns every element, slider
    and decoded resource; pointers it hands out stay valid for its whole life. */
class FigmaRenderer
{
public:
    /** Reads from the files compiled into the plug-in, sharing their decoded fonts and
        artwork with every other renderer of the process. */
    FigmaRenderer();

    /** Reads from another table of files (tests, fuzzing). */
    explicit FigmaRenderer (velloran::ResourceLookup lookup);

    ~FigmaRenderer();

    /** Fonts, then the theme, then the element tree. False when the layout is missing, not
        a JSON object or has no "elements" array (fonts, theme and the root's size may
        already be in place). Called once. */
    bool load();

    /** The element registered under `name` (the last one built with it), or null. */
    FigmaElement* findElement (const juce::String& name) const;

    /** The slider that replaced the drawing of the element `name`, or null. */
    juce::Slider* findSlider (const juce::String& name) const;

    /** Every element in build order: depth first, each parent before its children. */
    const juce::OwnedArray<FigmaElement>& getElements() const noexcept { return elements; }

    /** Copies the menu look of a parsed theme into the shared `MenuStyle`. */
    void applyTheme (const juce::var& theme);

    // The resource loaders, shared with the on-screen keyboard.
    velloran::DrawableFrames loadSvgFrames (const juce::String& fileName, int numFrames);
    juce::Image loadImage (const juce::String& fileName);
    juce::Array<juce::Image> loadRasterFrames (const juce::String& fileName, const juce::Image& strip,
                                               int numFrames, bool isHorizontal);
    juce::Typeface::Ptr getTypeface (const juce::String& family, int weight) const;

    /** Parent of every top-level element, sized to the layout by `load`. */
    juce::Component root;
    int layoutWidth = 800;
    int layoutHeight = 414;

private:
    FigmaElement* buildElement (const juce::var& entry, juce::Component& parent);
    void loadPicture (FigmaElement&);
    void replaceWithSlider (FigmaElement&);

    juce::SharedResourcePointer<SharedArtwork> sharedArtwork;
    std::unique_ptr<ResourceCache> ownResources;   // only for another table of files
    ResourceCache& resources;
    juce::OwnedArray<FigmaElement> elements;
    std::map<std::string, FigmaElement*> elementsByName;
    std::map<std::string, juce::Component*> sliders;
    juce::OwnedArray<juce::Component> ownedWidgets;   // declared last: destroyed before the elements holding them

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FigmaRenderer)
};
