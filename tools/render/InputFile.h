#pragma once

#include <juce_core/juce_core.h>

// A file the tool reads, opened once and read through its descriptor. It is opened
// without blocking and checked on the open descriptor, so that a pipe put in its place
// after any earlier look can neither hold the tool up nor feed it without end. JUCE's
// readers take a read that comes up short for the end of the data and make silence of
// the rest: this keeps the reason instead, so that a read that fails, or that finds the
// file shorter than it was when opened, is not taken for audio.
class InputFile final : public juce::InputStream
{
public:
    // The file, or null with a one-line reason in error: it does not exist, is a folder,
    // is no regular file, or cannot be opened (the system's reason).
    static std::unique_ptr<InputFile> open (const juce::File& file, juce::String& error);

    // Reads from an open descriptor, which it closes; the file's length is its length now.
    explicit InputFile (int descriptor);
    ~InputFile() override;

    // Empty while every read has had all that the file held when it was opened;
    // otherwise why the last one did not (the system's reason, or that it ended early).
    const juce::String& failure() const { return failed; }

    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return position >= length; }
    int read (void* destination, int bytes) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override;

private:
    const int fd;
    juce::int64 length = 0, position = 0;
    juce::String failed;

    JUCE_DECLARE_NON_COPYABLE (InputFile)
};
