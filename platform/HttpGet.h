#pragma once

#include <functional>

#include <juce_core/juce_core.h>

#include "platform/NameLookup.h"

namespace platform
{
// A plain HTTP/1.0 GET over juce::StreamingSocket, bounded everywhere: the name lookup
// with the connect and every wait for data time out, the headers and the body are read up to a cap, and the
// caller's keepGoing is asked between waits, so an abandoned request ends within one
// wait slice. Redirects to http addresses are followed up to a count; https and other
// schemes are refused (the build has no TLS client).
class HttpGet
{
public:
    struct Options
    {
        int connectTimeoutMs = 1500; // the name lookup included
        NameLookup::Starter lookup = NameLookup::startSystemLookup;
        int readTimeoutMs = 1500; // without any byte arriving
        int maxBodyBytes = 64;
        int maxRedirects = 5;
    };

    struct Result
    {
        bool opened = false;  // a response with a status line arrived
        int status = 0;
        juce::MemoryBlock body; // at most maxBodyBytes
    };

    // keepGoing (bytes so far, total or -1) is called while data arrives and between
    // waits; returning false abandons the request (opened stays false).
    static Result fetch (const juce::URL& url, const Options& options,
                         const std::function<bool (int, int)>& keepGoing);
};
} // namespace platform
