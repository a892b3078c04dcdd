#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// A file written under a hidden temporary name beside the file it replaces, and put in
// that file's place in one step once all of it is written: flushed and synced to the
// disk, closed, renamed over the target and the folder synced, so that neither a failed
// write nor a power cut leaves part of a file under the target's name. Never copied: a
// rename that fails leaves the target as it was. Dropped before it is committed, it
// removes what it wrote. The target is the file itself: a caller that writes through
// links resolves them first (platform::writtenPlace).
//
// The new file keeps the permissions of the one it replaces: a file only its owner may
// read stays so. A file its owner may not write (mode 0444) was made read-only on
// purpose and is refused, root's writes included, as cp or an editor refuses it; the
// rename would otherwise go round the file's own permission, since it asks only the
// folder's. So is a file the user may not write (another user's). A new file gets the
// usual 0644 less the umask.
//
// So is another user's file in a folder that keeps others' files from being replaced
// (a sticky folder such as /tmp), where the rename would fail only once all is written.
//
// Once the file is in place the write has succeeded: a folder that cannot be opened
// for its sync afterwards (one the user may write but not read) leaves the new file
// where it is, as it would be on any system that keeps names without a folder sync.
//
// Everything happens in the folder the target was in when open() was called, held open:
// a folder renamed or moved meanwhile gets the file, or loses the temporary one, where it
// now is.
class StagedFile
{
public:
    // Unbuffered by default, so that every write reaches the file, or fails, when it is
    // made; a writer of many small pieces gives a buffer, whose failures show at the commit.
    explicit StagedFile (const juce::File& target, size_t bufferBytes = 0);
    ~StagedFile();

    // Creates the temporary file; false when it cannot or the target may not be replaced
    // (failure() says why).
    bool open();

    // Why a file may not be put in target's place ("it is read-only", the system's reason
    // for a file the user may not write); empty when it may, or when nothing is there.
    static juce::String refusal (const juce::File& target);

    // A failed write keeps the commit from putting the file in place.
    juce::OutputStream& stream();

    // The temporary file, whole up to the last write when unbuffered, for a check before
    // the commit; none before open() or after the commit.
    juce::File temporaryFile() const;

    // The folder held open (-1 before open()), and the temporary file's name in it: for
    // a caller that must be able to remove it where no destructor runs.
    int folderDescriptor() const { return folderFd; }
    juce::String temporaryName() const { return temporaryFileName; }

    // Syncs, closes and renames as above; false when any step up to the rename, or any
    // write before, failed.
    bool commit();

    // The commit in steps, for a caller that may still give up between the first two (the
    // sync can take long) or must note the file placed before the folder's sync, which can
    // take long too: syncs and closes the file, false when that or any write before failed;
    // renames it over the target, false when the file was not synced or the rename failed;
    // syncs the folder, which fails nothing, the file being in place.
    bool sync();
    bool putInPlace();
    void syncFolder();

    // Removes the temporary file and closes it, as the destructor does: for a caller that
    // must know it gone before it forgets it. Nothing after the commit.
    void discard();

    // The system's reason for the failure that open(), a write or commit() met ("the
    // disk is full" for a write that stopped part of the way without one).
    juce::String failure() const;

    StagedFile (const StagedFile&) = delete;
    StagedFile& operator= (const StagedFile&) = delete;

private:
    class Output;

    juce::File target;
    size_t buffer;
    int folderFd = -1;
    juce::String temporaryFileName; // empty while there is none to remove
    std::unique_ptr<Output> output;
    juce::String reason;

    bool createTemporary();
    void removeTemporary();
    bool fail (const juce::String& why);
};
} // namespace platform
