/*
 * Loads a VST3 bundle's shared object, enters it, takes its factory and creates its first audio
 * component. The constructor does all of this in one pass and stops at the first step that fails,
 * leaving the reason in failure, so a caller reads error() before it uses the component. The
 * destructor undoes the steps in reverse order, each only if it was reached.
 */
#include "integration/vst3host/Vst3Module.h"

#include <cstring>
#include <dlfcn.h>

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include "integration/vst3host/HostStream.h"

using namespace Steinberg;

namespace vst3host
{
namespace
{
// "/x/Foo.vst3" becomes "/x/Foo.vst3/Contents/x86_64-linux/Foo.so". A path without a slash works
// too: npos + 1 wraps to 0 and the whole path is the name.
std::string sharedObjectOf (const std::string& bundlePath)
{
    const auto name = bundlePath.substr (bundlePath.find_last_of ('/') + 1);
    return bundlePath + "/Contents/x86_64-linux/" + name.substr (0, name.rfind (".vst3")) + ".so";
}
} // namespace

Vst3Module::Vst3Module (const std::string& bundlePath)
{
    library = dlopen (sharedObjectOf (bundlePath).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        failure = dlerror();
        return;
    }
    using Entry = bool (*) (void*);
    using GetFactory = IPluginFactory* (*)();
    auto entry = reinterpret_cast<Entry> (dlsym (library, "ModuleEntry"));
    auto getFactory = reinterpret_cast<GetFactory> (dlsym (library, "GetPluginFactory"));
    if (entry == nullptr || getFactory == nullptr)
    {
        failure = "the module exports no ModuleEntry or GetPluginFactory";
        return;
    }
    // ModuleEntry receives the dlopen handle. Its result is kept because the destructor calls
    // ModuleExit only after an entry that succeeded.
    entered = entry (library);
    factory = entered ? getFactory() : nullptr;
    if (factory == nullptr)
    {
        failure = "the module gave no factory";
        return;
    }
    createComponent();
}

void Vst3Module::createComponent()
{
    for (int32 i = 0; i < factory->countClasses(); ++i)
    {
        PClassInfo info;
        if (factory->getClassInfo (i, &info) != kResultOk || std::strcmp (info.category, kVstAudioEffectClass) != 0)
            continue;
        void* object = nullptr;
        if (factory->createInstance (info.cid, Vst::IComponent::iid, &object) == kResultOk && object != nullptr)
        {
            // createInstance was asked for IComponent's iid, so the void pointer is already that
            // interface and a static_cast suffices.
            audioComponent = static_cast<Vst::IComponent*> (object);
            if (audioComponent->initialize (nullptr) != kResultOk)
                failure = "the component did not initialise";
            return;
        }
    }
    failure = "the factory has no audio component";
}

Vst3Module::~Vst3Module()
{
    // The component and the factory are code and data of the library, so both must be released
    // before ModuleExit and dlclose.
    if (audioComponent != nullptr)
    {
        audioComponent->terminate();
        audioComponent->release();
    }
    if (factory != nullptr)
        factory->release();
    if (entered)
        if (auto exit = reinterpret_cast<bool (*)()> (dlsym (library, "ModuleExit")))
            exit();
    if (library != nullptr)
        dlclose (library);
}

std::vector<char> Vst3Module::getState()
{
    // The stream lives on the stack and ignores reference counts, so the component must not keep
    // it beyond this call. Needs a component, so call it only when loading succeeded.
    HostStream stream;
    if (audioComponent->getState (&stream) != kResultOk)
        return {};
    return stream.bytes();
}
} // namespace vst3host
