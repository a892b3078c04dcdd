#include "StagedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FilePlace.h"
#include "platform/FileStatus.h"
#include "platform/RealPath.h"

// Where nothing can land, the name itself, which canReplace refuses.
StagedFile::StagedFile (const juce::File& targetName)
    : name (targetName), target (FilePlace::of (targetName)), temporary (target, juce::TemporaryFile::useHiddenFile)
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
    return error.isEmpty();
}

bool StagedFile::open (juce::String& error)
{
    if (! canReplace (name, error))
        return false;
    output = std::make_unique<juce::FileOutputStream> (temporary.getFile(), 0);
    if (output->openedOk())
        return true;
    error = "cannot write " + name.getFullPathName() + ": " + output->getStatus().getErrorMessage();
    output.reset();
    return false;
}

bool StagedFile::commit (juce::String& error)
{
    // flush() syncs the file to the disk; a sync that fails leaves its error in the status.
    output->flush();
    const bool synced = output->getStatus().wasOk();
    if (! synced)
        error = describeFailure();
    output.reset();
    if (! synced)
        return false;
    // rename() puts the file in place in one step; JUCE's move falls back to copying.
    if (std::rename (temporary.getFile().getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        error = "could not write " + name.getFullPathName() + ": " + juce::String (std::strerror (errno));
        return false;
    }
    return true;
}

juce::String StagedFile::describeFailure() const
{
    // A write that stops part of the way sets no error of its own: the disk is full.
    const auto status = output != nullptr ? output->getStatus() : juce::Result::ok();
    return "could not write " + name.getFullPathName() + ": "
           + (status.failed() ? status.getErrorMessage() : juce::String ("the disk is full"));
}
