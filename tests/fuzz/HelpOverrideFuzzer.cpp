// The user's help override file ("<product>_help.json"), read as the help overlay reads
// it, then looked up as the overlay's regions look up their texts.
#include "FuzzSupport.h"
#include "framework/editor/HelpTables.h"

namespace
{
HelpTables& tables()
{
    static auto* embedded = HelpTables::fromEmbeddedResources().release();
    return *embedded;
}
} // namespace

void fuzzsupport::prepareTarget() { tables(); }

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzzsupport::inputFile ("help.json", data, size);

    tables().loadOverride (file);
    for (const auto* key : { "undoRedo", "presetManagement", "help", "title", "" })
        tables().lookup (key);
    return 0;
}
