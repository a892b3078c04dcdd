#include "platform/NameLookup.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

namespace platform
{
namespace
{
constexpr int waitSliceMs = 20;

// What the C library reads and writes while a lookup runs. It lives on the heap so that a
// lookup that can no longer be cancelled can be left to finish into it.
struct Request
{
    std::string name;
    addrinfo hints {};
    gaicb block {};

    ~Request()
    {
        if (block.ar_result != nullptr)
            freeaddrinfo (block.ar_result);
    }
};

// True when the C library no longer touches the request: it finished or was taken off
// the queue. The cancel takes the library's request lock, so a finished request has
// also left its list.
bool released (Request& request)
{
    return gai_cancel (&request.block) != EAI_NOTCANCELED;
}

// Requests given up while the C library was still resolving them. Each new one frees
// those that have finished since; the rest are left to the library when this unloads.
class AbandonedRequests
{
public:
    ~AbandonedRequests()
    {
        freeReleased();
        for (auto& request : requests)
            request.release();
    }

    void add (std::unique_ptr<Request> request)
    {
        const std::lock_guard<std::mutex> hold (lock);
        freeReleased();
        requests.push_back (std::move (request));
    }

private:
    std::mutex lock;
    std::vector<std::unique_ptr<Request>> requests;

    void freeReleased()
    {
        requests.erase (std::remove_if (requests.begin(), requests.end(), [] (auto& r) { return released (*r); }),
                        requests.end());
    }
};

AbandonedRequests& abandonedRequests()
{
    static AbandonedRequests requests;
    return requests;
}

juce::String numericText (const addrinfo& found)
{
    char text[INET6_ADDRSTRLEN] {};
    const void* raw = found.ai_family == AF_INET6
                          ? (const void*) &reinterpret_cast<const sockaddr_in6*> (found.ai_addr)->sin6_addr
                          : (const void*) &reinterpret_cast<const sockaddr_in*> (found.ai_addr)->sin_addr;
    return inet_ntop (found.ai_family, raw, text, sizeof (text)) != nullptr ? juce::String (text) : juce::String();
}

class SystemLookup : public NameLookup::Pending
{
public:
    explicit SystemLookup (const juce::String& host) : request (std::make_unique<Request>())
    {
        request->name = host.toStdString();
        request->hints.ai_family = AF_UNSPEC;
        request->hints.ai_socktype = SOCK_STREAM;
        request->block.ar_name = request->name.c_str();
        request->block.ar_request = &request->hints;
        gaicb* list[] { &request->block };
        // Fails when the library cannot queue the lookup or start a thread for it.
        started = getaddrinfo_a (GAI_NOWAIT, list, 1, nullptr) == 0;
    }

    ~SystemLookup() override
    {
        if (started && ! released (*request))
            abandonedRequests().add (std::move (request));
    }

    bool wait (int ms) override
    {
        if (! started)
            return true;

        const gaicb* list[] { &request->block };
        const timespec slice { ms / 1000, (ms % 1000) * 1000000L };
        gai_suspend (list, 1, &slice);
        return gai_error (&request->block) != EAI_INPROGRESS;
    }

    juce::String address() const override
    {
        const auto* found = request->block.ar_result;
        return started && gai_error (&request->block) == 0 && found != nullptr ? numericText (*found) : juce::String();
    }

private:
    std::unique_ptr<Request> request;
    bool started = false;
};

// A numeric address is its own answer: no lookup, and no thread of the C library, for it.
class KnownAddress : public NameLookup::Pending
{
public:
    explicit KnownAddress (const juce::String& text) : text (text) {}
    bool wait (int) override { return true; }
    juce::String address() const override { return text; }

private:
    juce::String text;
};

// host in the standard numeric form of IPv4 or IPv6, written back as the lookup writes it;
// empty for any other name.
juce::String numericAddress (const juce::String& host)
{
    for (const int family : { AF_INET, AF_INET6 })
    {
        in6_addr raw {};
        char text[INET6_ADDRSTRLEN] {};
        if (inet_pton (family, host.toRawUTF8(), &raw) == 1 && inet_ntop (family, &raw, text, sizeof (text)) != nullptr)
            return text;
    }
    return {};
}
} // namespace

std::unique_ptr<NameLookup::Pending> NameLookup::startSystemLookup (const juce::String& host)
{
    if (const auto known = numericAddress (host); known.isNotEmpty())
        return std::make_unique<KnownAddress> (known);
    return std::make_unique<SystemLookup> (host);
}

juce::String NameLookup::find (const juce::String& host, int timeoutMs, const std::function<bool()>& keepGoing,
                               const Starter& start)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    const auto lookup = start (host);

    while (keepGoing())
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now());

        if (left.count() <= 0)
            break;

        if (lookup->wait ((int) std::min<long long> (waitSliceMs, left.count())))
            return lookup->address();
    }

    return {};
}
} // namespace platform
