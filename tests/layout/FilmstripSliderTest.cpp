// The wheel slider: configuration, frame choice, drags, Ctrl-press and drawing.

#include "LayoutTestSupport.h"
#include "widgets/FilmstripSlider.h"

#include <gtest/gtest.h>

using velloran::test::mouseEventAt;

namespace
{
std::vector<std::unique_ptr<juce::Drawable>> colouredFrames (int count, int w, int h)
{
    std::vector<std::unique_ptr<juce::Drawable>> frames;

    for (int k = 0; k < count; ++k)
    {
        auto rect = std::make_unique<juce::DrawableRectangle>();
        rect->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h)));
        rect->setFill (juce::Colour::fromHSV ((float) k / (float) count, 1.0f, 1.0f, 1.0f));
        frames.push_back (std::move (rect));
    }

    return frames;
}

juce::Array<juce::Image> imageFrames (std::initializer_list<juce::Colour> colours)
{
    juce::Array<juce::Image> frames;

    for (auto colour : colours)
    {
        juce::Image frame (juce::Image::ARGB, 4, 6, true);
        frame.clear (frame.getBounds(), colour);
        frames.add (frame);
    }

    return frames;
}
} // namespace

TEST (FilmstripSlider, Configuration)
{
    FilmstripSlider slider (colouredFrames (128, 16, 60), 128);

    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (slider.getMinimum(), 0.0);
    EXPECT_EQ (slider.getMaximum(), 1.0);
    EXPECT_EQ (slider.getInterval(), 0.0);
    EXPECT_FALSE (slider.isScrollWheelEnabled());
    EXPECT_EQ (slider.getMouseDragSensitivity(), 200);
    EXPECT_NE (dynamic_cast<FilmstripSlider::LAF*> (&slider.getLookAndFeel()), nullptr);
}

TEST (FilmstripSlider, FrameChoice)
{
    FilmstripSlider slider (colouredFrames (128, 16, 60), 128);
    FilmstripSlider short_ (colouredFrames (10, 16, 60), 128);   // fewer frames than declared

    struct Case { double position; int frame, shortFrame; };

    for (auto c : { Case { 0.0, 0, 0 }, Case { 1.0, 127, 9 }, Case { 0.5, 64, 9 },
                    Case { 1.7, 127, 9 }, Case { -0.3, 0, 0 }, Case { 0.03, 4, 4 } })
    {
        EXPECT_EQ (slider.frameIndexFor (c.position), c.frame) << c.position;
        EXPECT_EQ (short_.frameIndexFor (c.position), c.shortFrame) << c.position;
    }
}

TEST (FilmstripSlider, DragsAndIgnoresTheWheel)
{
    FilmstripSlider slider (colouredFrames (128, 16, 60), 128);
    slider.setBounds (0, 0, 16, 60);

    slider.mouseWheelMove (mouseEventAt (slider, { 8.0f, 30.0f }), juce::MouseWheelDetails { 0.0f, 1.0f, false, false, false });
    EXPECT_EQ (slider.getValue(), 0.0);

    // 100 pixels up from 0 is half the range.
    slider.mouseDown (mouseEventAt (slider, { 8.0f, 30.0f }));
    slider.mouseDrag (mouseEventAt (slider, { 8.0f, -70.0f }));
    slider.mouseUp (mouseEventAt (slider, { 8.0f, -70.0f }));
    EXPECT_NEAR (slider.getValue(), 0.5, 1.0e-9);
}

TEST (FilmstripSlider, CtrlPressIsTheDoubleClickAction)
{
    const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
    FilmstripSlider slider (colouredFrames (128, 16, 60), 128);
    slider.setBounds (0, 0, 16, 60);
    slider.setValue (0.3);

    // Double-click reset not switched on: nothing happens, and no drag starts.
    slider.mouseDown (mouseEventAt (slider, { 8.0f, 30.0f }, ctrl));
    slider.mouseDrag (mouseEventAt (slider, { 8.0f, -70.0f }, ctrl));
    slider.mouseUp (mouseEventAt (slider, { 8.0f, -70.0f }, ctrl));
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.3);

    slider.setDoubleClickReturnValue (true, 0.75);
    slider.mouseDown (mouseEventAt (slider, { 8.0f, 30.0f }, ctrl));
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.75);
}

TEST (FilmstripSlider, DrawsTheFrameOfItsValue)
{
    // Drawables keep their own size at the top left of a larger slider.
    FilmstripSlider vector (colouredFrames (2, 16, 60), 2);
    vector.setBounds (0, 0, 40, 80);
    vector.setValue (1.0);
    auto image = velloran::test::paintInto (vector, { 0, 0, 40, 80 });
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour::fromHSV (0.5f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ (image.getPixelAt (30, 70).getAlpha(), 0);

    // Images fill the slider.
    FilmstripSlider raster (imageFrames ({ juce::Colours::red, juce::Colours::blue }), 2);
    raster.setBounds (0, 0, 40, 80);
    image = velloran::test::paintInto (raster, { 0, 0, 40, 80 });
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (35, 75), juce::Colours::red);

    // Without frames it draws nothing and still works as a control.
    FilmstripSlider empty (juce::Array<juce::Image>(), 128);
    empty.setBounds (0, 0, 16, 60);
    EXPECT_EQ (velloran::test::paintInto (empty, { 0, 0, 16, 60 }).getPixelAt (8, 30).getAlpha(), 0);
    empty.setValue (0.4);
    EXPECT_DOUBLE_EQ (empty.getValue(), 0.4);
}
