/*
 * Turns a document into text in memory, checks that text against the reader's own limits, and only
 * then touches the disk. writeDocument() tells the three outcomes apart for callers that must take
 * back a refused change, while write() reduces them to success or not.
 */
#include "framework/core/SettingsFileWriter.h"

#include "framework/core/ExternalXml.h"
#include "framework/core/LocalDataFile.h"
#include "framework/core/RefusedSettingsFiles.h"
#include "framework/core/SettingsXml.h"
#include "platform/FileStatus.h"
#include "platform/RealPath.h"
#include "platform/StagedFile.h"

namespace SettingsFileWriter
{
// The text, through a temporary file beside the target.
static bool writeText (const juce::MemoryOutputStream& text, const juce::File& file);

Outcome writeDocument (const juce::XmlElement& root, const juce::File& file)
{
    juce::MemoryOutputStream text;
    root.writeTo (text, settingsTextFormat());
    // Parsing the very bytes to be written, with the limits parseFile() uses, keeps writer and
    // reader in agreement about what is acceptable.
    const auto verdict = ExternalXml::parse (text.getData(), text.getDataSize(), SettingsXml::limits()).verdict;
    if (verdict != ExternalXml::Verdict::accepted)
    {
        RefusedSettingsFiles::keepUnwritten (file, ExternalXml::describe (verdict));
        return Outcome::beyondTheReader;
    }
    if (! writeText (text, file))
        return Outcome::failed;
    RefusedSettingsFiles::writtenAgain (file);
    return Outcome::written;
}

bool write (const juce::XmlElement& root, const juce::File& file)
{
    return writeDocument (root, file) == Outcome::written;
}

static bool writeText (const juce::MemoryOutputStream& text, const juce::File& file)
{
    // The kind is checked on the resolved target, but the notice names the path the caller gave. A
    // missing target passes, so a first write can create it.
    const auto target = platform::writtenPlace (file);
    if (target == juce::File())
        return false;
    using Kind = platform::FileStatus::Kind;
    const auto kind = platform::fileStatus (target).kind;
    if (kind != Kind::missing && kind != Kind::regularFile)
    {
        RefusedSettingsFiles::leaveInPlace (file, kind == Kind::folder ? "is a folder, not a file"
                                                                       : "is not a regular file");
        return false;
    }

    platform::StagedFile staged (target);
    if (! staged.open())
        return false;
    staged.stream().write (text.getData(), text.getDataSize());
    return staged.commit();
}
} // namespace SettingsFileWriter
