// Draws the guide's pictures into a folder (tools/make-guide-pictures.sh passes docs/images).
// Needs a display; run it under a virtual one (xvfb-run -a).

#include "GuidePictures.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <memory>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <folder for the pictures>\n";
        return 2;
    }

    const auto juceRuntime = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& picture : velloran::guide::allPictures())
    {
        const auto file = folder.getChildFile (picture.fileName);
        const auto image = picture.draw();

        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;

        if (! out.openedOk() || ! png.writeImageToStream (image, out))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::cout << file.getFullPathName() << "  " << image.getWidth() << " x " << image.getHeight() << "\n";
    }

    return 0;
}
