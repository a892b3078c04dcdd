#pragma once

#include <optional>

#include "framework/core/FileStamp.h"
#include "framework/core/ParamList.h"
#include "framework/core/ProductInfo.h"
#include "platform/Clock.h"

// The seven settings shared by all the maker's plug-ins, kept in "global.conf" in
// the maker's data folder: one element per setting under the maker's root, holding
// the setting's value text. Every processor keeps its own list; instances and
// processes see each other's changes through the modification check.
class GlobalParamList : public ParamList
{
public:
    enum Index
    {
        sliderMode,
        mouseSensitivity,
        useOpenGL,
        checkForUpdate,
        showUpdateNotifications,
        cacheAnalyzedAudioFiles,
        id,
        numSettings
    };

    static constexpr std::int64_t checkIntervalMs = 1000;

    // The settings at their defaults; "id" defaults to a fresh random number, so the
    // first process to write the file fixes the installation's id.
    explicit GlobalParamList (const ProductInfo& product, platform::Clock& clock = platform::Clock::system());

    // Reads the file into the settings; writes it with the current values when missing.
    void load (const juce::String& name);

    // Writes the settings into the file, keeping whatever else its root holds.
    bool writeFile (const juce::String& name);

    void writeSettingsXml (juce::XmlElement& root) const;

    // writeFile, then remembers the file's stamp so that this process's own write
    // does not come back as a change.
    void save();

    // Remembers the file's current stamp (after the construction-time load).
    void rememberFileTime() { fileStamp = FileStamp::of (filePath); }

    // The editor tick's check: at most once per checkIntervalMs, reloads the file when
    // it changed since this process last read or wrote it. Returns whether it did.
    bool checkForFileChange();

    const juce::String& getFileName() const { return fileName; }
    const juce::String& getFilePath() const { return filePath; }

private:
    const ProductInfo product;
    platform::Clock& clock;
    const juce::String fileName { "global.conf" };
    const juce::String filePath;
    FileStamp fileStamp;
    std::optional<std::int64_t> lastCheckMs;

    std::unique_ptr<juce::XmlElement> readDocument (const juce::String& path) const;
};
