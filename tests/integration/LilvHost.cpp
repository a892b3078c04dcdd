/*
 * Hosts one LV2 plug-in directly through lilv, so that tests can see what each run sends. The
 * constructor reads the bundle and prepares the features, instantiate() makes instances that all
 * share the host's world and URID numbers, and each instance connects its own buffers to the
 * plug-in's ports. State passes between instances through store() and restore(), with control
 * values carried by the two port callbacks. An instance keeps a reference to its host, so the host
 * must outlive it.
 */
#include "integration/LilvHost.h"

#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>

#include <cstring>

namespace integration
{
namespace
{
// Room for every value of the plug-in several times over.
constexpr size_t atomBufferBytes = 64 * 1024;

struct NodeFree
{
    void operator() (LilvNode* node) const { lilv_node_free (node); }
};
using Node = std::unique_ptr<LilvNode, NodeFree>;
} // namespace

LilvHost::LilvHost (const std::string& bundle, double sampleRate, int blockSize)
    : rate (sampleRate), maxBlock (blockSize)
{
    // LV2 bundle URIs end in a slash, without which relative URIs inside would resolve against the
    // parent folder. The path must not be empty, as back() needs a character.
    const auto folder = bundle.back() == '/' ? bundle : bundle + '/';
    const Node bundleUri { lilv_new_file_uri (world, nullptr, folder.c_str()) };
    lilv_world_load_bundle (world, bundleUri.get());
    // The last plug-in listed wins; with an empty list, found stays null.
    const auto* plugins = lilv_world_get_all_plugins (world);
    LILV_FOREACH (plugins, it, plugins)
        found = lilv_plugins_get (plugins, it);

    const auto intType = mapUri (this, LV2_ATOM__Int);
    // Minimum and maximum both point at maxBlock, since run() always passes that length. The
    // options hold its address, not its value, so the member has to stay in place. The zeroed
    // entry ends the list.
    options = { { LV2_OPTIONS_INSTANCE, 0, mapUri (this, LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &maxBlock },
                { LV2_OPTIONS_INSTANCE, 0, mapUri (this, LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &maxBlock },
                { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
    // Taken only after the assignment above, which allocates the array; changing options later
    // could leave this pointer dangling.
    optionsFeature.data = options.data();
}

LilvHost::~LilvHost() { lilv_world_free (world); }

std::unique_ptr<LilvHost::Instance> LilvHost::instantiate()
{
    auto* instance = lilv_plugin_instantiate (found, rate, features);
    return instance == nullptr ? nullptr : std::make_unique<Instance> (*this, instance);
}

// The preset's own data must be loaded into the world before lilv can build a state from it. The
// result is null if lilv finds none.
LilvHost::State LilvHost::preset (const std::string& uri)
{
    const Node node { lilv_new_uri (world, uri.c_str()) };
    lilv_world_load_resource (world, node.get());
    return State { lilv_state_new_from_world (world, &map, node.get()) };
}

// A URID is the position in uris plus one, because LV2 reserves 0: the third new URI gets 3, and
// asking for it again gives 3. Entries are never removed, so a number keeps its meaning for the
// host's lifetime.
LV2_URID LilvHost::mapUri (LV2_URID_Map_Handle handle, const char* uri)
{
    auto& uris = static_cast<LilvHost*> (handle)->uris;
    for (size_t i = 0; i < uris.size(); ++i)
        if (*uris[i] == uri)
            return (LV2_URID) i + 1;
    // Each string has its own allocation, so pointers given out by unmapUri() survive growth of
    // the vector.
    uris.push_back (std::make_unique<std::string> (uri));
    return (LV2_URID) uris.size();
}

const char* LilvHost::unmapUri (LV2_URID_Unmap_Handle handle, LV2_URID urid)
{
    const auto& uris = static_cast<LilvHost*> (handle)->uris;
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1]->c_str() : nullptr;
}

LilvHost::Instance::Instance (LilvHost& hostIn, LilvInstance* instanceIn) : host (hostIn), instance (instanceIn)
{
    const Node audioClass { lilv_new_uri (host.world, LV2_CORE__AudioPort) };
    const Node controlClass { lilv_new_uri (host.world, LV2_CORE__ControlPort) };
    const Node atomClass { lilv_new_uri (host.world, LV2_ATOM__AtomPort) };
    const Node outputClass { lilv_new_uri (host.world, LV2_CORE__OutputPort) };
    const auto ports = lilv_plugin_get_num_ports (host.found);
    // Indexed by port number, with slots for audio and atom ports left unused, so that a port
    // index leads straight to its value in controls.
    std::vector<float> defaults (ports, 0.0f);
    lilv_plugin_get_port_ranges_float (host.found, nullptr, nullptr, defaults.data());
    controls = defaults;
    audio.reserve (ports);

    // Ports hold raw pointers into these buffers, so none may be resized while the instance lives.
    // A port of none of the three classes stays unconnected.
    for (uint32_t i = 0; i < ports; ++i)
    {
        const auto* port = lilv_plugin_get_port_by_index (host.found, i);
        if (lilv_port_is_a (host.found, port, audioClass.get()))
            lilv_instance_connect_port (instance, i, audio.emplace_back ((size_t) host.maxBlock, 0.0f).data());
        else if (lilv_port_is_a (host.found, port, controlClass.get()))
            lilv_instance_connect_port (instance, i, &controls[i]);
        else if (lilv_port_is_a (host.found, port, atomClass.get()))
            atoms.push_back ({ i, lilv_port_is_a (host.found, port, outputClass.get()),
                               std::vector<uint64_t> (atomBufferBytes / sizeof (uint64_t)) });
    }
    for (auto& atom : atoms)
        lilv_instance_connect_port (instance, atom.index, atom.buffer.data());
}

// A host deactivates an active instance before it frees it.
LilvHost::Instance::~Instance()
{
    if (active)
        deactivate();
    lilv_instance_free (instance);
}

void LilvHost::Instance::activate()
{
    lilv_instance_activate (instance);
    active = true;
}

void LilvHost::Instance::deactivate()
{
    lilv_instance_deactivate (instance);
    active = false;
}

int LilvHost::Instance::run()
{
    // An empty sequence in, an output sequence's capacity out, as the atom extension asks.
    for (auto& atom : atoms)
    {
        // Headers are rewritten before every run because the plug-in overwrites those of its
        // outputs.
        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (atom.buffer.data());
        sequence->atom.type = mapUri (&host, atom.output ? LV2_ATOM__Chunk : LV2_ATOM__Sequence);
        // Sizes leave out the 8-byte atom header: an output offers 65536 - 8 = 65528 bytes, while
        // an input holds just the 8-byte sequence body, meaning no events.
        sequence->atom.size = atom.output ? (uint32_t) (atomBufferBytes - sizeof (LV2_Atom)) : sizeof (LV2_Atom_Sequence_Body);
        sequence->body = {};
    }
    lilv_instance_run (instance, (uint32_t) host.maxBlock);

    int sets = 0;
    for (const auto& atom : atoms)
        if (atom.output)
            sets += countPatchSets (atom);
    return sets;
}

int LilvHost::Instance::countPatchSets (const AtomPort& port) const
{
    const auto objectType = mapUri (&host, LV2_ATOM__Object);
    const auto setType = mapUri (&host, LV2_PATCH__Set);
    const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*> (port.buffer.data());
    int sets = 0;
    // Walks as far as the size in the sequence header, which the plug-in has by now replaced with
    // what it wrote.
    LV2_ATOM_SEQUENCE_FOREACH (sequence, event)
    {
        // Only an object has an otype, so the event's type is checked before the cast.
        if (event->body.type == objectType)
            sets += reinterpret_cast<const LV2_Atom_Object*> (&event->body)->body.otype == setType ? 1 : 0;
    }
    return sets;
}

LilvHost::State LilvHost::Instance::store()
{
    // The four nulls are directories for files, which this host doesn't offer. Lilv asks
    // portValue() for the control values, and the plug-in adds its own properties.
    return State { lilv_state_new_from_instance (host.found, instance, &host.map, nullptr, nullptr, nullptr, nullptr,
                                                 portValue, this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                                                 host.features) };
}

void LilvHost::Instance::restore (const LilvState& state)
{
    // Control values arrive through setPortValue() in the connected buffers, where the plug-in
    // reads them at its next run.
    lilv_state_restore (&state, instance, setPortValue, this, 0, host.features);
}

float* LilvHost::Instance::controlPort (const char* symbol)
{
    const Node node { lilv_new_string (host.world, symbol) };
    const auto* port = lilv_plugin_get_port_by_symbol (host.found, node.get());
    // The address is the one connected to the port, so writing through it changes what the plug-in
    // reads.
    return port == nullptr ? nullptr : &controls[lilv_port_get_index (host.found, port)];
}

const void* LilvHost::Instance::portValue (const char* symbol, void* self, uint32_t* size, uint32_t* type)
{
    auto& instance = *static_cast<Instance*> (self);
    auto* value = instance.controlPort (symbol);
    *size = value == nullptr ? 0 : sizeof (float);
    *type = value == nullptr ? 0 : mapUri (&instance.host, LV2_ATOM__Float);
    return value;
}

void LilvHost::Instance::setPortValue (const char* symbol, void* self, const void* value, uint32_t size, uint32_t type)
{
    auto& instance = *static_cast<Instance*> (self);
    // Unknown symbols and values other than a float are skipped, leaving the port as it was. The
    // type compares directly because state and host use the same URID map.
    if (auto* port = instance.controlPort (symbol); port != nullptr && size == sizeof (float)
                                                    && type == mapUri (&instance.host, LV2_ATOM__Float))
        std::memcpy (port, value, sizeof (float));
}
} // namespace integration
