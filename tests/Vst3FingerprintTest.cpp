// The VST3 that hosts already know must stay exactly what they stored in their projects,
// whatever other formats the same code is built into: the factory's classes and their IDs,
// the host-visible parameters, and the bytes of a saved state. All three are compared
// against files recorded from the VST3-only build (tests/golden/); a difference fails.
//
// VELLORAN_RECORD_FINGERPRINT=1 writes the files instead of comparing: only ever on
// purpose, for a change that hosts are meant to see.

#include "HostedPlugin.h"
#include "OfflineRender.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace
{
juce::File bundlePath()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("VELLORAN_VST3", VELLORAN_BUILT_VST3));
}

juce::File goldenFile (const juce::String& name)
{
    return juce::File (VELLORAN_GOLDEN_DIR).getChildFile (name);
}

bool recording()
{
    return juce::SystemStats::getEnvironmentVariable ("VELLORAN_RECORD_FINGERPRINT", {}) == "1";
}

/** Compares `text` with a recorded file, or records it. */
void expectSameAsRecorded (const juce::String& name, const juce::String& text)
{
    const auto file = goldenFile (name);

    if (recording())
    {
        ASSERT_TRUE (file.replaceWithText (text)) << file.getFullPathName();
        return;
    }

    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
    const auto recorded = juce::StringArray::fromLines (file.loadFileAsString().trimEnd());
    const auto now = juce::StringArray::fromLines (text.trimEnd());

    for (int i = 0; i < juce::jmax (recorded.size(), now.size()); ++i)
        EXPECT_EQ (now[i], recorded[i]) << name << ", line " << i + 1;
}

juce::String hex (const Steinberg::TUID id)
{
    return juce::String::toHexString (id, 16, 0).toUpperCase();
}

/** What the module's factory says of itself and of each class, straight from its exported
    entry point, as a host's scanner reads it. The SDK version is the framework's, not ours,
    and the version is the release's: both are left out. */
juce::String describeFactory (const juce::File& bundle)
{
    const auto library = bundle.getChildFile ("Contents/x86_64-linux/Velloran.so");
    auto* handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return "cannot open " + library.getFullPathName();

    using GetFactory = Steinberg::IPluginFactory* (*) ();
    auto getFactory = reinterpret_cast<GetFactory> (dlsym (handle, "GetPluginFactory"));
    if (getFactory == nullptr)
        return "no GetPluginFactory";

    juce::StringArray lines;
    auto* factory = getFactory();

    Steinberg::PFactoryInfo info;
    factory->getFactoryInfo (&info);
    lines.add ("vendor: " + juce::String (info.vendor));
    lines.add ("url: " + juce::String (info.url));
    lines.add ("email: " + juce::String (info.email));
    lines.add ("flags: " + juce::String (info.flags));

    Steinberg::IPluginFactory2* factory2 = nullptr;
    factory->queryInterface (Steinberg::IPluginFactory2::iid, (void**) &factory2);

    for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
    {
        Steinberg::PClassInfo classInfo;
        factory->getClassInfo (i, &classInfo);
        lines.add ("class " + juce::String (i) + ": " + juce::String (classInfo.name) + ", " + juce::String (classInfo.category) + ", "
                   + hex (classInfo.cid) + ", cardinality " + juce::String (classInfo.cardinality));

        if (factory2 != nullptr)
        {
            Steinberg::PClassInfo2 info2;
            factory2->getClassInfo2 (i, &info2);
            lines.add ("  subcategories: " + juce::String (info2.subCategories) + ", vendor: " + juce::String (info2.vendor)
                       + ", flags: " + juce::String (info2.classFlags));
        }
    }

    if (factory2 != nullptr)
        factory2->release();
    factory->release();
    // The library stays loaded: the framework's hosting may hold it too.
    return lines.joinIntoString ("\n");
}

/** Every parameter a host sees, in its order, with what a host stores and shows of it. */
juce::String describeParameters (juce::AudioPluginInstance& plugin)
{
    juce::StringArray lines;
    const auto parameters = plugin.getParameters();
    lines.add ("count: " + juce::String (parameters.size()));

    // The framework's hidden controller parameters are many and alike: one line holds
    // their count and a digest of everything that is said of them.
    juce::StringArray controllers;

    for (auto* parameter : parameters)
    {
        const auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
        const auto line = juce::String (parameter->getParameterIndex()) + " " + (withId != nullptr ? withId->getParameterID() : "?")
                          + " \"" + parameter->getName (128) + "\" \"" + parameter->getLabel() + "\" steps "
                          + juce::String (parameter->getNumSteps()) + " default " + juce::String (parameter->getDefaultValue(), 6)
                          + " automatable " + juce::String ((int) parameter->isAutomatable()) + " text \""
                          + parameter->getCurrentValueAsText() + "\"";
        (parameter->getName (128).startsWith ("MIDI CC ") ? controllers : lines).add (line);
    }

    const auto digest = juce::String::toHexString (controllers.joinIntoString ("\n").hashCode64());
    lines.add ("controller parameters: " + juce::String (controllers.size()) + ", first " + controllers[0] + ", digest " + digest);
    return lines.joinIntoString ("\n");
}

/** The component's own bytes inside the hosting wrapper's state, as a project keeps them. */
juce::MemoryBlock componentState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock wrapped;
    plugin.getStateInformation (wrapped);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (wrapped.getData(), (int) wrapped.getSize());
    juce::MemoryBlock inner;
    if (xml != nullptr)
        if (const auto* component = xml->getChildByName ("IComponent"))
            inner.fromBase64Encoding (component->getAllSubText());
    return inner;
}

juce::MidiMessage at (juce::MidiMessage message, int sample)
{
    message.setTimeStamp (sample);
    return message;
}

class Vst3Fingerprint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (bundlePath().isDirectory()) << bundlePath().getFullPathName();
        juce::String error;
        plugin = velloran::host::loadVst3 (bundlePath(), 44100.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST_F (Vst3Fingerprint, FactoryClassesAreUnchanged)
{
    expectSameAsRecorded ("vst3-factory.txt", describeFactory (bundlePath()));
}

TEST_F (Vst3Fingerprint, ExportsTheVst3EntryPointsAndNoOtherFormats)
{
    // The same code builds the app and the LV2: neither may end up inside the VST3 module.
    const auto library = bundlePath().getChildFile ("Contents/x86_64-linux/Velloran.so");
    auto* handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << library.getFullPathName();

    for (const char* entry : { "GetPluginFactory", "ModuleEntry", "ModuleExit" })
        EXPECT_NE (dlsym (handle, entry), nullptr) << entry;
    for (const char* foreign : { "lv2_descriptor", "lv2ui_descriptor", "main" })
        EXPECT_EQ (dlsym (handle, foreign), nullptr) << foreign;
}

TEST_F (Vst3Fingerprint, ParametersAreUnchanged)
{
    expectSameAsRecorded ("vst3-parameters.txt", describeParameters (*plugin));
}

TEST_F (Vst3Fingerprint, SavedStateBytesAreUnchanged)
{
    // The state of a fresh instance, then of one with keys taught, the range set by
    // the state, and every host parameter moved.
    const auto fresh = componentState (*plugin);

    juce::MidiMessageSequence teaching;
    for (const int key : { 24, 26, 28, 31, 33 })
        teaching.addEvent (at (juce::MidiMessage::noteOn (1, key, (juce::uint8) 90), 10));
    for (const int key : { 24, 26, 28, 31, 33 })
        teaching.addEvent (at (juce::MidiMessage::noteOff (1, key), 400));
    velloran::host::RenderSettings settings;
    settings.sampleRate = 44100.0;
    settings.totalSamples = 2048;
    settings.transportPlaying = false;
    velloran::host::renderOffline (*plugin, teaching, settings);

    for (const auto& [name, value] : { std::pair { "Transpose", 0.75f }, { "Auto Walk Speed", 0.8f }, { "Auto Walk Unit", 1.0f } })
    {
        auto* parameter = velloran::host::findParameter (*plugin, name);
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setValueNotifyingHost (value);
    }
    const auto played = componentState (*plugin);

    ASSERT_GT (fresh.getSize(), 0u);
    ASSERT_GT (played.getSize(), 0u);
    EXPECT_NE (fresh, played);
    expectSameAsRecorded ("vst3-state.txt", "fresh: " + fresh.toBase64Encoding() + "\nplayed: " + played.toBase64Encoding());
}

TEST_F (Vst3Fingerprint, RecordedStateRestoresToTheSameBytes)
{
    // A project saved by the VST3-only build comes back byte for byte.
    const auto lines = juce::StringArray::fromLines (goldenFile ("vst3-state.txt").loadFileAsString().trimEnd());
    ASSERT_EQ (lines.size(), 2);
    juce::MemoryBlock recorded;
    ASSERT_TRUE (recorded.fromBase64Encoding (lines[1].fromFirstOccurrenceOf ("played: ", false, false)));

    juce::XmlElement hostState ("VST3PluginState");
    hostState.createNewChildElement ("IComponent")->addTextElement (recorded.toBase64Encoding());
    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (hostState, wrapped);
    plugin->setStateInformation (wrapped.getData(), (int) wrapped.getSize());

    EXPECT_EQ (componentState (*plugin), recorded);
}
