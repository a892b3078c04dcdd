#pragma once

#include <functional>

#include <pluginterfaces/base/funknown.h>

// REAPER's extension interface as this plug-in uses it: the VST3 host-context
// interface, the REAPER API functions called by name, and the process-wide table
// they are loaded into.
namespace platform
{
class ReaProject;
class MediaTrack;
class MediaItem_Take;

class IReaperHostApplication : public Steinberg::FUnknown
{
public:
    // Returns the REAPER API function of that name, or null.
    virtual void* PLUGIN_API getReaperApi (Steinberg::FIDString functionName) = 0;
    // The object that holds this plug-in instance: 1 = track, 2 = take.
    virtual void* PLUGIN_API getReaperParent (Steinberg::uint32 kind) = 0;
};

inline const Steinberg::TUID& reaperHostApplicationIid()
{
    static const Steinberg::TUID iid = INLINE_UID (0x79655E36, 0x77EE4267, 0xA573FEF7, 0x4912C27C);
    return iid;
}

// One pointer per REAPER function the system calls; null where REAPER lacks it.
struct ReaperApi
{
    double (*GetCursorPosition)() = nullptr;
    void (*OnPlayButton)() = nullptr;
    void (*OnStopButton)() = nullptr;
    void (*CSurf_OnRecord)() = nullptr;
    void (*CSurf_OnStop)() = nullptr;
    void (*CSurf_GoStart)() = nullptr;
    void (*SetEditCurPos) (double time, bool moveView, bool seekPlay) = nullptr;
    const char* (*GetTakeName) (MediaItem_Take* take) = nullptr;
    bool (*GetSetMediaTrackInfo_String) (MediaTrack* track, const char* parameterName, char* buffer, bool setNewValue) = nullptr;
    int (*Audio_IsRunning)() = nullptr;
    ReaProject* (*EnumProjects) (int index, char* fileNameOut, int fileNameOutSize) = nullptr;
    int (*CountProjectMarkers) (ReaProject* project, int* markerCountOut, int* regionCountOut) = nullptr;
    int (*EnumProjectMarkers2) (ReaProject* project, int index, bool* isRegionOut, double* positionOut,
                                double* regionEndOut, const char** nameOut, int* indexNumberOut) = nullptr;
    int (*AddProjectMarker2) (ReaProject* project, bool isRegion, double position, double regionEnd,
                              const char* name, int wantIndex, int colour) = nullptr;
    bool (*SetProjectMarker3) (ReaProject* project, int indexNumber, bool isRegion, double position,
                               double regionEnd, const char* name, int colour) = nullptr;
    bool (*DeleteProjectMarker) (ReaProject* project, int indexNumber, bool isRegion) = nullptr;
    int (*ColorToNative) (int r, int g, int b) = nullptr;

    using Lookup = std::function<void* (const char* functionName)>;

    // Resolves every function by name through the host's lookup.
    void load (const Lookup& lookup);

    // The process-wide table and whether it has been loaded.
    static ReaperApi& shared();
    static bool& sharedLoaded();
};
} // namespace platform
