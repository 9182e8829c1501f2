/*
 * Reads a component's on-screen pixels back through GDI into a JUCE image, and counts distinct
 * colours so a check can tell a painted editor from a blank one. The screen area is copied into a
 * 32-bit top-down DIB section, then turned pixel by pixel into an opaque RGB image.
 */
#include "ScreenCapture.h"

#include <set>

#include <windows.h>

namespace velloran::smoke
{
juce::Image captureFromScreen (juce::Component& component)
{
    auto* peer = component.getPeer();

    if (peer == nullptr)
        return {};

    // The component's area in physical screen pixels (they equal logical ones at 96 dpi, as
    // under Wine; scale anyway so the check stays right on a scaled display).
    const auto area = (component.getScreenBounds().toDouble() * peer->getPlatformScaleFactor()).getSmallestIntegerContainer();
    const int width = area.getWidth(), height = area.getHeight();

    // A zero-sized area returns an empty image before any GDI handle is taken.
    if (width <= 0 || height <= 0)
        return {};

    HDC screen = GetDC (nullptr);
    HDC memory = CreateCompatibleDC (screen);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;   // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection (screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    juce::Image image;

    if (bitmap != nullptr)
    {
        auto* previous = SelectObject (memory, bitmap);

        if (BitBlt (memory, 0, 0, width, height, screen, area.getX(), area.getY(), SRCCOPY))
        {
            // Flushing makes GDI finish the copy before the DIB bits are read directly through the
            // pointer.
            GdiFlush();
            image = juce::Image (juce::Image::RGB, width, height, false);
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
            const auto* source = static_cast<const juce::uint32*> (bits);

            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels.setPixelColour (x, y, juce::Colour (source[y * width + x] | 0xff000000u));
        }

        // The old bitmap is put back first because GDI does not delete a bitmap while it is
        // selected into a DC.
        SelectObject (memory, previous);
        DeleteObject (bitmap);
    }

    DeleteDC (memory);
    ReleaseDC (nullptr, screen);
    return image;
}

int countColours (const juce::Image& image)
{
    std::set<juce::uint32> colours;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            colours.insert (image.getPixelAt (x, y).getARGB());

    return (int) colours.size();
}
} // namespace velloran::smoke
