#pragma once

#include <atomic>

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/NameLookup.h"

// One web request at a time on its own thread ("url"), reported to the listeners on
// the message thread: the thread takes the message-manager lock (giving up when it is
// asked to exit) and calls them from the last registered to the first.
//
// The abort flag is only ever set (by cancel and the destructor), never cleared by the
// thread itself, so an abort that lands just as a run starts still holds. Every wait of
// a request is bounded (connect, each read), so a thread that is told to stop ends
// within one wait slice: the destructor waits for it and never kills it.
class AsyncUrl : public juce::Thread, public juce::ChangeBroadcaster
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void urlTextReceived (AsyncUrl* source, const juce::String& text) = 0;
        virtual void urlImageReceived (AsyncUrl*, const juce::Image&) {}
        virtual void urlFailed (AsyncUrl* source, const juce::String& statusText) = 0;
        // On the request thread, without the message-manager lock: no components here.
        virtual void urlProgress (AsyncUrl*, float) {}
    };

    enum Mode
    {
        textRequest = 0,
        imageRequest = 1
    };

    // A text reply is read up to this many bytes; an image up to imageBytesCap.
    static constexpr int textBytesCap = 64;
    static constexpr int imageBytesCap = 8 * 1024 * 1024;
    // Shorter than the editor's wait for the thread when it closes.
    static constexpr int connectTimeoutMs = 1500;

    AsyncUrl();
    ~AsyncUrl() override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    // Starts a request unless one is running; returns whether it started.
    bool start (const juce::URL& request, Mode mode);
    // Abandons the running request (nobody is notified) and waits for the thread.
    void cancel();

    // How host names are looked up; set only while no request runs (tests put in their own).
    void setNameLookup (platform::NameLookup::Starter starter) { nameLookup = std::move (starter); }

    int getStatusCode() const { return statusCode; }
    juce::String getResultText() const;
    // "-" before a negative code.
    juce::String getStatusText() const { return juce::String (statusCode.load()); }

    void run() override;

private:
    juce::Array<Listener*> listeners;
    int mode = textRequest;
    std::atomic<int> statusCode { -1 };
    juce::URL request;
    platform::NameLookup::Starter nameLookup = platform::NameLookup::startSystemLookup;
    juce::String resultText;
    juce::Image resultImage;
    std::atomic<bool> aborted { false };
    mutable juce::CriticalSection resultLock;

    bool keepGoing (int done, int total);
    bool runTextRequest();
    void runImageRequest();
    template <typename Call>
    void callListeners (Call&& call);
};
