#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The two choices that belong to the machine rather than to a host project: the editor's
    width and whether the test tone is on. Kept in settings.xml, shared by every instance. */
struct UserSettings
{
    static constexpr int minimumWidth = 600;
    static constexpr int maximumWidth = 1200;

    juce::File settingsFile;   // an empty path disables saving
    int windowWidth = 800;     // read here; changed through chooseWindowWidth
    bool synthEnabled = true;  // read here; changed through chooseSynthEnabled

    /** Where settings.xml lives: the shared documents folder / Quillmere / Velloran on
        Windows and macOS, the user's application-data folder on Linux (the shared folder
        is not writable there). VELLORAN_SETTINGS_DIR, when set, names the folder instead. */
    static juce::File defaultLocation();

    /** Reads `settingsFile`; anything missing, unreadable or malformed keeps its default. */
    void load();

    /** Records a choice the user just made here; the next save() writes it. */
    void chooseWindowWidth (int width);
    void chooseSynthEnabled (bool enabled);

    /** Writes the choices made here since the last save over what the file holds now,
        creating its folders; failures are silently ignored. Several instances share the
        file, so the choices another one made since are kept, not undone, and the last
        choice a user made anywhere wins. This record then shows what the file holds. */
    void save();

    struct Choices
    {
        int windowWidth = 800;
        bool synthEnabled = true;
    };

    /** The choices in a settings.xml text, or nothing when it cannot be read. Every read
        of the file goes through here. */
    static std::optional<Choices> parse (const void* data, size_t size);

private:
    /** The choices in the file, or nothing when it is missing or cannot be read. */
    static std::optional<Choices> read (const juce::File& file);

    // Choices made here since the last save: only these are written, whatever this
    // record's other values say (they show the file as it was last read or written).
    bool windowWidthChosen = false, synthEnabledChosen = false;
};
