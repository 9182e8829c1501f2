#include "PluginEditor.h"

#include "accessibility/AccessibleControlLayer.h"
#include "widgets/DropdownMenu.h"

namespace
{
constexpr int refreshIntervalMs = 33;
constexpr float heightPerWidth = 0.5175f;   // 414 / 800
} // namespace

PluginEditor::PluginEditor (PluginProcessor& p)
    : AudioProcessorEditor (p), processorRef (p)
{
    speedGroup.elementNames = { "speed_whole", "speed_half", "speed_quarter", "speed_8th", "speed_16th", "speed_32nd" };
    speedGroup.parameter = processorRef.autoWalkSpeedParam;
    speedGroup.defaultIndex = 3;

    unitGroup.elementNames = { "straight", "dotted", "triplet" };
    unitGroup.parameter = processorRef.autoWalkUnitParam;
    unitGroup.defaultIndex = 0;

    processorRef.addKeyStateListener (this);
    processorRef.addMidiLearnListener (this);

    sizeConstrainer.setSizeLimits (UserSettings::minimumWidth, 310, UserSettings::maximumWidth, 621);
    sizeConstrainer.setFixedAspectRatio (800.0 / 414.0);
    setResizable (true, true);
    setConstrainer (&sizeConstrainer);

    const int width = processorRef.userSettings.windowWidth;
    setSize (width, juce::roundToInt ((float) width * heightPerWidth));

    renderer = std::make_unique<FigmaRenderer>();

    if (renderer->load())
    {
        addAndMakeVisible (renderer->root);
        wireControls();
        resized();
        wireAccessibility();   // laid over the controls where the scaled layout draws them
    }

    startTimer (refreshIntervalMs);
}

PluginEditor::~PluginEditor()
{
    stopTimer();

    // Deleting it here also takes it out of the framework's modal list.
    delete contextMenu.getComponent();

    processorRef.userSettings.save();
    processorRef.removeKeyStateListener (this);
    processorRef.removeMidiLearnListener (this);
}

void PluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1a1a2e));
}

void PluginEditor::resized()
{
    if (renderer != nullptr)
    {
        // The layout is built once at its design size; the window only rescales it.
        const float scale = (float) getWidth() / (float) renderer->layoutWidth;
        renderer->root.setTransform (juce::AffineTransform::scale (scale, scale));
        renderer->root.setBounds (0, 0, renderer->layoutWidth, renderer->layoutHeight);
    }

    if (firstTickDone)
        processorRef.userSettings.chooseWindowWidth (getWidth());
}

void PluginEditor::GlowComponent::paint (juce::Graphics& g)
{
    if (! image.isValid() || g.getClipBounds().isEmpty())
        return;

    if (! prescale)
    {
        g.drawImageTransformed (image, {});
        return;
    }

    const auto placement = velloran::placeOnPixelGrid (*this, g, getLocalBounds());

    if (placement != prescaledPlacement || prescaledFrom != image)
    {
        prescaledPlacement = placement;
        prescaledFrom = image;
        prescaled = velloran::renderOnPixelGrid (placement, [this] (juce::Graphics& layer) { layer.drawImageTransformed (image, {}); });
    }

    if (prescaled.isValid())
        velloran::drawFromPixelGrid (g, prescaled, prescaledPlacement);
}

void PluginEditor::GlowComponent::setPrescaled (bool shouldPrescale)
{
    prescale = shouldPrescale;
    prescaled = {};
    repaint();
}

int PluginEditor::RadioGroup::selectedIndex() const
{
    return parameter != nullptr ? parameter->get() : defaultIndex;
}

int PluginEditor::transposeValue() const
{
    return processorRef.getTranspose();
}
