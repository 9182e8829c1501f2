#pragma once

#include <juce_core/juce_core.h>

/** The two choices that belong to the machine rather than to a host project: the editor's
    width and whether the test tone is on. Kept in settings.xml, shared by every instance. */
struct UserSettings
{
    static constexpr int minimumWidth = 600;
    static constexpr int maximumWidth = 1200;

    juce::File settingsFile;   // an empty path disables saving
    int windowWidth = 800;
    bool synthEnabled = true;

    /** Where settings.xml lives: the shared documents folder / Quillmere / Velloran on
        Windows and macOS, the user's application-data folder on Linux (the shared folder
        is not writable there). VELLORAN_SETTINGS_DIR, when set, names the folder instead. */
    static juce::File defaultLocation();

    /** Reads `settingsFile`; anything missing, unreadable or malformed keeps its default. */
    void load();

    /** Writes `settingsFile`, creating its folders; failures are silently ignored. */
    void save() const;
};
