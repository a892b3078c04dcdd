// REAPER hooks, REAPER's vendor calls and instance names.
#include <cstring>

#include "framework/core/LiveProcessorRegistry.h"
#include "framework/core/VeltmoorAudioProcessor.h"

namespace
{
// Returned for a stepped parameter and for each text conversion call; zero tells the host there is
// nothing to report.
constexpr juce::pointer_sized_int reaperAnswer = 0xBEEF;
constexpr juce::int32 isSteppedCall = 8, textToNormalisedCall = 27;
constexpr size_t normalisedTextCapacity = 256;
constexpr size_t trackNameCapacity = 2048;
constexpr int highestNameSuffix = 999;
} // namespace

void VeltmoorAudioProcessor::receiveVst3HostContext (Steinberg::FUnknown* hostContext)
{
    adoptReaperContext (platform::ReaperHostContext::forVst3 (platform::ReaperHostContext::queryReaperInterface (hostContext)));
}

void VeltmoorAudioProcessor::handleVstHostCallbackAvailable (std::function<VstHostCallbackType>&& callback)
{
    // Unlike the VST3 path, which depends on the interface query, this one depends on host
    // detection, so a replaced HostInfo decides whether the callback is taken.
    if (hostInfo->isReaper())
        adoptReaperContext (platform::ReaperHostContext::forVst2 (std::move (callback)));
}

// A host that answers as REAPER but offers no GetCursorPosition has no usable
// API: its context is dropped again.
void VeltmoorAudioProcessor::adoptReaperContext (std::unique_ptr<platform::ReaperHostContext> context)
{
    if (context == nullptr)
        return;

    // Must run before the check below, which reads the shared function table. When the check
    // fails, a context adopted earlier stays in place.
    context->loadSharedApiOnce();

    if (platform::ReaperApi::shared().GetCursorPosition != nullptr)
        reaperContext = std::move (context);
}

juce::pointer_sized_int VeltmoorAudioProcessor::handleVstManufacturerSpecific (juce::int32 index,
                                                                               juce::pointer_sized_int value, void* ptr,
                                                                               float opt)
{
    if (index != isSteppedCall && index != textToNormalisedCall)
        return 0;

    // An index outside the list reaches the fallback parameter.
    const int parameterIndex = juce::isPositiveAndBelow (value, (juce::pointer_sized_int) controller.getManager().size())
                                   ? (int) value
                                   : -1;
    // Held until return, so the step count and the conversion both read the parameter under the
    // controller's lock.
    const juce::ScopedLock lock (controller.getLock());
    const auto& parameter = parameterAt (parameterIndex);

    if (index == isSteppedCall)
        return parameter.getNumSteps() > 0 ? reaperAnswer : 0;

    if (auto* text = static_cast<char*> (ptr))
    {
        float normalised = opt;

        // The host's buffer is both input and output: the text is copied into a String before the
        // result overwrites it. A value of 0.5 goes back as "0.500000".
        if (parameter.textToNormalised (juce::String::fromUTF8 (text), normalised))
            std::snprintf (text, normalisedTextCapacity, "%f", (double) normalised);
        else
            text[0] = 0;
    }

    // A failed conversion gets this answer too; the host can tell it only by the emptied text.
    return reaperAnswer;
}

//==============================================================================
// REAPER's names are UTF-8; a track name that fills the whole buffer is cut there.
void VeltmoorAudioProcessor::updateInstanceNameFromHost()
{
    // A name taken from the host clears autoInstanceName, so later calls stop here. While neither
    // take nor track has a name the flag stays set, and the next call tries again.
    if (reaperContext == nullptr || ! autoInstanceName)
        return;

    const auto& reaper = platform::ReaperApi::shared();
    const auto nameFor = [this] (const juce::String& hostName) { return product.productName + " \"" + hostName + "\""; };
    using Parent = platform::ReaperHostContext::ParentKind;

    if (reaper.GetTakeName != nullptr)
    {
        auto* take = static_cast<platform::MediaItem_Take*> (reaperContext->getParent (Parent::take));

        // A take name wins over the track name; a null or empty one falls through to the track.
        if (const char* takeName = reaper.GetTakeName (take); takeName != nullptr && takeName[0] != 0)
        {
            setInstanceName (nameFor (juce::String::fromUTF8 (takeName)), true);
            return;
        }
    }

    if (reaper.GetSetMediaTrackInfo_String != nullptr)
    {
        char buffer[trackNameCapacity] = {};
        auto* track = static_cast<platform::MediaTrack*> (reaperContext->getParent (Parent::track));

        // The false argument asks REAPER to read the name, not set it. strnlen keeps the length
        // inside the buffer even without a terminator.
        if (reaper.GetSetMediaTrackInfo_String (track, "P_NAME", buffer, false) && buffer[0] != 0)
            setInstanceName (nameFor (juce::String::fromUTF8 (buffer, (int) strnlen (buffer, trackNameCapacity))), true);
    }
}

// Leaves this instance out, so it may be given its own current name again.
bool VeltmoorAudioProcessor::isInstanceNameTaken (const juce::String& name)
{
    bool taken = false;

    LiveProcessorRegistry::instance().forEach ([&] (VeltmoorAudioProcessor& other) {
        taken = taken || (&other != this && other.instanceName == name);
    });

    return taken;
}

void VeltmoorAudioProcessor::setInstanceName (const juce::String& name, bool unique)
{
    // Spans the check and the assignment, so two instances cannot both find the same name free.
    // The lock is re-entrant, which the recursive call at the end needs.
    const juce::ScopedLock lock (LiveProcessorRegistry::instance().getLock());

    if (unique)
    {
        const auto base = name.isNotEmpty() ? name : product.productName;

        // Numbering starts at 1 even if the bare name is free: with "Bass (1)" and "Bass (3)"
        // taken, the result is "Bass (2)".
        for (int n = 1; n <= highestNameSuffix; ++n)
        {
            const auto candidate = base + juce::String::formatted (" (%d)", n);

            if (! isInstanceNameTaken (candidate))
            {
                instanceName = candidate;
                // A name built from the product name still counts as automatic, so a REAPER name
                // may replace it later.
                autoInstanceName = name.isEmpty();
                return;
            }
        }

        // With every suffix taken, the old name and autoInstanceName stay as they were.
        return;
    }

    if (! isInstanceNameTaken (name))
    {
        instanceName = name;
        autoInstanceName = false;
    }
    else if (name.isNotEmpty() && juce::CharacterFunctions::isDigit (name.getLastCharacter()) && name.containsChar (' '))
    {
        // A taken "Bass 2" loses its number and becomes "Bass (1)" or the next free one. A taken
        // name that ends otherwise, such as "Bass (2)", changes nothing.
        setInstanceName (name.upToLastOccurrenceOf (" ", false, false), true);
    }
}
