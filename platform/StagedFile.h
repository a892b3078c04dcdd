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
class StagedFile
{
public:
    // Unbuffered by default, so that every write reaches the file, or fails, when it is
    // made; a writer of many small pieces gives a buffer, whose failures show at the commit.
    explicit StagedFile (const juce::File& target, size_t bufferBytes = 0);
    ~StagedFile();

    // Creates the temporary file; false when it cannot (failure() says why).
    bool open();

    // A failed write keeps the commit from putting the file in place.
    juce::OutputStream& stream();

    // The temporary file, whole up to the last write when unbuffered, for a check before
    // the commit.
    juce::File temporaryFile() const { return temporary.getFile(); }

    // Syncs, closes and renames as above; false when any step, or any write before, failed.
    bool commit();

    // The system's reason for the failure that open(), a write or commit() met ("the
    // disk is full" for a write that stopped part of the way without one).
    juce::String failure() const;

    StagedFile (const StagedFile&) = delete;
    StagedFile& operator= (const StagedFile&) = delete;

private:
    class Output;

    juce::File target;
    size_t buffer;
    juce::TemporaryFile temporary;
    std::unique_ptr<Output> output;
    juce::String reason;

    bool fail (const juce::String& why);
};
} // namespace platform
