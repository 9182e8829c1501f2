/*
 * Builds a tree of components from a JSON layout read through a resource cache. `load` loads
 * fonts, applies an optional theme to the shared menu style, sizes `root`, and then builds one
 * `FigmaElement` per entry, depth first. Each element gets its picture (vector frames, raster
 * frames or one image), a typeface, extra height for text, and a name lookup entry. Named elements
 * with enough frames then get a `FilmstripSlider` child. Resources come either from the
 * process-wide shared artwork or from a cache this renderer owns, built from a given lookup.
 * Teardown removes sliders first, then elements in reverse build order.
 */
#include "layout/FigmaRenderer.h"

#include "layout/LayoutReader.h"
#include "layout/ThemeReader.h"
#include "widgets/FilmstripSlider.h"

namespace
{
// A named element with 127 frames keeps drawing itself; one with 128 or more gets a slider in
// `buildElement`.
constexpr int firstSliderFrameCount = 128;

/** The bytes of a resource parsed as JSON; void when missing or unreadable. */
juce::var parseJsonResource (const velloran::ResourceBytes& bytes)
{
    if (auto text = velloran::utf8TextOf (bytes))
        return juce::JSON::parse (*text);

    return {};
}
} // namespace

// `sharedArtwork` is declared before `resources`, so it is already constructed when the reference
// binds to its cache.
FigmaRenderer::FigmaRenderer()
    : resources (sharedArtwork->resources)
{
}

// `ownResources` is declared before `resources`, so the cache exists before the reference binds to
// it.
FigmaRenderer::FigmaRenderer (velloran::ResourceLookup lookup)
    : ownResources (std::make_unique<ResourceCache> (std::move (lookup))),
      resources (*ownResources)
{
}

FigmaRenderer::~FigmaRenderer()
{
    // Sliders first (they are children of elements), then the elements, children before
    // their parents: the reverse of building.
    ownedWidgets.clear (true);

    // Elements were added parent before child, so walking from the last index deletes each child
    // before its parent. Removing from the end also means no remaining index ever shifts.
    for (int i = elements.size(); --i >= 0;)
        elements.remove (i, true);
}

bool FigmaRenderer::load()
{
    // Fonts go first because both `applyTheme` and `buildElement` ask `getTypeface` for faces.
    resources.loadFonts();

    // A missing theme is not an error; the menu style simply stays as it was.
    if (const auto theme = resources.find ("theme.json"); theme.exists())
        applyTheme (parseJsonResource (theme));

    const auto layoutFile = resources.find ("figma-elements.json");

    if (! layoutFile.exists())
        return false;

    const auto layout = parseJsonResource (layoutFile);

    if (! layout.isObject())
        return false;

    // A missing or non-numeric "width" reads as 0. The root is sized before the "elements" array
    // is checked, so a false return can still leave it sized.
    layoutWidth = velloran::truncatedInt (layout["width"]);
    layoutHeight = velloran::truncatedInt (layout["height"]);
    root.setSize (layoutWidth, layoutHeight);

    auto* entries = layout["elements"].getArray();

    if (entries == nullptr)
        return false;

    // Entries that are not objects are skipped, because `buildElement` returns null for them.
    for (auto& entry : *entries)
        buildElement (entry, root);

    return true;
}

void FigmaRenderer::applyTheme (const juce::var& theme)
{
    // The theme is read into a copy and written back only if `readMenuTheme` succeeds, so a bad
    // theme leaves the shared style untouched.
    auto style = getMenuStyle();

    if (! velloran::readMenuTheme (theme, style))
        return;

    // Both faces are set from the loaded fonts after reading, replacing whatever the copy held.
    style.typeface = getTypeface ("DM Sans", 400);
    style.boldTypeface = getTypeface ("DM Sans", 700);
    getMenuStyle() = style;
}

FigmaElement* FigmaRenderer::buildElement (const juce::var& entry, juce::Component& parent)
{
    if (! entry.isObject())
        return nullptr;

    // Adding to `elements` before the children are built gives the array the parent-before-child
    // order that the destructor depends on.
    auto* element = elements.add (new FigmaElement());
    velloran::readElementProperties (entry, *element);
    element->setName (element->name);
    element->setBounds (element->roundedBounds);

    // Plain pictures let clicks through to what lies beneath; their children still get
    // theirs. Multi-frame controls and blurred panels take clicks themselves.
    if (element->numFrames <= 1 && ! element->hasBackgroundBlur)
        element->setInterceptsMouseClicks (false, true);

    // The picture is loaded before the slider check at the end, because `replaceWithSlider` uses
    // the frames filled here.
    loadPicture (*element);

    // Pictures from the shared artwork are never drawn into, so the drawn layers can be
    // shared too.
    if (ownResources == nullptr)
        element->shareLayersThrough (sharedArtwork->layers);

    // An unknown family or weight leaves the element's typeface as it was.
    if (element->fontFamily.isNotEmpty())
        if (auto typeface = getTypeface (element->fontFamily, element->fontWeight))
            element->typeface = typeface;

    // Room for one line of the text below its box; images keep the layout height.
    if (const auto needed = velloran::heightNeededForText (*element); needed > element->roundedBounds.getHeight())
        element->setSize (element->getWidth(), needed);

    // Registered before the children are built, so that a child of the same name wins.
    if (element->name.isNotEmpty())
        elementsByName[element->name.toStdString()] = element;

    parent.addAndMakeVisible (element);

    // Recursion depth follows the nesting of "children" in the layout.
    if (auto* children = entry["children"].getArray())
        for (auto& child : *children)
            buildElement (child, *element);

    // This runs after the children are built, so the slider becomes the element's last child and
    // sits in front of them.
    if (element->name.isNotEmpty() && element->numFrames >= firstSliderFrameCount)
        replaceWithSlider (*element);

    return element;
}

void FigmaRenderer::loadPicture (FigmaElement& element)
{
    // An SVG always goes to `svgFrames`, even with one frame. A raster picture is split only when
    // `numFrames` is above 1 and the image decoded. A one-frame PNG, or one that failed to decode,
    // is kept whole in `image`.
    const auto& file = element.imgFile;

    if (file.isEmpty())
        return;

    if (file.endsWithIgnoreCase (".svg"))
    {
        element.svgFrames = loadSvgFrames (file, element.numFrames);
        return;
    }

    auto picture = loadImage (file);

    if (element.numFrames > 1 && picture.isValid())
        element.rasterFrames = loadRasterFrames (file, picture, element.numFrames, element.isHorizontal);
    else
        element.image = picture;
}

void FigmaRenderer::replaceWithSlider (FigmaElement& element)
{
    // Vector frames take precedence; raster frames are used only when there are no vector frames.
    std::unique_ptr<FilmstripSlider> slider;

    if (! element.svgFrames.empty())
        slider = std::make_unique<FilmstripSlider> (std::move (element.svgFrames), element.numFrames);
    else if (! element.rasterFrames.isEmpty())
        slider = std::make_unique<FilmstripSlider> (element.rasterFrames, element.numFrames);

    // Without frames the element itself stays the wheel.
    if (slider == nullptr)
        return;

    // The frames were moved into the slider, so the vector is cleared to leave it in a known empty
    // state.
    element.svgFrames.clear();
    slider->setBounds (element.getLocalBounds());
    element.addAndMakeVisible (*slider);

    // The element's own text and pictures are dropped so only the slider shows. The element stops
    // taking clicks itself while its children, the slider included, still receive them.
    element.textContent.clear();
    element.image = {};
    element.rasterFrames.clearQuick();
    element.rasterFrames.minimiseStorageOverheads();
    element.setInterceptsMouseClicks (false, true);

    // The map keeps a plain pointer for lookup, while `ownedWidgets` takes ownership. A second
    // slider under the same name replaces the map entry but stays owned.
    sliders[element.name.toStdString()] = slider.get();
    ownedWidgets.add (slider.release());
}

FigmaElement* FigmaRenderer::findElement (const juce::String& name) const
{
    const auto found = elementsByName.find (name.toStdString());
    return found != elementsByName.end() ? found->second : nullptr;
}

juce::Slider* FigmaRenderer::findSlider (const juce::String& name) const
{
    const auto found = sliders.find (name.toStdString());
    // The slider is stored as a `Component`; the result is null if that component is not a
    // `juce::Slider`.
    return found != sliders.end() ? dynamic_cast<juce::Slider*> (found->second) : nullptr;
}

// These loaders only forward to whichever cache was bound at construction.
velloran::DrawableFrames FigmaRenderer::loadSvgFrames (const juce::String& fileName, int numFrames)
{
    return resources.loadSvgFrames (fileName, numFrames);
}

juce::Image FigmaRenderer::loadImage (const juce::String& fileName)
{
    return resources.loadImage (fileName);
}

juce::Array<juce::Image> FigmaRenderer::loadRasterFrames (const juce::String& fileName, const juce::Image& strip,
                                                          int numFrames, bool isHorizontal)
{
    return resources.loadRasterFrames (fileName, strip, numFrames, isHorizontal);
}

juce::Typeface::Ptr FigmaRenderer::getTypeface (const juce::String& family, int weight) const
{
    return resources.getTypeface (family, weight);
}
