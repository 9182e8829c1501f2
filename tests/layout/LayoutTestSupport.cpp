#include "LayoutTestSupport.h"

#include "JuceCompat.h"

namespace velloran::test
{
ResourceLookup FixtureFiles::lookup()
{
    return [this] (const juce::String& name) -> ResourceBytes
    {
        const auto key = name.toStdString();
        ++requests[key];

        if (auto found = files.find (key); found != files.end())
            return { found->second.data(), found->second.size() };

        return useEmbedded ? findEmbeddedResource (name) : ResourceBytes();
    };
}

int FixtureFiles::requestsFor (const juce::String& name) const
{
    const auto found = requests.find (name.toStdString());
    return found != requests.end() ? found->second : 0;
}

juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1, false);
}

juce::Image paintInto (juce::Component& component, juce::Rectangle<int> size, juce::Point<int> origin)
{
    juce::Image image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
    juce::Graphics g (image);
    g.setOrigin (origin);
    component.paintEntireComponent (g, true);
    return image;
}

std::string svgStrip (int w, int h, const juce::StringArray& colours)
{
    juce::String svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h * colours.size() << "\">";

    for (int k = 0; k < colours.size(); ++k)
        svg << "<svg x=\"0\" y=\"" << k * h << "\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 "
            << w << " " << h << "\" fill=\"none\"><rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h
            << "\" fill=\"" << colours[k] << "\"/></svg>";

    svg << "</svg>";
    return svg.toStdString();
}

std::string pngWithRowLevels (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt (x, y, juce::Colour::greyLevel ((float) y / 255.0f));

    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return std::string (static_cast<const char*> (out.getData()), out.getDataSize());
}

void pumpMessages (int milliseconds)
{
    compat::runMessageLoopFor (milliseconds);
}
} // namespace velloran::test
