#include "PluginEditor.h"

#include "processor/PluginProcessor.h"

PluginEditor::PluginEditor (PluginProcessor& p)
    : AudioProcessorEditor (p), processor (p)
{
    setSize (800, 414);
}

void PluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1a1a2e));
    g.setColour (juce::Colour (0xfff1ffcc));
    g.setFont (28.0f);
    g.drawText ("Velloran", getLocalBounds(), juce::Justification::centred);
}
