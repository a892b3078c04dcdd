#include "StagedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

StagedFile::StagedFile (const juce::File& targetFile)
    : target (targetFile), temporary (targetFile, juce::TemporaryFile::useHiddenFile)
{
}

bool StagedFile::canReplace (const juce::File& file, juce::String& error)
{
    const auto name = file.getFullPathName();
    struct stat existing {};
    if (file.isDirectory())
        error = "cannot write " + name + ": it is a folder";
    else if (::stat (name.toRawUTF8(), &existing) == 0 && ! S_ISREG (existing.st_mode))
        error = "cannot write " + name + ": it is no regular file";
    else if (! file.getParentDirectory().isDirectory())
        error = "cannot write " + name + ": its folder does not exist";
    else if (! file.getParentDirectory().hasWriteAccess())
        error = "cannot write " + name + ": permission denied";
    return error.isEmpty();
}

bool StagedFile::open (juce::String& error)
{
    if (! canReplace (target, error))
        return false;
    output = std::make_unique<juce::FileOutputStream> (temporary.getFile(), 0);
    if (output->openedOk())
        return true;
    error = "cannot write " + target.getFullPathName() + ": " + output->getStatus().getErrorMessage();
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
        error = "could not write " + target.getFullPathName() + ": " + juce::String (std::strerror (errno));
        return false;
    }
    return true;
}

juce::String StagedFile::describeFailure() const
{
    // A write that stops part of the way sets no error of its own: the disk is full.
    const auto status = output != nullptr ? output->getStatus() : juce::Result::ok();
    return "could not write " + target.getFullPathName() + ": "
           + (status.failed() ? status.getErrorMessage() : juce::String ("the disk is full"));
}
