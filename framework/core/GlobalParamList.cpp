/*
 * Keeps a list of settings in step with one XML file that other instances and processes may also
 * write. Loading and writing both read the document through readDocument, and writing merges the
 * values into what is on disk instead of replacing it. checkForFileChange compares the file with
 * the remembered stamp, which save and rememberFileTime set; load alone leaves it untouched.
 */
#include "framework/core/GlobalParamList.h"

#include "framework/core/DiscreteParameter.h"
#include "framework/core/LocalDataFile.h"
#include "framework/core/RefusedSettingsFiles.h"
#include "framework/core/SettingsFileWriter.h"
#include "framework/core/SettingsXml.h"

namespace
{
void removeTextChildren (juce::XmlElement& element)
{
    for (auto* child = element.getFirstChildElement(); child != nullptr;)
    {
        // The sibling is fetched first because removal with true deletes the child.
        auto* next = child->getNextElement();
        if (child->isTextElement())
            element.removeChildElement (child, true);
        child = next;
    }
}
} // namespace

GlobalParamList::GlobalParamList (const ProductInfo& productInfo, platform::Clock& clockToUse)
    : ParamList (numSettings),
      product (productInfo),
      clock (clockToUse),
      filePath (getLocalDataFile (productInfo, fileName))
{
    const auto add = [this] (Index index, const char* name, int minimum, int maximum, int defaultValue,
                             const char* valueTexts) {
        setParameter (index, std::make_unique<DiscreteParameter> (name, "", "", minimum, maximum, defaultValue,
                                                                  valueTexts, 0u));
    };
    add (sliderMode, "sliderMode", 0, 1, 0, "velocity|linear");
    add (mouseSensitivity, "mouseSensitivity", 1, 200, 100, "");
    add (useOpenGL, "useOpenGL", 0, 1, 0, "no|yes");
    add (checkForUpdate, "checkForUpdate", 0, 1, 0, "no|yes");
    add (showUpdateNotifications, "showUpdateNotifications", 0, 1, 0, "no|yes");
    add (cacheAnalyzedAudioFiles, "cacheAnalyzedAudioFiles", 0, 1, 0, "no|yes");
    // nextInt excludes its bound, so the default lies between 0 and 99999999.
    add (id, "id", 0, 100000000, juce::Random().nextInt (100000000), "");
}

void GlobalParamList::load (const juce::String& name)
{
    const auto path = getLocalDataFile (product, name);
    // Null also covers a file that exists but could not be read. That one is left alone, and the
    // settings keep their present values.
    const auto document = readDocument (path);
    if (document == nullptr)
    {
        // Missing, or set aside just now as unusable: written afresh.
        if (path.isEmpty() || ! juce::File (path).existsAsFile())
            writeFile (name);
        return;
    }

    // A setting without an element in the file keeps its current value; it does not fall back to
    // its default.
    for (int i = 0; i < size(); ++i)
    {
        auto& setting = getParameter (i);
        if (const auto* element = SettingsXml::findChildIgnoringCase (*document, setting.getName()))
            setting.setValueFromText (element->getAllSubText());
    }
}

bool GlobalParamList::writeFile (const juce::String& name)
{
    const juce::File folder (getLocalDataFile (product, ""));
    if (! folder.isDirectory())
        folder.createDirectory();
    // The folder itself is tested again, not the result of creating it, so it does not matter if
    // another process made it first.
    if (! folder.isDirectory())
        return false;

    const auto path = getLocalDataFile (product, name);
    // Reading just before writing keeps elements this list does not know, including those another
    // process has added since the last load.
    auto document = readDocument (path);
    if (document == nullptr && juce::File (path).existsAsFile())
        return false; // unreadable now, yet perhaps not later: never written over
    if (document == nullptr)
        document = std::make_unique<juce::XmlElement> (product.makerName);

    writeSettingsXml (*document);
    return SettingsFileWriter::write (*document, juce::File (path));
}

void GlobalParamList::writeSettingsXml (juce::XmlElement& root) const
{
    for (int i = 0; i < size(); ++i)
    {
        const auto& setting = getParameter (i);
        if ((setting.getFlags() & Parameter::notStored) != 0)
            continue;

        // Reusing the element avoids a duplicate under a differently cased name. Only its text is
        // replaced; attributes and nested elements stay.
        auto* element = SettingsXml::findChildIgnoringCase (root, setting.getName());
        if (element != nullptr)
            removeTextChildren (*element);
        else
            element = root.createNewChildElement (setting.getName());
        element->addTextElement (setting.getValueText());
    }
}

void GlobalParamList::save()
{
    // After a failed write the old stamp stays, so a change made by someone else is still noticed.
    if (writeFile (fileName))
        rememberFileTime();
}

bool GlobalParamList::checkForFileChange()
{
    const auto nowMs = (std::int64_t) (clock.nanoseconds() / 1000000u);
    // After a check at 5000 ms, a call at 5999 returns at once and one at 6000 looks at the file.
    if (lastCheckMs.has_value() && nowMs - *lastCheckMs < checkIntervalMs)
        return false;
    lastCheckMs = nowMs;

    // The stamp is taken before loading: a write that lands during the load differs from it and
    // causes another reload at a later check. A deleted file gives an empty stamp, which also
    // counts as a change.
    const auto stamp = FileStamp::of (filePath);
    if (stamp == fileStamp)
        return false;
    load (fileName);
    fileStamp = stamp;
    return true;
}

std::unique_ptr<juce::XmlElement> GlobalParamList::readDocument (const juce::String& path) const
{
    const juce::File file (path);
    auto document = SettingsXml::parseFile (file);
    // A document with another root is set aside and reported as null, so both callers go on as
    // they would for a missing file.
    if (document != nullptr && ! SettingsXml::hasTagIgnoringCase (*document, product.makerName))
    {
        RefusedSettingsFiles::setAside (file, "does not hold the settings of " + product.makerName);
        return nullptr;
    }
    return document;
}
