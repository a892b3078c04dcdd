#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <juce_core/juce_core.h>

#include "framework/core/FileStamp.h"
#include "framework/core/ProductInfo.h"

// The product settings file one caller works with. Every parameter controller
// carries one; the store recomputes the path on every reload.
struct SettingsFileLocation
{
    explicit SettingsFileLocation (const ProductInfo& productInfo);

    ProductInfo product;
    juce::String settingsFileName;
    juce::String settingsFilePath;
};

// An in-memory copy of the product settings file, shared by every processor and
// editor of the process: sections of key/value attributes under the maker's root,
// read and written by section and key, written back at once on every change and
// reloaded when the file changed on disk.
//
// Lock order: settings lock, then preset-file lock. Code that holds the preset-file
// lock never takes the settings lock.
class SettingsStore
{
public:
    // The process-wide store.
    static SettingsStore& shared();

    // Reads section/key (the section's name ignoring case, the key exactly; the
    // alternative name when the key is absent). Loads the file when no document is
    // in memory yet. False, out unchanged, when there is no such value.
    bool getGlobalSetting (SettingsFileLocation& location, const juce::String& section, const juce::String& key,
                           const juce::String& alternativeName, juce::String& out);

    // Sets section/key and writes the whole document to the file, reloading it first
    // when it changed on disk. A value that is already there writes nothing; so does
    // a file that does not parse (it and the presets in it stay untouched). A change that
    // would take the file beyond what its reader takes is neither written nor kept.
    void setGlobalSetting (SettingsFileLocation& location, const juce::String& section, const juce::String& key,
                           const juce::String& value);

    // Reads the file again unless the document in memory is known to match it.
    void reloadGlobalSettings (SettingsFileLocation& location);

    // Drops the document (the last processor went away); the next access reads the file.
    void releaseDocument();

    // The preset store rewrote the file: the next reload reads it whatever its stamp.
    // Takes no lock, so the preset store may call it while holding the preset-file lock.
    void presetFileWritten() { fileRewritten = true; }

    // Incremented by every successful load and every write; editors compare it with
    // the generation they last applied.
    int getSettingsGeneration() const { return settingsGeneration.load(); }

    juce::CriticalSection& getSettingsLock() { return settingsLock; }
    juce::CriticalSection& getPresetFileLock() { return presetFileLock; }

private:
    juce::CriticalSection settingsLock, presetFileLock;
    std::unique_ptr<juce::XmlElement> settingsDocument;
    FileStamp settingsFileStamp;
    std::atomic<int> settingsGeneration { 0 };
    std::atomic<bool> fileRewritten { false };

    bool documentMatchesFile (const SettingsFileLocation& location) const;
    bool holdsValue (const juce::String& section, const juce::String& key, const juce::String& value) const;
    // Sets section/key in the document; the function returned puts it back as it was.
    std::function<void()> setInDocument (const juce::String& section, const juce::String& key,
                                         const juce::String& value);
};
