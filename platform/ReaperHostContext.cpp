/*
 * Reaches REAPER from one plug-in instance by one of two routes, fixed when the object is made: an
 * interface for VST3 or the host callback for VST2. The factories turn a null route away, so
 * lookup() and getParent() need only test the interface pointer to know which one to use.
 * loadSharedApiOnce() passes lookup() to ReaperApi::load() to fill the shared table.
 */
#include "platform/ReaperHostContext.h"

namespace platform
{
namespace
{
// REAPER's opcodes in the VST2 host callback.
constexpr auto reaperOpcode = (juce::int32) 0xDEADBEEF;
constexpr auto getApiFunction = (juce::int32) 0xDEADF00D;
constexpr auto getParentObject = (juce::int32) 0xDEADF00E;
} // namespace

std::unique_ptr<ReaperHostContext> ReaperHostContext::forVst3 (IReaperHostApplication* reaperInterface)
{
    if (reaperInterface == nullptr)
        return {};

    return std::unique_ptr<ReaperHostContext> (new ReaperHostContext (reaperInterface, {}));
}

std::unique_ptr<ReaperHostContext> ReaperHostContext::forVst2 (HostCallback callback)
{
    if (callback == nullptr)
        return {};

    return std::unique_ptr<ReaperHostContext> (new ReaperHostContext (nullptr, std::move (callback)));
}

IReaperHostApplication* ReaperHostContext::queryReaperInterface (Steinberg::FUnknown* hostContext)
{
    void* found = nullptr;

    if (hostContext == nullptr || hostContext->queryInterface (reaperHostApplicationIid(), &found) != Steinberg::kResultOk)
        return nullptr;

    return static_cast<IReaperHostApplication*> (found);
}

ReaperHostContext::ReaperHostContext (IReaperHostApplication* reaperInterfaceToHold, HostCallback callback)
    : reaperInterface (reaperInterfaceToHold), hostCallback (std::move (callback))
{
}

ReaperHostContext::~ReaperHostContext()
{
    // Gives back the reference that queryInterface() added; forVst3() adds none of its own, so one
    // release balances it.
    if (reaperInterface != nullptr)
        reaperInterface->release();
}

void* ReaperHostContext::lookup (const char* functionName) const
{
    if (reaperInterface != nullptr)
        return reaperInterface->getReaperApi (functionName);

    // The callback returns an integer as wide as a pointer, so the address comes back through a
    // cast. The name travels in the pointer argument, whereas getParent() sends its kind as the
    // value.
    return reinterpret_cast<void*> (hostCallback (reaperOpcode, getApiFunction, 0, const_cast<char*> (functionName), 0.0f));
}

void* ReaperHostContext::getParent (ParentKind kind) const
{
    if (reaperInterface != nullptr)
        return reaperInterface->getReaperParent ((Steinberg::uint32) kind);

    return reinterpret_cast<void*> (hostCallback (reaperOpcode, getParentObject, (juce::pointer_sized_int) kind, nullptr, 0.0f));
}

void ReaperHostContext::loadSharedApiOnce() const
{
    if (ReaperApi::sharedLoaded())
        return;

    // The lambda borrows this only while load() runs; the table keeps the resolved pointers, not
    // the context.
    ReaperApi::shared().load ([this] (const char* name) { return lookup (name); });
    ReaperApi::sharedLoaded() = true;
}
} // namespace platform
