/*
 * Fills a table of function pointers by name and keeps one shared table for the process. A null
 * answer stays null in its slot. load() leaves the loaded flag alone, so whoever fills the shared
 * table sets it.
 */
#include "platform/ReaperApi.h"

namespace platform
{
namespace
{
template <typename Function>
void resolve (Function*& slot, const ReaperApi::Lookup& lookup, const char* name)
{
    slot = reinterpret_cast<Function*> (lookup (name));
}
} // namespace

void ReaperApi::load (const Lookup& lookup)
{
// One token gives both the slot and the name looked up, so a member must be spelled exactly as the
// function it stands for.
#define GRAVORA_RESOLVE(name) resolve (name, lookup, #name)
    GRAVORA_RESOLVE (GetCursorPosition);
    GRAVORA_RESOLVE (OnPlayButton);
    GRAVORA_RESOLVE (OnStopButton);
    GRAVORA_RESOLVE (CSurf_OnRecord);
    GRAVORA_RESOLVE (CSurf_OnStop);
    GRAVORA_RESOLVE (CSurf_GoStart);
    GRAVORA_RESOLVE (SetEditCurPos);
    GRAVORA_RESOLVE (GetTakeName);
    GRAVORA_RESOLVE (GetSetMediaTrackInfo_String);
    GRAVORA_RESOLVE (Audio_IsRunning);
    GRAVORA_RESOLVE (EnumProjects);
    GRAVORA_RESOLVE (CountProjectMarkers);
    GRAVORA_RESOLVE (EnumProjectMarkers2);
    GRAVORA_RESOLVE (AddProjectMarker2);
    GRAVORA_RESOLVE (SetProjectMarker3);
    GRAVORA_RESOLVE (DeleteProjectMarker);
    GRAVORA_RESOLVE (ColorToNative);
#undef GRAVORA_RESOLVE
}

ReaperApi& ReaperApi::shared()
{
    static ReaperApi api;
    return api;
}

bool& ReaperApi::sharedLoaded()
{
    static bool loaded = false;
    return loaded;
}
} // namespace platform
