#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** A slider that looks like one frame of a filmstrip: the value 0 … 1 picks the frame
    (the mod and pitch wheels of the layout, 128 frames each). Drags both ways, 200 pixels
    for the whole range; no text box, no mouse wheel. */
class FilmstripSlider : public juce::Slider
{
public:
    /** Draws one frame in place of a knob; every slider owns its own. */
    class LAF : public juce::LookAndFeel_V4
    {
    public:
        explicit LAF (FilmstripSlider& owner) : slider (&owner) {}
        ~LAF() override;

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    private:
        FilmstripSlider* slider;
    };

    FilmstripSlider (juce::Array<juce::Image> imageFrames, int numFrames);
    FilmstripSlider (std::vector<std::unique_ptr<juce::Drawable>> drawableFrames, int numFrames);
    ~FilmstripSlider() override;

    /** Ctrl-press resets like a double-click instead of starting a drag. */
    void mouseDown (const juce::MouseEvent&) override;

    /** The frame shown at a slider position 0 … 1, within the frames held. */
    int frameIndexFor (double sliderPosition) const;

    int getNumFrames() const noexcept { return numFrames; }

private:
    void configure();
    int heldFrameCount() const;

    juce::Array<juce::Image> imageFrames;
    std::vector<std::unique_ptr<juce::Drawable>> drawableFrames;
    int numFrames = 1;
    LAF laf { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmstripSlider)
};
