#include "StagedFile.h"

#include "FilePlace.h"
#include "Interruption.h"
#include "StandardOutput.h"
#include "tools/host/Leftovers.h"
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

// Removed before it is forgotten: a second signal meanwhile still finds it noted.
StagedFile::~StagedFile()
{
    file.discard();
    Leftovers::forget (leftover);
}

bool StagedFile::open (juce::String& error)
{
    if (! canReplace (name, error))
        return false;
    // A second signal between the file's making and its note would end the tool with the
    // file left behind.
    const Interruption::HeldSignals held;
    if (file.open())
    {
        leftover = Leftovers::noteFile (file.folderDescriptor(), file.temporaryName().toRawUTF8());
        return true;
    }
    error = "cannot write " + name.getFullPathName() + ": " + file.failure();
    return false;
}

bool StagedFile::commit (juce::String& error, const std::function<juce::String()>& placedLine)
{
    if (! file.sync())
    {
        error = describeFailure();
        return false;
    }
    {
        const Interruption::HeldSignals held;
        // A signal that came while the file was synced stops the tool before its name changes.
        if (Interruption::stop (error))
            return false;
        if (! file.putInPlace())
        {
            error = describeFailure();
            return false;
        }
        Leftovers::forget (leftover);
        if (placedLine)
            StandardOutput::notePlacedLine (placedLine());
    }
    file.syncFolder();
    StandardOutput::printPlacedLine();
    return true;
}

juce::String StagedFile::describeFailure() const
{
    return "could not write " + name.getFullPathName() + ": " + file.failure();
}
