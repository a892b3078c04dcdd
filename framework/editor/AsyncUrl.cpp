/*
 * Fetches a short text or an image in the background and hands the outcome to the listeners.
 * start() stores the mode and the request before it launches the thread, run() takes the text or
 * image path by mode, and both deliver through callListeners(). A cancelled run is stopped by two
 * signals, the aborted flag and the thread's exit request, which are checked in the fetch
 * callbacks and again before listeners are called.
 */
#include "framework/editor/AsyncUrl.h"

#include "platform/HttpGet.h"

AsyncUrl::AsyncUrl() : juce::Thread ("url")
{
}

AsyncUrl::~AsyncUrl()
{
    cancel();
}

void AsyncUrl::addListener (Listener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}

void AsyncUrl::removeListener (Listener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

bool AsyncUrl::start (const juce::URL& newRequest, Mode newMode)
{
    if (isThreadRunning())
        return false;

    waitForThreadToExit (-1); // a finished run may still be leaving
    mode = newMode;
    statusCode = -1;
    // Cleared after the old thread has gone, so that thread cannot see its abort withdrawn. All
    // fields must be set before startThread(), because run() reads them without a lock.
    aborted = false;
    // Built as a copy and then moved in: JUCE's copy assignment hands memcpy the null
    // buffer of an empty URL's post data.
    request = juce::URL (newRequest);
    return startThread();
}

void AsyncUrl::cancel()
{
    aborted = true;
    // Also makes the message-manager lock in callListeners() give up, so a cancel on the message
    // thread does not wait for a thread that is waiting for it.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

juce::String AsyncUrl::getResultText() const
{
    const juce::ScopedLock lock (resultLock);
    return resultText;
}

bool AsyncUrl::keepGoing (int done, int total)
{
    if (total > 0)
        for (int i = listeners.size(); --i >= 0;)
            if (auto* listener = listeners[i])
                listener->urlProgress (this, (float) done / (float) total);

    return ! aborted && ! threadShouldExit();
}

// Every run starts from nothing: a request that opens no stream reports failure, never
// the text of an earlier one.
bool AsyncUrl::runTextRequest()
{
    {
        const juce::ScopedLock lock (resultLock);
        resultText.clear();
    }

    platform::HttpGet::Options options;
    options.connectTimeoutMs = connectTimeoutMs;
    options.lookup = nameLookup;
    options.maxBodyBytes = textBytesCap;
    const auto result = platform::HttpGet::fetch (request, options, [this] (int done, int total)
                                                  { return keepGoing (done, total); });
    statusCode = result.status;

    const juce::ScopedLock lock (resultLock);
    resultText = result.body.toString().trim();
    return result.opened && result.status >= 200 && result.status <= 399;
}

void AsyncUrl::runImageRequest()
{
    juce::MemoryBlock data;

    if (request.isLocalFile())
    {
        const auto file = request.getLocalFile();

        // A file over the cap leaves data empty, which reaches the listeners as a null image, not
        // as urlFailed.
        if (file.getSize() <= imageBytesCap)
            file.loadFileAsData (data);
    }
    else
    {
        platform::HttpGet::Options options;
        options.connectTimeoutMs = connectTimeoutMs;
        options.lookup = nameLookup;
        options.maxBodyBytes = imageBytesCap;
        data = platform::HttpGet::fetch (request, options, [this] (int, int) { return ! aborted && ! threadShouldExit(); })
                   .body;
    }

    resultImage = data.getSize() > 4 ? juce::ImageFileFormat::loadFrom (data.getData(), data.getSize()) : juce::Image();
}

template <typename Call>
void AsyncUrl::callListeners (Call&& call)
{
    const juce::MessageManagerLock lock (this);

    if (! lock.lockWasGained() || aborted)
        return;

    for (int i = listeners.size(); --i >= 0;)
    {
        // A listener may remove others while it is called, so the index is pulled back into the
        // list: if two of three go during the call at 2, the next index 1 becomes 0.
        i = juce::jmin (i, listeners.size() - 1);

        if (i >= 0)
            call (*listeners.getUnchecked (i));
    }
}

void AsyncUrl::run()
{
    statusCode = 0;

    if (mode == imageRequest)
    {
        runImageRequest();

        if (! aborted)
            callListeners ([this] (Listener& l) { l.urlImageReceived (this, resultImage); });

        return;
    }

    const bool succeeded = runTextRequest();

    if (aborted)
        return;

    const auto text = getResultText();

    // A 200 reply whose trimmed body is empty counts as failed, with "200" as its status text.
    if (succeeded && text.isNotEmpty())
        callListeners ([this, &text] (Listener& l) { l.urlTextReceived (this, text); });
    else
        callListeners ([this] (Listener& l) { l.urlFailed (this, getStatusText()); });
}
