/*
 * Reads a whole regular file into memory up to a byte limit, checked first against the opening
 * size and then against the bytes really read. On tooLarge or unreadable the bytes may hold part
 * of the file, so the outcome decides whether they count.
 */
#include "platform/RegularFileReader.h"

#include "platform/RegularFileStream.h"

namespace platform
{
RegularFileRead readRegularFile (const juce::File& file, juce::int64 maxBytes)
{
    using Outcome = RegularFileRead::Outcome;
    RegularFileRead result;
    RegularFileStream in (file);
    if (! in.openedOk())
    {
        result.outcome = in.getOutcome() == RegularFileStream::Outcome::unreadable ? Outcome::unreadable
                                                                                   : Outcome::notRegular;
        return result;
    }
    if (in.getTotalLength() > maxBytes)
    {
        result.outcome = Outcome::tooLarge;
        return result;
    }
    // One byte more than allowed shows a file that grew since it was opened.
    char buffer[16384];
    while ((juce::int64) result.bytes.getSize() <= maxBytes)
    {
        // With maxBytes 20000 the passes ask for 16384 and then 3617 bytes; if both fill, 20001
        // bytes end the loop as tooLarge.
        const auto left = maxBytes + 1 - (juce::int64) result.bytes.getSize();
        const int count = in.read (buffer, (int) juce::jmin<juce::int64> ((juce::int64) sizeof (buffer), left));
        if (count <= 0)
            break;
        result.bytes.append (buffer, (size_t) count);
    }
    // read() returns 0 for an error as well as at the end, so this tells them apart.
    if (in.readFailed())
        result.outcome = Outcome::unreadable;
    else
        result.outcome = (juce::int64) result.bytes.getSize() > maxBytes ? Outcome::tooLarge : Outcome::read;
    return result;
}
} // namespace platform
