/*
 * Fetches a page with one GET per pass of a redirect loop. Each pass splits the address, looks the
 * host up, connects, sends the request and reads the headers, then either moves on to the next
 * location or reads the body. A step that fails, or a keepGoing that says no, ends in an empty
 * Result with opened false. A body cut short by the cap, a time-out or a close is still returned.
 */
#include "platform/HttpGet.h"

namespace platform
{
namespace
{
constexpr int waitSliceMs = 50;
constexpr int maxHeaderBytes = 16 * 1024;

struct Address
{
    juce::String host, pathAndQuery;
    int port = 80;
};

bool decompose (const juce::String& text, Address& address)
{
    if (! text.startsWithIgnoreCase ("http://"))
        return false;

    const auto rest = text.substring (7);
    const auto hostPart = rest.upToFirstOccurrenceOf ("/", false, false).upToFirstOccurrenceOf ("?", false, false);
    address.pathAndQuery = rest.substring (hostPart.length());

    if (! address.pathAndQuery.startsWithChar ('/'))
        address.pathAndQuery = "/" + address.pathAndQuery;

    address.host = hostPart.upToLastOccurrenceOf (":", false, false);
    address.port = 80;

    if (hostPart.containsChar (':'))
        address.port = hostPart.fromLastOccurrenceOf (":", false, false).getIntValue();
    else
        address.host = hostPart;

    return address.host.isNotEmpty() && address.port > 0 && address.port < 65536;
}

class Connection
{
public:
    Connection (const HttpGet::Options& o, const std::function<bool (int, int)>& k) : options (o), keepGoing (k) {}

    // Waits for data in slices, asking keepGoing; false on time-out, close or abandon.
    bool waitForData (int done, int total)
    {
        // The count starts anew with each call, so the limit is on silence and not on the whole
        // transfer: 1500 ms is 30 slices of 50 ms.
        for (int waited = 0; waited < options.readTimeoutMs; waited += waitSliceMs)
        {
            if (! keepGoing (done, total))
                return false;

            // 1 means readable, 0 that the slice ran out, and a negative value an error.
            const int ready = socket.waitUntilReady (true, waitSliceMs);

            if (ready != 0)
                return ready > 0;
        }

        return false;
    }

    // Reads up to the blank line after the headers.
    bool readHeaders (juce::String& headers)
    {
        juce::MemoryOutputStream buffer;

        while (buffer.getDataSize() < (size_t) maxHeaderBytes)
        {
            char c = 0;

            // One byte at a time, so that nothing of the body is taken from the socket before
            // readBody runs.
            if (! waitForData (0, -1) || socket.read (&c, 1, false) != 1)
                return false;

            buffer.writeByte (c);
            const auto text = buffer.toString();

            if (text.endsWith ("\r\n\r\n") || text.endsWith ("\n\n"))
            {
                headers = text;
                return true;
            }
        }

        return false;
    }

    // total is only passed on to keepGoing; the reading ends at the cap, a close, an error, a
    // time-out or a refusal.
    void readBody (juce::MemoryBlock& body, int total)
    {
        char chunk[256];

        while ((int) body.getSize() < options.maxBodyBytes && waitForData ((int) body.getSize(), total))
        {
            // Keeps the body within the cap: with 64 bytes allowed, the first read asks for 64 and
            // not 256.
            const int wanted = juce::jmin ((int) sizeof (chunk), options.maxBodyBytes - (int) body.getSize());
            const int got = socket.read (chunk, wanted, false);

            if (got <= 0)
                return;

            body.append (chunk, (size_t) got);
        }
    }

    // Both are references, so the caller's objects must outlive the connection.
    const HttpGet::Options& options;
    const std::function<bool (int, int)>& keepGoing;
    juce::StreamingSocket socket;
};

// The first matching line wins, whatever its case; a missing header gives an empty string. Cutting
// at the first colon keeps those inside a value, such as a port in a Location.
juce::String headerValue (const juce::StringArray& lines, const juce::String& name)
{
    for (const auto& line : lines)
        if (line.startsWithIgnoreCase (name + ":"))
            return line.fromFirstOccurrenceOf (":", false, false).trim();

    return {};
}
} // namespace

HttpGet::Result HttpGet::fetch (const juce::URL& url, const Options& options,
                                const std::function<bool (int, int)>& keepGoing)
{
    auto location = url.toString (true);

    // Five redirects allow six requests; the last pass returns a redirect response as the result
    // instead of following it.
    for (int redirects = 0; redirects <= options.maxRedirects; ++redirects)
    {
        Address address;

        if (! decompose (location, address) || ! keepGoing (0, -1))
            return {};

        Connection connection (options, keepGoing);
        const auto started = juce::Time::getMillisecondCounter();
        const auto numeric = NameLookup::find (
            address.host, options.connectTimeoutMs, [&keepGoing] { return keepGoing (0, -1); }, options.lookup);
        // Lookup and connect share one budget: a lookup of 400 ms out of 1500 leaves 1100 to
        // connect.
        const auto timeLeft = options.connectTimeoutMs - (int) (juce::Time::getMillisecondCounter() - started);

        if (numeric.isEmpty() || timeLeft <= 0 || ! connection.socket.connect (numeric, address.port, timeLeft))
            return {};

        const auto request = "GET " + address.pathAndQuery + " HTTP/1.0\r\nHost: " + address.host
                           + "\r\nConnection: close\r\n\r\n";

        if (connection.socket.write (request.toRawUTF8(), (int) request.getNumBytesAsUTF8()) < 0)
            return {};

        juce::String headers;

        if (! connection.readHeaders (headers))
            return {};

        const auto lines = juce::StringArray::fromLines (headers);
        Result result;
        result.opened = lines[0].startsWithIgnoreCase ("HTTP/");
        // "HTTP/1.1 404 Not Found" gives 404.
        result.status = lines[0].fromFirstOccurrenceOf (" ", false, false).substring (0, 3).getIntValue();

        if (! result.opened)
            return {};

        const auto next = headerValue (lines, "Location");

        if (result.status >= 300 && result.status < 400 && next.isNotEmpty() && redirects < options.maxRedirects)
        {
            location = next.startsWithChar ('/') ? "http://" + address.host + ":" + juce::String (address.port) + next
                                                 : next;
            continue;
        }

        const auto length = headerValue (lines, "Content-Length");
        connection.readBody (result.body, length.isNotEmpty() ? length.getIntValue() : -1);

        // readBody returns alike for a finished and an abandoned body, so keepGoing is asked once
        // more before the result counts.
        if (! keepGoing ((int) result.body.getSize(), -1))
            return {};

        return result;
    }

    // Reached only when maxRedirects is negative, as the last pass always returns.
    return {};
}
} // namespace platform
