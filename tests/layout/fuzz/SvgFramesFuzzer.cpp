// Arbitrary bytes as a vector filmstrip: splitting it into frames (first from the file,
// then from the kept masters) never crashes.

#include "FuzzResources.h"
#include "layout/ResourceCache.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    velloran::fuzz::initialiseJuceOnce();

    if (size == 0)
        return 0;

    // The first byte picks the frame count, the rest is the document.
    const int numFrames = (int) data[0] - 8;
    ResourceCache cache (velloran::fuzz::lookupWith ("fuzz.svg", data + 1, size - 1));

    for (int round = 0; round < 2; ++round)
        for (auto& frame : cache.loadSvgFrames ("fuzz.svg", numFrames))
            frame->getDrawableBounds();

    return 0;
}
