#include "framework/core/SettingsFileWriter.h"

#include <cstdio>

#include "framework/core/LocalDataFile.h"
#include "framework/core/RefusedSettingsFiles.h"
#include "platform/FileStatus.h"
#include "platform/RealPath.h"

namespace SettingsFileWriter
{
bool write (const juce::XmlElement& root, const juce::File& file)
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
        root.writeTo (out, settingsTextFormat());
        out.flush();
        if (! out.getStatus().wasOk())
            return false;
    }
    // rename() replaces a file in one step and never a folder; JUCE's own move falls
    // back to deleting what is at the target and copying.
    return std::rename (temporary.getFile().getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
}
} // namespace SettingsFileWriter
