#include "framework/core/SettingsFileWriter.h"

#include <cstdio>

#include "framework/core/ExternalXml.h"
#include "framework/core/LocalDataFile.h"
#include "framework/core/RefusedSettingsFiles.h"
#include "framework/core/SettingsXml.h"
#include "platform/FileStatus.h"
#include "platform/RealPath.h"

namespace SettingsFileWriter
{
// The text, through a temporary file beside the target.
static bool writeText (const juce::MemoryOutputStream& text, const juce::File& file);

Outcome writeDocument (const juce::XmlElement& root, const juce::File& file)
{
    juce::MemoryOutputStream text;
    root.writeTo (text, settingsTextFormat());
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

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (out.failedToOpen())
            return false;
        out.write (text.getData(), text.getDataSize());
        out.flush();
        if (! out.getStatus().wasOk())
            return false;
    }
    // rename() replaces a file in one step and never a folder; JUCE's own move falls
    // back to deleting what is at the target and copying.
    return std::rename (temporary.getFile().getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
}
} // namespace SettingsFileWriter
