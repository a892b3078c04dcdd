#include "framework/core/SettingsFileWriter.h"

#include "framework/core/LocalDataFile.h"
#include "framework/core/RefusedSettingsFiles.h"
#include "platform/FileStatus.h"
#include "platform/RealPath.h"
#include "platform/StagedFile.h"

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

    platform::StagedFile staged (target, 16384);
    if (! staged.open())
        return false;
    root.writeTo (staged.stream(), settingsTextFormat());
    return staged.commit();
}
} // namespace SettingsFileWriter
