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

// Indexed by the old rate's number, which is clamped to 0..9 on load. A saved rate of 4 gives
// speed 2 and unit 2; an out-of-range 15 reads entry 9, which is speed 5 and unit 0.
constexpr LegacyRate legacyRates[] {
    { 0, 0 }, { 1, 0 }, { 1, 2 }, { 2, 0 }, { 2, 2 }, { 3, 0 }, { 3, 2 }, { 4, 0 }, { 4, 2 }, { 5, 0 },
};

// Twelve key bytes, then keySnapStart and keySnapEnd as little-endian 32-bit ints at offsets 12
// and 16, as applyRawState reads them.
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

    // Never parses more than the buffer holds after the 8-byte header, even when the declared
    // length is larger: 100 bytes declaring 500 give 92 characters of text.
    return velloran::parseXmlText (static_cast<const char*> (data) + 8, juce::jmin (sizeInBytes - 8, declaredLength));
}

/** True for a number as the framework writes a parameter value ("-5.0", "12.0", "1e-05").
    The framework's number reader gathers exponent digits in an int and overflows on a long
    one ("4e9152060860"), so any other text is not handed to it. */
bool isPlainNumber (const juce::String& text)
{
    // Anything longer than 40 characters fails before it is scanned.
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

    // The accepted shape is an optional minus, then digits, then optionally a dot with digits,
    // then optionally an exponent with a sign and digits. So '.5', '5.' and a leading plus all
    // fail.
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

        // An exponent may have one to three digits: '1e-05' passes with two, and '4e9152060860'
        // fails with ten.
        if (const auto exponentDigits = skipDigits(); exponentDigits == 0 || exponentDigits > 3)
            return false;
    }

    // Trailing text such as '12.0x' fails here.
    return p.isEmpty();
}

/** The host parameters' values, which the framework reads as numbers, are all numbers. */
bool parameterValuesAreReadable (const juce::XmlElement& state)
{
    // A state without a Parameters child, or whose parameters carry no value attribute, counts as
    // readable.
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

    // Written only when the tone choice came from a loaded state. Otherwise it stays absent, and a
    // later load takes machineToneChoice instead (see applyState).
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

// savedSettings and storeSettings copy the same fields between the processor's members and one
// plain struct. A load can therefore start from the current values and change only what it reads.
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

void PluginProcessor::storeSettings (const velloran::SavedSettings& settings) noexcept
{
    for (size_t pc = 0; pc < 12; ++pc)
    {
        keyStates[pc] = settings.keyStates[pc];
        keySnapVelocity[pc] = settings.keySnapVelocity[pc];
    }

    keySnapStart = settings.keySnapStart;
    keySnapEnd = settings.keySnapEnd;
    releaseMode = settings.releaseMode;
    transposeMidiCC = settings.transposeMidiCC;
    overlapNotes = settings.overlapNotes;
    pedalHoldsAnchor = settings.pedalHoldsAnchor;
    autoWalkEnabled = settings.autoWalkEnabled;
    modWheelToVel = settings.modWheelToVel;
    synthEnabled = settings.synthEnabled;
    synthEnabledFromState = settings.synthEnabledFromState;
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // What a load applies is what the host's project holds: not a change to announce, and
    // what any later change is told against.
    projectChangeWatch.stateLoadStarted();
    // Stays empty when neither form of state is accepted, so the guard reports the finished load
    // with nullptr.
    std::optional<velloran::SavedSettings> applied;
    // The guard runs on every way out of this function, including the early return after a good
    // XML load.
    const juce::ScopeGuard loadFinished { [this, &applied] { projectChangeWatch.stateLoadFinished (applied ? &*applied : nullptr); } };

    if (const auto xml = readStateXml (data, sizeInBytes);
        xml != nullptr && xml->hasTagName ("VelloranState") && parameterValuesAreReadable (*xml))
    {
        applied = applyState (*xml);
        return;
    }

    // Raw bytes are tried only when the XML path failed and the size matches exactly.
    if (sizeInBytes == legacyRawStateSize)
        applied = applyRawState (static_cast<const juce::uint8*> (data));
}

velloran::SavedSettings PluginProcessor::applyState (const juce::XmlElement& xml)
{
    // Keys and velocities a state leaves out (or garbles) stay as they are.
    auto settings = savedSettings();
    const auto keys = xml.getStringAttribute ("keyStates");

    // Any length but 12 leaves the current keys as they are. Within 12, every character other than
    // '1' turns its key off.
    if (keys.length() == 12)
        for (int pc = 0; pc < 12; ++pc)
            settings.keyStates[(size_t) pc] = keys[pc] == '1';

    const auto velocityText = xml.getStringAttribute ("keySnapVelocity");

    if (velocityText.isNotEmpty())
    {
        const auto parts = juce::StringArray::fromTokens (velocityText, ",", {});

        // Fewer than 12 values fill only the first pitch classes. A token that is not a number
        // reads as 0, and each value is clamped to 0..127, so '200' becomes 127.
        for (int pc = 0; pc < juce::jmin (12, parts.size()); ++pc)
            settings.keySnapVelocity[(size_t) pc] = juce::jlimit (0, 127, parts[pc].getIntValue());
    }

    // Unlike keys and velocities, these fall back to fixed defaults when missing, not to the
    // current values.
    settings.keySnapStart = xml.getIntAttribute ("keySnapStart", 48);
    settings.keySnapEnd = xml.getIntAttribute ("keySnapEnd", 95);
    settings.releaseMode = xml.getIntAttribute ("releaseMode", 1);
    settings.transposeMidiCC = xml.getIntAttribute ("transposeMidiCC", -1);

    settings.overlapNotes = xml.getBoolAttribute ("overlapNotes", true);
    settings.pedalHoldsAnchor = xml.getBoolAttribute ("pedalHoldsAnchor", false);
    settings.autoWalkEnabled = xml.getBoolAttribute ("autoWalkEnabled", false);
    settings.modWheelToVel = xml.getBoolAttribute ("modWheelToVel", false);

    const bool synthInState = xml.hasAttribute ("synthEnabled");
    // Without the attribute, the tone follows machineToneChoice and is flagged as not from the
    // state, so getStateInformation leaves it out again.
    settings.synthEnabled = synthInState ? xml.getBoolAttribute ("synthEnabled") : machineToneChoice.load();
    settings.synthEnabledFromState = synthInState;
    storeSettings (settings);

    if (const auto* parameterXml = xml.getChildByName ("Parameters"))
        parameters.replaceState (juce::ValueTree::fromXml (*parameterXml));

    // Applied after replaceState, so the old rate wins over whatever the Parameters child held for
    // speed and unit.
    if (xml.hasAttribute ("autoWalkRate"))
    {
        const auto rate = legacyRates[(size_t) juce::jlimit (0, 9, xml.getIntAttribute ("autoWalkRate"))];

        if (autoWalkSpeedParam != nullptr)
            *autoWalkSpeedParam = rate.speed;

        if (autoWalkUnitParam != nullptr)
            *autoWalkUnitParam = rate.unit;
    }

    return settings;
}

velloran::SavedSettings PluginProcessor::applyRawState (const juce::uint8* bytes)
{
    auto settings = savedSettings();

    for (size_t pc = 0; pc < 12; ++pc)
        settings.keyStates[pc] = bytes[pc] != 0;

    // Read as little-endian ints with no range check. Other settings keep their current values,
    // apart from releaseMode and overlapNotes, which are set to 1 and true.
    settings.keySnapStart = (int) juce::ByteOrder::littleEndianInt (bytes + 12);
    settings.keySnapEnd = (int) juce::ByteOrder::littleEndianInt (bytes + 16);
    settings.releaseMode = 1;
    settings.overlapNotes = true;
    storeSettings (settings);
    return settings;
}
