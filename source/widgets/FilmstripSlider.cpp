#include "widgets/FilmstripSlider.h"

namespace
{
// The wheels feel stiffer than the framework's 250 pixels for the full range.
constexpr int dragPixelsForFullRange = 200;
} // namespace

FilmstripSlider::LAF::~LAF() = default;

void FilmstripSlider::LAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float sliderPosProportional, float, float, juce::Slider&)
{
    if (slider == nullptr)
        return;

    const auto frame = slider->frameIndexFor ((double) sliderPosProportional);

    if (! slider->drawableFrames.empty())
    {
        // The frames already have the element's size: drawn at their own size, not scaled.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (x, y);
        slider->drawableFrames[(size_t) frame]->draw (g, 1.0f);
    }
    else if (! slider->imageFrames.isEmpty())
    {
        const auto& image = slider->imageFrames.getReference (frame);
        g.drawImage (image, x, y, width, height, 0, 0, image.getWidth(), image.getHeight());
    }
}

FilmstripSlider::FilmstripSlider (juce::Array<juce::Image> frames, int frameCount)
    : imageFrames (std::move (frames)), numFrames (frameCount)
{
    configure();
}

FilmstripSlider::FilmstripSlider (std::vector<std::unique_ptr<juce::Drawable>> frames, int frameCount)
    : drawableFrames (std::move (frames)), numFrames (frameCount)
{
    configure();
}

FilmstripSlider::~FilmstripSlider()
{
    // No component may still refer to the look and feel when it goes.
    setLookAndFeel (nullptr);
}

void FilmstripSlider::configure()
{
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.0);
    setScrollWheelEnabled (false);
    setMouseDragSensitivity (dragPixelsForFullRange);
    setLookAndFeel (&laf);
}

int FilmstripSlider::heldFrameCount() const
{
    return ! drawableFrames.empty() ? (int) drawableFrames.size() : imageFrames.size();
}

int FilmstripSlider::frameIndexFor (double sliderPosition) const
{
    const auto frame = juce::roundToInt ((double) (numFrames - 1) * sliderPosition);
    return juce::jlimit (0, juce::jmax (0, heldFrameCount() - 1), frame);
}

void FilmstripSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isCtrlDown())
    {
        if (isEnabled())
            juce::Slider::mouseDoubleClick (e);

        return;
    }

    juce::Slider::mouseDown (e);
}
