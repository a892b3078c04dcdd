/*
 * Keeps one parsed settings document per store and decides when it must be read again. A read uses
 * the document in memory and loads only when there is none; a change first reloads if the file
 * differs, edits the document, writes it whole and undoes the edit if the reader would refuse the
 * result. The settings lock guards document and stamp throughout, and a load also holds the
 * preset-file lock. A null document after a load means there is nothing usable, and callers then
 * give up without writing.
 */
#include "framework/core/SettingsStore.h"

#include "framework/core/LocalDataFile.h"
#include "framework/core/SettingsFileWriter.h"
#include "framework/core/SettingsXml.h"

// The path is built from settingsFileName, which works because that member is declared before
// settingsFilePath.
SettingsFileLocation::SettingsFileLocation (const ProductInfo& productInfo)
    : product (productInfo),
      settingsFileName (productInfo.settingsFileName()),
      settingsFilePath (getLocalDataFile (productInfo, settingsFileName))
{
}

SettingsStore& SettingsStore::shared()
{
    static SettingsStore store;
    return store;
}

bool SettingsStore::getGlobalSetting (SettingsFileLocation& location, const juce::String& section,
                                      const juce::String& key, const juce::String& alternativeName, juce::String& out)
{
    // Held across the nested reload, which takes it again; JUCE's CriticalSection is re-entrant.
    const juce::ScopedLock lock (settingsLock);
    if (settingsDocument == nullptr)
        reloadGlobalSettings (location);
    if (settingsDocument == nullptr)
        return false;
    return SettingsXml::findSettingAttribute (*settingsDocument, section, key, alternativeName, out);
}

void SettingsStore::setGlobalSetting (SettingsFileLocation& location, const juce::String& section,
                                      const juce::String& key, const juce::String& value)
{
    // A name that is not an XML name would make the whole file unreadable.
    if (! juce::XmlElement::isValidXmlName (section) || ! juce::XmlElement::isValidXmlName (key))
        return;

    const juce::ScopedLock lock (settingsLock);
    if (holdsValue (section, key, value))
        return;

    // Picks up changes made on disk since the last load, which writing the whole old document
    // would erase.
    reloadGlobalSettings (location);
    if (settingsDocument == nullptr)
        return;

    const auto undo = setInDocument (section, key, value);
    // The stamp stays as it was, so the next reload reads back the file written here.
    if (location.settingsFilePath.isNotEmpty()
        && SettingsFileWriter::writeDocument (*settingsDocument, juce::File (location.settingsFilePath))
               == SettingsFileWriter::Outcome::beyondTheReader)
    {
        // The file was left as it was, beyond what its reader takes with the change: so is the document.
        undo();
        return;
    }
    // Also reached when the write failed or there is no path: the change is in the document, so
    // editors have something new to apply.
    ++settingsGeneration;
}

// Each branch returns the exact reverse of its own edit: remove the new section, remove the new
// key, or restore the old value. The functions hold raw pointers into the document, so they must
// run under the same lock and before it is reloaded or released.
std::function<void()> SettingsStore::setInDocument (const juce::String& section, const juce::String& key,
                                                    const juce::String& value)
{
    auto& root = *settingsDocument;
    auto* element = SettingsXml::findChildIgnoringCase (root, section);
    if (element == nullptr)
    {
        element = root.createNewChildElement (section);
        element->setAttribute (key, value);
        return [&root, element] { root.removeChildElement (element, true); };
    }
    if (! element->hasAttribute (key))
    {
        element->setAttribute (key, value);
        return [element, key] { element->removeAttribute (key); };
    }
    const auto previous = element->getStringAttribute (key);
    element->setAttribute (key, value);
    return [element, key, previous] { element->setAttribute (key, previous); };
}

void SettingsStore::reloadGlobalSettings (SettingsFileLocation& location)
{
    const juce::ScopedLock lock (settingsLock);
    if (settingsDocument != nullptr && documentMatchesFile (location))
        return;

    const juce::ScopedLock fileLock (presetFileLock);
    const juce::File folder (getLocalDataFile (location.product, ""));
    if (! folder.isDirectory())
        folder.createDirectory();
    // Without a folder, the document, stamp and generation stay as they were.
    if (! folder.isDirectory())
        return;

    location.settingsFilePath = getLocalDataFile (location.product, location.settingsFileName);
    const juce::File file (location.settingsFilePath);
    const auto& root = location.product.makerName;
    // Cleared before the file is read, so a rewrite announced during the parse still forces the
    // next reload.
    fileRewritten = false;

    bool loaded = true;
    // A null result is told apart by whether the file is still there. If it is gone, a new empty
    // document is right; if it remains, the document stays null so that no later write replaces
    // what could not be read.
    settingsDocument = location.settingsFilePath.isEmpty() ? nullptr : SettingsXml::parseFile (file);
    // A file that is missing, or was set aside just now as unusable, starts afresh.
    if (settingsDocument == nullptr && (location.settingsFilePath.isEmpty() || ! file.existsAsFile()))
        settingsDocument = std::make_unique<juce::XmlElement> (root);
    else
        // A foreign root stays in use, but is read again before every write.
        loaded = settingsDocument != nullptr && settingsDocument->getTagName() == root;

    if (loaded)
    {
        settingsFileStamp = FileStamp::of (location.settingsFilePath);
        ++settingsGeneration;
    }
}

void SettingsStore::releaseDocument()
{
    const juce::ScopedLock lock (settingsLock);
    // The old stamp may stay: reloadGlobalSettings() reads the file whenever the document is null,
    // without comparing stamps.
    settingsDocument.reset();
}

bool SettingsStore::documentMatchesFile (const SettingsFileLocation& location) const
{
    const auto stamp = FileStamp::of (location.settingsFilePath);
    // A missing file never matches, even if the stored stamp is of a missing file too. The flag
    // covers a rewrite that the stamp does not show.
    return stamp.regularFile && stamp == settingsFileStamp && ! fileRewritten;
}

bool SettingsStore::holdsValue (const juce::String& section, const juce::String& key, const juce::String& value) const
{
    // With no document the answer is no, so setGlobalSetting() goes on to load one.
    if (settingsDocument == nullptr)
        return false;
    const auto* element = SettingsXml::findChildIgnoringCase (*settingsDocument, section);
    return element != nullptr && element->hasAttribute (key) && element->getStringAttribute (key) == value;
}
