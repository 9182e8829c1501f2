// Arbitrary bytes as "figma-elements.json": loading must never crash, hang or read out
// of bounds, whatever the structure, types and values of the entries.

#include "FuzzResources.h"
#include "layout/FigmaRenderer.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    velloran::fuzz::initialiseJuceOnce();

    FigmaRenderer renderer (velloran::fuzz::lookupWith ("figma-elements.json", data, size));
    renderer.load();

    // Touch what the editor would: lookups and the state machine of every element.
    for (auto* element : renderer.getElements())
    {
        element->updateFrame();
        renderer.findElement (element->name);
        renderer.findSlider (element->name);
    }

    return 0;
}
