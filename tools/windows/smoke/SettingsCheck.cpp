// Where a Windows instance keeps its per-machine settings file: the folder named by
// VELLORAN_SETTINGS_DIR when set (how the smoke run keeps clear of real settings), otherwise
// the all-users Public Documents folder / Quillmere / Velloran.

#include "SmokeChecks.h"

namespace velloran::smoke
{
namespace
{
juce::File expectedSettingsFile()
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("VELLORAN_SETTINGS_DIR", {});

    if (folder.isNotEmpty())
        return juce::File (folder).getChildFile ("settings.xml");

    return juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory)
        .getChildFile ("Quillmere").getChildFile ("Velloran").getChildFile ("settings.xml");
}
} // namespace

void checkSettingsLocation (const SmokeTarget& target, SmokeReport& report)
{
    const auto file = expectedSettingsFile();
    file.deleteFile();

    auto instance = loadInstance (target.plugin, report);

    if (instance == nullptr)
        return;

    instance.reset();   // the processor writes the file when it is destroyed

    if (! report.expect (file.existsAsFile(), "settings file written", file.getFullPathName()))
        return;

    const auto xml = juce::parseXML (file);
    const bool wellFormed = xml != nullptr && xml->hasTagName ("VelloranSettings");
    report.expect (wellFormed, "settings file has the root VelloranSettings");

    if (! wellFormed)
        return;

    // A fresh machine's values: no file existed, so the defaults were written back.
    const auto* size = xml->getChildByName ("WindowSize");
    const auto* synth = xml->getChildByName ("Synth");
    report.expectEqual ("stored window width", size != nullptr ? size->getStringAttribute ("width") : "<missing>", "800");
    report.expectEqual ("stored test tone", synth != nullptr ? synth->getStringAttribute ("enabled") : "<missing>", "1");
}
} // namespace velloran::smoke
