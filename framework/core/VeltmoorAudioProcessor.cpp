#include "framework/core/VeltmoorAudioProcessor.h"

#include <algorithm>
#include <numeric>
#include <type_traits>

#include "framework/core/HostPrivateData.h"
#include "framework/core/LiveProcessorRegistry.h"
#include "framework/core/StateChunk.h"
#include "framework/core/VeltmoorAudioPlayHead.h"

namespace
{
const juce::String renderingSection ("rendering"), alwaysHighestQualityKey ("always_highest_quality");

// A block size beyond this is not reserved up front; such a block grows the
// bridge when it comes.
constexpr int largestReservedBlock = 1 << 16;

bool isPermutation (std::vector<int> order, int count)
{
    std::sort (order.begin(), order.end());
    std::vector<int> identity ((size_t) count);
    std::iota (identity.begin(), identity.end(), 0);
    return order == identity;
}

// The live values, defaults and string states, so that whatever a state leaves
// out or cannot express keeps its present value.
PresetState captureLiveState (const ParamManager& manager)
{
    PresetState state (manager.size());

    for (int i = 0; i < manager.size(); ++i)
    {
        const auto& parameter = manager.getParameter (i);
        state.values[(size_t) i] = parameter.getValue();
        state.defaults[(size_t) i] = parameter.getDefaultValue();
        state.mask[(size_t) i] = true;
    }

    state.stringStates = manager.currentStrings;
    return state;
}

// Values a state may not set (parameters it does not store) or cannot set (not
// finite) go back to the live ones.
void keepUnrestorableValues (const ParamManager& manager, PresetState& state)
{
    for (int i = 0; i < manager.size(); ++i)
    {
        const auto& parameter = manager.getParameter (i);
        auto& value = state.values[(size_t) i];

        if ((parameter.getFlags() & Parameter::notStored) != 0 || ! std::isfinite (value))
            value = parameter.getValue();
    }
}

// The host's bypass is kept out of the state XML and comes from the host's private data
// after it: a session saved bypassed opens bypassed, and one without it (older) plays.
void restoreHostBypass (const ParamManager& manager, PresetState& state, bool bypassed)
{
    for (int i = 0; i < manager.size(); ++i)
        if (const auto& parameter = manager.getParameter (i); (parameter.getFlags() & Parameter::bypass) != 0)
            state.values[(size_t) i] = parameter.normalisedToValue (bypassed ? 1.0f : 0.0f);
}
} // namespace

VeltmoorAudioProcessor::VeltmoorAudioProcessor (std::unique_ptr<ParamManager> manager, const BusesProperties& layout,
                                                std::vector<int> hostOrder, int dataIdCount)
    : juce::AudioProcessor (layout),
      DataInterface (getCallbackLock(), dataIdCount),
      controller (std::move (manager)),
      valueRamps ((size_t) controller.getManager().size()),
      globalSettings (controller.getManager().product),
      product (controller.getManager().product),
      hostInfo (std::make_unique<platform::JuceHostInfo> (wrapperType))
{
    createHostParameters (std::move (hostOrder));

    const auto& parameters = controller.getManager();

    for (int i = 0; i < parameters.size(); ++i)
        if ((parameters.getParameter (i).getFlags() & Parameter::metaParameter) != 0)
            priorityList.push_back (i);

    loadGlobalSettings();
    readProductSettingsAtStart();

    // Named and registered in one step, so two instances built at once cannot
    // take the same name.
    auto& registry = LiveProcessorRegistry::instance();
    const juce::ScopedLock lock (registry.getLock());
    setInstanceName ({}, true);
    registry.add (this);
}

// The members then go in reverse order: the REAPER context (releasing REAPER's
// interface), the play-head wrapper, ..., the controller (and with it the manager);
// juce::AudioProcessor deletes the host adapters after them.
VeltmoorAudioProcessor::~VeltmoorAudioProcessor()
{
    LiveProcessorRegistry::instance().remove (this);
}

void VeltmoorAudioProcessor::createHostParameters (std::vector<int> hostOrder)
{
    const auto& parameters = controller.getManager();
    const int count = parameters.size();

    if (! isPermutation (hostOrder, count))
    {
        hostOrder.resize ((size_t) count);
        std::iota (hostOrder.begin(), hostOrder.end(), 0);
    }

    hostPositions.resize ((size_t) count);

    for (int position = 0; position < count; ++position)
    {
        const int index = hostOrder[(size_t) position];
        hostPositions[(size_t) index] = position;

        auto* adapter = new VeltmoorAudioProcessorParameter (parameters, index);
        addParameter (adapter);
        hostParameters.push_back (adapter);

        if ((parameters.getParameter (index).getFlags() & Parameter::bypass) != 0)
            bypassParameter = adapter;
    }
}

// A missing file is written with the current values, so the first instance's
// random id becomes the installation's.
void VeltmoorAudioProcessor::loadGlobalSettings()
{
    globalSettings.load (globalSettings.getFileName());
    globalSettings.rememberFileTime();
}

void VeltmoorAudioProcessor::readProductSettingsAtStart()
{
    auto& store = SettingsStore::shared();
    auto& file = controller.settingsFile;
    juce::String value;

    if (store.getGlobalSetting (file, renderingSection, alwaysHighestQualityKey, {}, value) && value.isNotEmpty())
        alwaysHighestQuality = value == "yes";
    else
        store.setGlobalSetting (file, renderingSection, alwaysHighestQualityKey, "no");

    // Kept for the settings panel.
    for (const auto* key : { "AAX_stepped_force_old_behavior", "AAX_useLegacyPluginID" })
        if (! store.getGlobalSetting (file, "on_load", key, {}, value))
            store.setGlobalSetting (file, "on_load", key, "0");
}

bool VeltmoorAudioProcessor::readAlwaysHighestQuality()
{
    juce::String value;
    return SettingsStore::shared().getGlobalSetting (controller.settingsFile, renderingSection,
                                                     alwaysHighestQualityKey, {}, value)
           && value == "yes";
}

int VeltmoorAudioProcessor::getHostPosition (int index) const
{
    return juce::isPositiveAndBelow (index, (int) hostPositions.size()) ? hostPositions[(size_t) index] : -1;
}

//==============================================================================
const juce::String VeltmoorAudioProcessor::getName() const
{
    return product.productName;
}

// A host may prepare on one thread while its audio thread still renders (a switch to an
// offline export and back): what the render call uses is changed under the audio callback
// lock, or the float bridge's buffer could be reallocated by both at once.
void VeltmoorAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    updateInstanceNameFromHost();
    // Asked first: JUCE holds its editor lock while an editor is made, which may take ours.
    const bool highestQuality = readAlwaysHighestQuality(), editorOpen = getActiveEditor() != nullptr;
    const juce::ScopedLock audioLock (getCallbackLock());
    isPrepared = false;

    // A rate no engine can run at keeps the previous one.
    if (std::isfinite (sampleRate) && sampleRate > 0.0)
    {
        preparedSampleRate = sampleRate;

        if (sampleRate != rampSampleRate)
        {
            auto& parameters = controller.getManager();

            for (int i = 0; i < parameters.size(); ++i)
                if ((parameters.getParameter (i).getFlags() & Parameter::dependsOnSampleRate) != 0)
                    parameters.getParameter (i).setChangeBits (Parameter::allChanges);

            for (auto& ramp : valueRamps)
                ramp.resize (sampleRate);

            rampSampleRate = sampleRate;
        }
    }

    floatBridge.prepare (juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels()),
                         juce::jmin (maximumExpectedSamplesPerBlock, largestReservedBlock));
    editorOpenAtPrepare = editorOpen;
    alwaysHighestQuality = highestQuality;
    dispatchFrameCounter = 0;
    latencyHoldBack.prepared();
    isPrepared = true;
}

void VeltmoorAudioProcessor::releaseResources()
{
    isPrepared = false;

    for (auto& ramp : valueRamps)
        ramp.stop();

    latencyHoldBack.released();
}

//==============================================================================
// JUCE's LV2 wrapper writes the host's bypass parameter with setValueNotifyingHost on every
// run, which sends the host a parameter change each block and floods its UI channel. In LV2
// the host's own "enabled" port then reaches processBlockBypassed, and the parameter stays
// an ordinary one that the processor still reads; it is never saved in the state.
juce::AudioProcessorParameter* VeltmoorAudioProcessor::getBypassParameter() const
{
    return hostInfo->wrapperType() == wrapperType_LV2 ? nullptr : bypassParameter;
}

// JUCE 7 wrappers never call processBlockBypassed while a bypass parameter exists:
// they set the parameter and call processBlock, so the base reads it itself.
bool VeltmoorAudioProcessor::isBypassParameterOn() const
{
    return bypassParameter != nullptr && bypassParameter->getValue() >= 0.5f;
}

template <typename Sample>
void VeltmoorAudioProcessor::renderCall (juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midi, bool bypassed)
{
    followHostTransport (buffer.getNumSamples());
    if constexpr (std::is_same_v<Sample, float>)
        floatToDoubleProcess (buffer, midi, bypassed);
    else
        processDoubleBlock (buffer, midi, bypassed);
    latencyHoldBack.renderCallEnds();
}

void VeltmoorAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    renderCall (buffer, midi, isBypassParameterOn());
}

void VeltmoorAudioProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    renderCall (buffer, midi, isBypassParameterOn());
}

void VeltmoorAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    renderCall (buffer, midi, true);
}

void VeltmoorAudioProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    renderCall (buffer, midi, true);
}

void VeltmoorAudioProcessor::processDoubleBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&, bool)
{
}

void VeltmoorAudioProcessor::floatToDoubleProcess (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                                                   bool bypassed)
{
    const int numOutputs = getTotalNumOutputChannels();
    auto& doubles = floatBridge.load (buffer, getTotalNumInputChannels(), numOutputs);
    processDoubleBlock (doubles, midi, bypassed);
    floatBridge.store (buffer, numOutputs);
}

//==============================================================================
int VeltmoorAudioProcessor::getNumPrograms()
{
    const juce::ScopedLock lock (controller.getLock());
    return controller.getManager().slotCount();
}

int VeltmoorAudioProcessor::getCurrentProgram()
{
    const juce::ScopedLock lock (controller.getLock());
    return controller.getManager().currentSlot;
}

// Factory slots and user slots that hold a preset can be selected; an empty user
// slot or an index outside the slots selects nothing. The DSP learns of the new
// values now when the audio thread is not rendering, else from its own dispatch.
void VeltmoorAudioProcessor::setCurrentProgram (int index)
{
    bool selectable = false;
    {
        const juce::ScopedLock lock (controller.getLock());
        const auto& manager = controller.getManager();
        selectable = juce::isPositiveAndBelow (index, manager.slotCount())
                     && (index < manager.factorySlotCount || manager.slots[(size_t) index].stored);
    }

    if (selectable)
        controller.selectPreset (index);

    dispatchUnlessPrepared();
}

const juce::String VeltmoorAudioProcessor::getProgramName (int index)
{
    const auto name = controller.getPresetName (index);
    // JUCE writes LV2 preset names into the bundle's Turtle file unescaped, and names such
    // as 12" discs would end the string early.
    if (wrapperType == wrapperType_LV2)
        return name.replace ("\\", "\\\\").replace ("\"", "\\\"");
    return name;
}

void VeltmoorAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    controller.renamePreset (index, newName);
}

//==============================================================================
juce::String VeltmoorAudioProcessor::getStateRootTag() const
{
    return StateChunk::rootTagFor (getName());
}

// The product's attributes first, then the parameters and string states written
// over them in place, then copies of the product's child elements.
void VeltmoorAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    updateInstanceNameFromHost();
    juce::XmlElement root (getStateRootTag());

    for (int i = 0; i < stateProperties.getNumAttributes(); ++i)
        root.setAttribute (stateProperties.getAttributeName (i), stateProperties.getAttributeValue (i));

    controller.writeStateXml (root);

    for (const auto* child : stateProperties.getChildIterator())
        root.addChildElement (new juce::XmlElement (*child));

    StateChunk::write (root, destination);
    HostPrivateData::append (isBypassParameterOn(), destination);
}

void VeltmoorAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    updateInstanceNameFromHost();
    restoreState (data, sizeInBytes);
}

bool VeltmoorAudioProcessor::restoreState (const void* data, int sizeInBytes)
{
    const auto root = StateChunk::read (data, sizeInBytes);

    if (root == nullptr || root->getTagName() != getStateRootTag())
        return false;

    {
        const juce::ScopedLock lock (controller.getLock());
        auto& manager = controller.getManager();
        auto state = captureLiveState (manager);
        manager.readPresetXml (state, *root);
        keepUnrestorableValues (manager, state);
        restoreHostBypass (manager, state, HostPrivateData::isBypassed (data, sizeInBytes));
        manager.applyState (state);
        controller.changeReasons |= ParamController::hostStateRestored;
    }

    refillStateProperties (*root);
    return true;
}

void VeltmoorAudioProcessor::refillStateProperties (const juce::XmlElement& root)
{
    stateProperties = root;
    stateProperties.setTagName ("param");
}

//==============================================================================
// A new wrapper is installed before the old one goes, so getPlayHead never
// returns a deleted one.
void VeltmoorAudioProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    auto wrapper = std::make_unique<VeltmoorAudioPlayHead> (*this, newPlayHead);
    juce::AudioProcessor::setPlayHead (wrapper.get());
    playHeadWrapper = std::move (wrapper);
}
