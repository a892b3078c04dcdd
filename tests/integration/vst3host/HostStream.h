#pragma once

#include <cstdint>
#include <vector>

#include <pluginterfaces/base/ibstream.h>

namespace vst3host
{
// The stream a host hands to IComponent::setState and getState: bytes in memory. Like the
// streams of hosts built on the VST3 SDK it tells its size (ISizeableStream) and seeks
// from its end. Its options make it a stream of another kind of host: one that hides
// its size, one that hands the bytes over in short reads, one far larger than memory.
// Owned by the test, not by its reference count.
class HostStream : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
    struct Options
    {
        bool tellsSize = true;
        Steinberg::int32 largestRead = 0x7fffffff;
        // Bytes after the content, made up as they are read.
        std::int64_t fillerBytes = 0;
    };

    HostStream() = default;
    HostStream (std::vector<char> content, Options options);

    const std::vector<char>& bytes() const { return data; }
    // The furthest the reader came.
    std::int64_t bytesTaken() const { return furthest; }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes,
                                         Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override;
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64 size) override;

private:
    std::int64_t length() const { return (std::int64_t) data.size() + options.fillerBytes; }

    std::vector<char> data;
    Options options;
    std::int64_t cursor = 0, furthest = 0;
};
} // namespace vst3host
