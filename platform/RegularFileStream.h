#pragma once

#include <juce_core/juce_core.h>

#include "platform/FileStatus.h"

namespace platform
{
// A file from outside the binary, opened once for reading only when it is a regular
// file. It is opened without blocking and checked on the open descriptor, so a pipe
// or device at the path, also one put there after any earlier look, can neither
// block the reader nor feed it without end.
class RegularFileStream : public juce::InputStream
{
public:
    enum class Outcome
    {
        opened,
        missing,
        notRegular, // a folder, pipe, socket or device
        unreadable
    };

    explicit RegularFileStream (const juce::File& file);
    ~RegularFileStream() override;

    Outcome getOutcome() const { return outcome; }
    bool openedOk() const { return outcome == Outcome::opened; }
    // Why the file was not opened, or why a read failed, in words for the user
    // ("is not a regular file"); empty while all is well.
    juce::String describeFailure() const;
    // True once a read has failed: what was read is incomplete.
    bool readFailed() const { return errorNumber != 0 && outcome == Outcome::opened; }

    // The size the file had when it was opened.
    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return position >= length; }
    // Reads on past the opening size when the file has grown since.
    int read (void* destination, int maxBytes) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;

    RegularFileStream (const RegularFileStream&) = delete;
    RegularFileStream& operator= (const RegularFileStream&) = delete;

private:
    int fd = -1;
    Outcome outcome = Outcome::missing;
    int errorNumber = 0;
    juce::int64 length = 0, position = 0;
};
} // namespace platform
