// The host's saved state: the key-snap model, the options and the learned controller as
// attributes of "VelloranState", the host parameters as its "Parameters" child.

#include "PluginProcessor.h"
#include "XmlText.h"

namespace
{
/** Host parameter values of the old single "autoWalkRate" choice. */
struct LegacyRate
{
    int speed, unit;
};

constexpr LegacyRate legacyRates[] {
    { 0, 0 }, { 1, 0 }, { 1, 2 }, { 2, 0 }, { 2, 2 }, { 3, 0 }, { 3, 2 }, { 4, 0 }, { 4, 2 }, { 5, 0 },
};

constexpr int legacyRawStateSize = 20;

/** The framework's binary XML container, unwrapped by its rules (magic, length, text at
    offset 8); the text itself is checked before parsing (see parseXmlText). */
std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != 0x21324356)   // "VC2!"
        return {};

    const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + 4);

    if (declaredLength <= 0)
        return {};

    return velloran::parseXmlText (static_cast<const char*> (data) + 8, juce::jmin (sizeInBytes - 8, declaredLength));
}

/** True for a number as the framework writes a parameter value ("-5.0", "12.0", "1e-05").
    The framework's number reader gathers exponent digits in an int and overflows on a long
    one ("4e9152060860"), so any other text is not handed to it. */
bool isPlainNumber (const juce::String& text)
{
    if (text.length() > 40)
        return false;

    auto p = text.getCharPointer();
    const auto skipDigits = [&p]
    {
        int count = 0;

        for (; p.isDigit(); ++p)
            ++count;

        return count;
    };

    if (*p == '-')
        ++p;

    if (skipDigits() == 0)
        return false;

    if (*p == '.')
    {
        ++p;

        if (skipDigits() == 0)
            return false;
    }

    if (*p == 'e' || *p == 'E')
    {
        ++p;

        if (*p == '-' || *p == '+')
            ++p;

        if (const auto exponentDigits = skipDigits(); exponentDigits == 0 || exponentDigits > 3)
            return false;
    }

    return p.isEmpty();
}

/** The host parameters' values, which the framework reads as numbers, are all numbers. */
bool parameterValuesAreReadable (const juce::XmlElement& state)
{
    if (const auto* parameterXml = state.getChildByName ("Parameters"))
        for (const auto* parameter : parameterXml->getChildIterator())
            if (parameter->hasAttribute ("value") && ! isPlainNumber (parameter->getStringAttribute ("value")))
                return false;

    return true;
}
} // namespace

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement root ("VelloranState");

    juce::String keys;
    juce::StringArray velocities;

    for (size_t pc = 0; pc < 12; ++pc)
    {
        keys << (keyStates[pc] ? "1" : "0");
        velocities.add (juce::String (keySnapVelocity[pc].load()));
    }

    root.setAttribute ("keyStates", keys);
    root.setAttribute ("keySnapVelocity", velocities.joinIntoString (","));
    root.setAttribute ("keySnapStart", keySnapStart.load());
    root.setAttribute ("keySnapEnd", keySnapEnd.load());
    root.setAttribute ("releaseMode", releaseMode.load());
    root.setAttribute ("overlapNotes", overlapNotes ? 1 : 0);

    if (synthEnabledFromState)
        root.setAttribute ("synthEnabled", synthEnabled ? 1 : 0);

    root.setAttribute ("pedalHoldsAnchor", pedalHoldsAnchor ? 1 : 0);
    root.setAttribute ("autoWalkEnabled", autoWalkEnabled ? 1 : 0);
    root.setAttribute ("modWheelToVel", modWheelToVel ? 1 : 0);
    root.setAttribute ("transposeMidiCC", transposeMidiCC.load());
    root.setAttribute ("version", 8);

    if (auto parameterXml = parameters.copyState().createXml())
        root.addChildElement (parameterXml.release());

    copyXmlToBinary (root, destData);
}

velloran::SavedSettings PluginProcessor::savedSettings() const noexcept
{
    velloran::SavedSettings settings;

    for (size_t pc = 0; pc < 12; ++pc)
    {
        settings.keyStates[pc] = keyStates[pc];
        settings.keySnapVelocity[pc] = keySnapVelocity[pc];
    }

    settings.keySnapStart = keySnapStart;
    settings.keySnapEnd = keySnapEnd;
    settings.releaseMode = releaseMode;
    settings.transposeMidiCC = transposeMidiCC;
    settings.overlapNotes = overlapNotes;
    settings.pedalHoldsAnchor = pedalHoldsAnchor;
    settings.autoWalkEnabled = autoWalkEnabled;
    settings.modWheelToVel = modWheelToVel;
    settings.synthEnabledFromState = synthEnabledFromState;
    settings.synthEnabled = synthEnabled;
    return settings;
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // What a load brings is what the host's project holds: not a change to announce.
    projectChangeWatch.stateLoadStarted();
    const juce::ScopeGuard loadFinished { [this] { projectChangeWatch.stateLoadFinished(); } };

    if (const auto xml = readStateXml (data, sizeInBytes);
        xml != nullptr && xml->hasTagName ("VelloranState") && parameterValuesAreReadable (*xml))
    {
        applyState (*xml);
        return;
    }

    if (sizeInBytes == legacyRawStateSize)
        applyRawState (static_cast<const juce::uint8*> (data));
}

void PluginProcessor::applyState (const juce::XmlElement& xml)
{
    const auto keys = xml.getStringAttribute ("keyStates");

    if (keys.length() == 12)
        for (int pc = 0; pc < 12; ++pc)
            keyStates[(size_t) pc] = keys[pc] == '1';

    const auto velocityText = xml.getStringAttribute ("keySnapVelocity");

    if (velocityText.isNotEmpty())
    {
        const auto parts = juce::StringArray::fromTokens (velocityText, ",", {});

        for (int pc = 0; pc < juce::jmin (12, parts.size()); ++pc)
            keySnapVelocity[(size_t) pc] = juce::jlimit (0, 127, parts[pc].getIntValue());
    }

    keySnapStart = xml.getIntAttribute ("keySnapStart", 48);
    keySnapEnd = xml.getIntAttribute ("keySnapEnd", 95);
    releaseMode = xml.getIntAttribute ("releaseMode", 1);
    transposeMidiCC = xml.getIntAttribute ("transposeMidiCC", -1);

    overlapNotes = xml.getBoolAttribute ("overlapNotes", true);
    pedalHoldsAnchor = xml.getBoolAttribute ("pedalHoldsAnchor", false);
    autoWalkEnabled = xml.getBoolAttribute ("autoWalkEnabled", false);
    modWheelToVel = xml.getBoolAttribute ("modWheelToVel", false);

    const bool synthInState = xml.hasAttribute ("synthEnabled");
    synthEnabled = synthInState ? xml.getBoolAttribute ("synthEnabled") : machineToneChoice.load();
    synthEnabledFromState = synthInState;

    if (const auto* parameterXml = xml.getChildByName ("Parameters"))
        parameters.replaceState (juce::ValueTree::fromXml (*parameterXml));

    if (xml.hasAttribute ("autoWalkRate"))
    {
        const auto rate = legacyRates[(size_t) juce::jlimit (0, 9, xml.getIntAttribute ("autoWalkRate"))];

        if (autoWalkSpeedParam != nullptr)
            *autoWalkSpeedParam = rate.speed;

        if (autoWalkUnitParam != nullptr)
            *autoWalkUnitParam = rate.unit;
    }
}

void PluginProcessor::applyRawState (const juce::uint8* bytes)
{
    for (size_t pc = 0; pc < 12; ++pc)
        keyStates[pc] = bytes[pc] != 0;

    keySnapStart = (int) juce::ByteOrder::littleEndianInt (bytes + 12);
    keySnapEnd = (int) juce::ByteOrder::littleEndianInt (bytes + 16);
    releaseMode = 1;
    overlapNotes = true;
}
