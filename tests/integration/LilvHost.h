#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <memory>
#include <string>
#include <vector>

namespace integration
{
// A plain LV2 host on lilv, as jalv and most hosts are built: one world and one URID map
// for every instance it makes, each instance with its own port buffers.
class LilvHost
{
public:
    struct StateFree
    {
        void operator() (LilvState* state) const { lilv_state_free (state); }
    };
    using State = std::unique_ptr<LilvState, StateFree>;

    class Instance;

    // Loads the bundle folder given; plugin() is null when it holds no plug-in.
    explicit LilvHost (const std::string& bundle, double sampleRate, int blockSize);
    ~LilvHost();

    const LilvPlugin* plugin() const { return found; }
    std::unique_ptr<Instance> instantiate();
    // The bundle's preset with this URI, read as a host reads it to load it.
    State preset (const std::string& uri);

private:
    static LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri);
    static const char* unmapUri (LV2_URID_Unmap_Handle handle, LV2_URID urid);

    double rate;
    int32_t maxBlock;
    LilvWorld* world = lilv_world_new();
    const LilvPlugin* found = nullptr;
    std::vector<std::unique_ptr<std::string>> uris;
    LV2_URID_Map map { this, mapUri };
    LV2_URID_Unmap unmap { this, unmapUri };
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature { LV2_URID__map, &map };
    LV2_Feature unmapFeature { LV2_URID__unmap, &unmap };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, nullptr };
    LV2_Feature boundedFeature { "http://lv2plug.in/ns/ext/buf-size#boundedBlockLength", nullptr };
    const LV2_Feature* features[5] { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr };
};

class LilvHost::Instance
{
public:
    Instance (LilvHost& host, LilvInstance* instance);
    ~Instance();

    void activate();
    void deactivate();
    // One block of silence: returns how many patch:Set events the plug-in sent from it.
    int run();
    State store();
    void restore (const LilvState& state);

private:
    struct AtomPort
    {
        uint32_t index;
        bool output;
        std::vector<uint64_t> buffer; // 64-bit words, as atoms are aligned
    };

    static const void* portValue (const char* symbol, void* self, uint32_t* size, uint32_t* type);
    static void setPortValue (const char* symbol, void* self, const void* value, uint32_t size, uint32_t type);
    float* controlPort (const char* symbol);
    int countPatchSets (const AtomPort& port) const;

    LilvHost& host;
    LilvInstance* instance;
    bool active = false;
    std::vector<std::vector<float>> audio;
    std::vector<float> controls;
    std::vector<AtomPort> atoms;
};
} // namespace integration
