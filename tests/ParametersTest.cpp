#include "EngineHarness.h"

#include <gtest/gtest.h>

using namespace velloran::test;

TEST (Parameters, ShowTheirValuesAsText)
{
    PluginProcessor p;
    struct Case { const char* id; int value; const char* text; };
    const Case cases[] {
        { "transpose", 12, "+12" }, { "transpose", 0, "0" }, { "transpose", -7, "-7" },
        { "autoWalkSpeed", 0, "Whole" }, { "autoWalkSpeed", 2, "Quarter" }, { "autoWalkSpeed", 5, "32nd" },
        { "autoWalkUnit", 0, "Straight" }, { "autoWalkUnit", 2, "Triplet" },
    };

    for (const auto& c : cases)
    {
        auto* parameter = p.parameters.getParameter (c.id);
        ASSERT_NE (parameter, nullptr) << c.id;
        EXPECT_EQ (parameter->getText (parameter->convertTo0to1 ((float) c.value), 32), c.text) << c.id << " " << c.value;
    }

    EXPECT_EQ (p.getParameters().size(), 3);
    EXPECT_EQ (p.getTranspose(), 0);
    EXPECT_EQ (p.autoWalkSpeedParam->get(), 3);
    EXPECT_EQ (p.autoWalkUnitParam->get(), 0);
}

TEST (Parameters, SetTransposeClampsAndNotifiesOnlyOnChange)
{
    struct Counter final : juce::AudioProcessorParameter::Listener
    {
        int changes = 0;
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}
    } counter;

    PluginProcessor p;
    p.transposeParam->addListener (&counter);

    p.setTranspose (30);
    EXPECT_EQ (p.getTranspose(), 24);
    p.setTranspose (-100);
    EXPECT_EQ (p.getTranspose(), -24);
    EXPECT_EQ (counter.changes, 2);

    p.setTranspose (-24);
    EXPECT_EQ (counter.changes, 2);

    p.transposeParam->removeListener (&counter);
}

TEST (Parameters, OverlapIsTwoMilliseconds)
{
    PluginProcessor p;
    EXPECT_EQ (p.overlapSamples, 32);

    struct Case { double rate; int samples; };
    for (const auto& c : { Case { 44100.0, 88 }, Case { 48000.0, 96 }, Case { 96000.0, 192 }, Case { 500.0, 1 } })
    {
        p.prepareToPlay (c.rate, 512);
        EXPECT_EQ (p.overlapSamples, c.samples) << c.rate;
    }
}

TEST (Parameters, IdentityAndBuses)
{
    PluginProcessor p;
    EXPECT_EQ (p.getName(), "Velloran");
    EXPECT_TRUE (p.acceptsMidi() && p.producesMidi() && p.isMidiEffect() && p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), "Default") << "validators scan the factory program by its name";
    ASSERT_EQ (p.getBusCount (true), 1);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_FALSE (p.getBus (true, 0)->isEnabled());
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_TRUE (p.getBus (false, 0)->isEnabled());
    EXPECT_EQ (p.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
}
