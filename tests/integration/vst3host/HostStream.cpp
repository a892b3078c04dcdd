/*
 * Serves a byte vector to a plug-in as a VST3 stream, with options that make it behave like
 * different hosts. Reads, writes and seeks share one cursor, and content can be followed by filler
 * that is produced on reading rather than stored.
 */
#include "integration/vst3host/HostStream.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;

namespace vst3host
{
HostStream::HostStream (std::vector<char> content, Options streamOptions)
    : data (std::move (content)), options (streamOptions)
{
}

tresult PLUGIN_API HostStream::queryInterface (const TUID iid, void** object)
{
    if (FUnknownPrivate::iidEqual (iid, IBStream::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
    {
        *object = static_cast<IBStream*> (this);
        return kResultOk;
    }
    // Without tellsSize the query fails, so a caller must manage without the size interface.
    if (options.tellsSize && FUnknownPrivate::iidEqual (iid, ISizeableStream::iid))
    {
        *object = static_cast<ISizeableStream*> (this);
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API HostStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    // A negative request or the stream's end gives a count of zero, still reported as success;
    // callers must check numBytesRead.
    const auto count = std::max<int64> (0, std::min<int64> ({ numBytes, options.largestRead, length() - cursor }));
    // With 10 stored bytes, the cursor at 8 and a count of 5, 2 bytes come from data and 3 are
    // 'x'.
    const auto fromContent = std::clamp<int64> ((int64) data.size() - cursor, 0, count);
    std::memcpy (buffer, data.data() + cursor, (size_t) fromContent);
    std::memset (static_cast<char*> (buffer) + fromContent, 'x', (size_t) (count - fromContent));
    cursor += count;
    furthest = std::max (furthest, cursor);
    if (numBytesRead != nullptr)
        *numBytesRead = (int32) count;
    return kResultOk;
}

tresult PLUGIN_API HostStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    // Filler has no storage behind it, so a stream with filler is read-only.
    if (numBytes < 0 || options.fillerBytes > 0)
        return kInvalidArgument;
    const auto* bytes = static_cast<const char*> (buffer);
    // Grows only when the write passes the end; otherwise bytes are overwritten in place.
    if ((size_t) cursor + (size_t) numBytes > data.size())
        data.resize ((size_t) cursor + (size_t) numBytes);
    std::copy (bytes, bytes + numBytes, data.begin() + cursor);
    cursor += numBytes;
    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API HostStream::seek (int64 pos, int32 mode, int64* result)
{
    const int64 base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? cursor : length();
    // The end itself is a valid position; a refused seek leaves the cursor and result untouched.
    if (base + pos < 0 || base + pos > length())
        return kResultFalse;
    cursor = base + pos;
    if (result != nullptr)
        *result = cursor;
    return kResultTrue;
}

tresult PLUGIN_API HostStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;
    *pos = cursor;
    return kResultTrue;
}

tresult PLUGIN_API HostStream::getStreamSize (int64& size)
{
    size = length();
    return kResultOk;
}

tresult PLUGIN_API HostStream::setStreamSize (int64 size)
{
    if (size < 0 || options.fillerBytes > 0)
        return kInvalidArgument;
    data.resize ((size_t) size);
    // Shrinking must pull the cursor back, or it would lie beyond the content.
    cursor = std::min<int64> (cursor, size);
    return kResultOk;
}
} // namespace vst3host
