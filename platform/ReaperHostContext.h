#pragma once

#include <functional>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "platform/ReaperApi.h"

namespace platform
{
// One plug-in instance's way into REAPER: through the VST3 host context's
// IReaperHostApplication, or through REAPER's extension of the VST2 host callback.
// Looks REAPER's API functions up by name and finds the track or take that holds
// the instance.
class ReaperHostContext
{
public:
    using HostCallback = std::function<juce::VSTCallbackHandler::VstHostCallbackType>;

    enum class ParentKind : int
    {
        track = 1,
        take = 2
    };

    // Takes over the one reference the query for the interface gave.
    static std::unique_ptr<ReaperHostContext> forVst3 (IReaperHostApplication* reaperInterface);
    static std::unique_ptr<ReaperHostContext> forVst2 (HostCallback callback);

    // Asks hostContext for IReaperHostApplication; null when it is not REAPER's.
    static IReaperHostApplication* queryReaperInterface (Steinberg::FUnknown* hostContext);

    ~ReaperHostContext();

    void* lookup (const char* functionName) const;
    void* getParent (ParentKind kind) const;

    // Fills the process-wide table through this context, once per process.
    void loadSharedApiOnce() const;

    ReaperHostContext (const ReaperHostContext&) = delete;
    ReaperHostContext& operator= (const ReaperHostContext&) = delete;

private:
    ReaperHostContext (IReaperHostApplication* reaperInterface, HostCallback callback);

    IReaperHostApplication* const reaperInterface;
    const HostCallback hostCallback;
};
} // namespace platform
