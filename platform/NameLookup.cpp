#include "platform/NameLookup.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

namespace platform
{
namespace
{
constexpr int waitSliceMs = 20;

// What a lookup thread and its caller share; the last of the two to let go frees it.
struct Lookup
{
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    juce::String address;
};

// Counts the lookup threads still running, and waits for them when the library unloads,
// so that none returns into code that is gone.
class RunningLookups
{
public:
    ~RunningLookups()
    {
        std::unique_lock<std::mutex> hold (lock);
        allEnded.wait (hold, [this] { return count == 0; });
    }

    void add()
    {
        const std::lock_guard<std::mutex> hold (lock);
        ++count;
    }

    void remove()
    {
        const std::lock_guard<std::mutex> hold (lock);
        --count;
        allEnded.notify_all();
    }

private:
    std::mutex lock;
    std::condition_variable allEnded;
    int count = 0;
};

RunningLookups& runningLookups()
{
    static RunningLookups lookups;
    return lookups;
}
} // namespace

juce::String NameLookup::systemResolver (const juce::String& host)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;

    if (getaddrinfo (host.toRawUTF8(), nullptr, &hints, &found) != 0 || found == nullptr)
        return {};

    char text[INET6_ADDRSTRLEN] {};
    const void* raw = found->ai_family == AF_INET6
                          ? (const void*) &reinterpret_cast<const sockaddr_in6*> (found->ai_addr)->sin6_addr
                          : (const void*) &reinterpret_cast<const sockaddr_in*> (found->ai_addr)->sin_addr;
    const bool written = inet_ntop (found->ai_family, raw, text, sizeof (text)) != nullptr;
    freeaddrinfo (found);
    return written ? juce::String (text) : juce::String();
}

juce::String NameLookup::find (const juce::String& host, int timeoutMs, const std::function<bool()>& keepGoing,
                               const Resolver& resolver)
{
    auto lookup = std::make_shared<Lookup>();
    runningLookups().add();

    std::thread ([lookup, host, resolver = Resolver (resolver)]() mutable
                 {
                     auto address = resolver (host);
                     {
                         const std::lock_guard<std::mutex> hold (lookup->lock);
                         lookup->address = std::move (address);
                         lookup->done = true;
                         lookup->finished.notify_all();
                     }
                     // Nothing of the thread's own may be left to release after it is counted out.
                     lookup.reset();
                     resolver = nullptr;
                     runningLookups().remove();
                 })
        .detach();

    std::unique_lock<std::mutex> hold (lookup->lock);

    for (int waited = 0; waited < timeoutMs && ! lookup->done && keepGoing(); waited += waitSliceMs)
        lookup->finished.wait_for (hold, std::chrono::milliseconds (waitSliceMs));

    return lookup->done ? lookup->address : juce::String();
}
} // namespace platform
