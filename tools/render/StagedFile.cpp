#include "StagedFile.h"

#include "FilePlace.h"
#include "platform/FileStatus.h"
#include "platform/RealPath.h"

// Where nothing can land, the name itself, which canReplace refuses.
StagedFile::StagedFile (const juce::File& targetName)
    : name (targetName), file (FilePlace::of (targetName))
{
}

bool StagedFile::canReplace (const juce::File& targetName, juce::String& error)
{
    using Kind = platform::FileStatus::Kind;
    const auto given = targetName.getFullPathName();
    const auto file = platform::writtenPlace (targetName);
    const auto kind = platform::fileStatus (file).kind;
    if (file == juce::File())
        error = "cannot write " + given
                + (platform::fileStatus (targetName, platform::Links::notFollowed).kind == Kind::link
                       ? ": it is a link that leads nowhere"
                       : ": its folder does not exist");
    else if (kind == Kind::folder)
        error = "cannot write " + given + ": it is a folder";
    else if (kind != Kind::missing && kind != Kind::regularFile)
        error = "cannot write " + given + ": it is no regular file";
    else if (! file.getParentDirectory().hasWriteAccess())
        error = "cannot write " + given + ": permission denied";
    else if (const auto refusal = platform::StagedFile::refusal (file); refusal.isNotEmpty())
        error = "cannot write " + given + ": " + refusal;
    return error.isEmpty();
}

bool StagedFile::open (juce::String& error)
{
    if (! canReplace (name, error))
        return false;
    if (file.open())
        return true;
    error = "cannot write " + name.getFullPathName() + ": " + file.failure();
    return false;
}

bool StagedFile::commit (juce::String& error)
{
    if (file.commit())
        return true;
    error = describeFailure();
    return false;
}

juce::String StagedFile::describeFailure() const
{
    return "could not write " + name.getFullPathName() + ": " + file.failure();
}
