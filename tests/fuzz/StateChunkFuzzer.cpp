// The host's state chunk, given to the product's processor through setStateInformation.
// A chunk it refuses leaves its state as it was; a chunk it takes gives a state that the
// processor reads back unchanged.
#include "FuzzSupport.h"
#include "framework/core/StateChunk.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

void fuzzsupport::prepareTarget() { processor(); }

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& processor = fuzzsupport::processor();
    juce::MemoryBlock before, after;
    processor.getStateInformation (before);
    processor.setStateInformation (data, (int) size);
    processor.getStateInformation (after);

    const auto root = StateChunk::read (data, (int) size);
    const bool refused = root == nullptr || root->getTagName() != processor.getStateRootTag();
    if (refused)
    {
        fuzzsupport::require (after == before, "a refused chunk leaves the state as it was");
        return 0;
    }

    juce::MemoryBlock again;
    processor.setStateInformation (after.getData(), (int) after.getSize());
    processor.getStateInformation (again);
    fuzzsupport::require (again == after, "the state the processor writes reads back unchanged");
    return 0;
}
