#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "framework/core/DataInterface.h"
#include "framework/core/FloatToDoubleBridge.h"
#include "framework/core/GlobalParamList.h"
#include "framework/core/LatencyHoldBack.h"
#include "framework/core/ParamController.h"
#include "framework/core/ValueRamp.h"
#include "framework/core/VeltmoorAudioProcessorParameter.h"
#include "platform/HostInfo.h"
#include "platform/ReaperHostContext.h"

// The maker's processor base. Owns everything through which parameters change
// and reach the host: the parameter controller with the product's ParamManager,
// one host adapter per parameter, the maker-wide settings, and the state the host
// glue and the state chunk keep. Every render call of the host ends in the
// product's double-precision processDoubleBlock. It is also the processor side of
// the editor's data channel, and meets REAPER through the VST3 host context or the
// VST2 host callback.
class VeltmoorAudioProcessor : public juce::AudioProcessor,
                               public DataInterface,
                               public juce::VSTCallbackHandler,
                               public juce::VST3ClientExtensions,
                               private LatencyHoldBack::Owner
{
public:
    class VeltmoorAudioPlayHead;

    // manager: the product's parameters and preset slots, owned from now on.
    // hostOrder: host position k shows framework parameter hostOrder[k]; empty (or
    // not a permutation of the indices) means host position = framework index.
    // dataIdCount: the number of the product's data ids (DataInterface).
    VeltmoorAudioProcessor (std::unique_ptr<ParamManager> manager, const BusesProperties& layout,
                            std::vector<int> hostOrder = {}, int dataIdCount = 0);
    ~VeltmoorAudioProcessor() override;

    //==============================================================================
    // The product's share.

    // The whole signal processing of a block, in place; bypassed when the host
    // bypasses the plug-in or the bypass parameter is on.
    virtual void processDoubleBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi, bool bypassed);

    // Runs processDoubleBlock on a single-precision block.
    virtual void floatToDoubleProcess (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed);

    // Called for each parameter whose DSP change bit is set, with the audio
    // callback lock held.
    virtual void parameterChanged (int index) = 0;

    //==============================================================================
    // juce::AudioProcessor

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    bool supportsDoublePrecisionProcessing() const override { return true; }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    // The bypass parameter handed to the host; none in LV2 (see the definition).
    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return true; }

    // The host's programs are the preset slots.
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    // The first programs, in their order, are the factory presets: the presets of the
    // LV2 bundle.
    int getNumFactoryPrograms() { return controller.getManager().factorySlotCount; }

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Installs a VeltmoorAudioPlayHead around the host's play head (null too).
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    //==============================================================================
    // Parameter changes to the DSP and the host. parameterChanged always runs with
    // the audio callback lock held; the message thread never waits for that lock
    // except in updateAllDspParameters and, while unprepared, flushParameterChanges.

    // The editor's edit: history, value, DSP when the audio callback lock is free, host.
    void setParameterValue (int index, float normalised);
    // Priority parameters to the DSP (left to the render call while prepared), then
    // every change the host has not seen to the host.
    void flushParameterChanges();
    void beginParameterGesture (int index);
    void endParameterGesture (int index);
    // After preset, A/B and undo operations: DSP (see dispatchUnlessPrepared), then the host
    // display.
    void notifyParametersChanged();
    // Pending parameters to the DSP when the audio callback lock is free and the processor
    // is not prepared; a prepared one's render call applies them.
    void dispatchUnlessPrepared();
    // The caller holds the audio callback lock. While the transport runs, at most one
    // non-priority parameter per 32 frames of the block size is dispatched.
    void updateDspParameters();
    // Every pending parameter, under the audio callback lock.
    void updateAllDspParameters();
    // Audio thread, after a sub-block of frames: the priority parameters, then the
    // one parameter whose turn it is.
    void dispatchAfterSubBlock (int frames);
    // The product's latency, told to the host as the hold-back allows (LatencyHoldBack::request).
    void setLatencyDeferred (int samples) { latencyHoldBack.request (samples); }
    // Tells the host now while nothing renders, dropping whatever waited.
    void setLatencyAtOnce (int samples) { latencyHoldBack.tellAtOnce (samples); }
    // REAPER's transport state where its API is available, else whether prepared.
    bool isTransportRunning() const;
    // REAPER's answer where its API is available.
    std::optional<bool> isReaperAudioRunning() const;

    //==============================================================================
    // Hosts and REAPER.

    // Host detection, replaceable so tests can pose as any host.
    void setHostInfo (std::unique_ptr<platform::HostInfo> info);
    const platform::HostInfo& getHostInfo() const { return *hostInfo; }

    // The VST3 host context; inside REAPER it offers IReaperHostApplication.
    void receiveVst3HostContext (Steinberg::FUnknown* hostContext);
    void setIHostApplication (Steinberg::FUnknown* hostContext) override { receiveVst3HostContext (hostContext); }
    void handleVstHostCallbackAvailable (std::function<VstHostCallbackType>&& callback) override;
    // REAPER's vendor calls 8 (is the parameter stepped) and 27 (text to normalised value).
    juce::pointer_sized_int handleVstManufacturerSpecific (juce::int32 index, juce::pointer_sized_int value, void* ptr,
                                                           float opt) override;
    bool hasReaperContext() const { return reaperContext != nullptr; }

    // Takes the REAPER take or track name once, while the system named the instance.
    void updateInstanceNameFromHost();
    // unique: name (or the product name when empty) with the smallest free " (n)".
    // Otherwise name as given when no other instance has it.
    void setInstanceName (const juce::String& name, bool unique);

    //==============================================================================

    // Restores the host state; false, and nothing changed, when the block is not a
    // state of this product. The product skips its own restore then.
    bool restoreState (const void* data, int sizeInBytes);

    // The root tag of the state chunk: the product's display name without spaces.
    juce::String getStateRootTag() const;

    // The host position that shows framework parameter index.
    int getHostPosition (int index) const;

    //==============================================================================
    // The processor's state, in construction order (destroyed in reverse), read by
    // the parameter dispatch, the latency deferral, instance naming, the editor shell
    // and the product. Fields read across threads are atomic.

    ParamController controller;
    std::vector<ValueRamp> valueRamps; // one per parameter
    double rampSampleRate = 0.0;
    GlobalParamList globalSettings;
    double preparedSampleRate = 44100.0;
    VeltmoorAudioProcessorParameter* bypassParameter = nullptr;
    std::vector<VeltmoorAudioProcessorParameter*> hostParameters;
    std::atomic<bool> isPrepared { false };
    std::atomic<bool> editorOpenAtPrepare { false };
    int dispatchFrameCounter = 0;
    std::vector<int> priorityList;
    // The requested latency and whether a change waits for the transport; the editor only reads it.
    LatencyHoldBack latencyHoldBack { *this };
    std::atomic<bool> alwaysHighestQuality { false };
    juce::String instanceName;
    bool autoInstanceName = true;
    // The live processors' registry holds this one from the end of this class's constructor,
    // before the product's members are made: the product sets it, under the registry's lock,
    // once its own constructor has ended, and clears it when its destruction starts. Another
    // processor reaches into this one only while it is set.
    std::atomic<bool> whole { false };
    // The product's state attributes and child elements, carried in the host state.
    juce::XmlElement stateProperties { "param" };

protected:
    // parameterChanged (index) when its DSP bit was set (the bit cleared first); the caller
    // holds the audio callback lock.
    bool dispatchIfChanged (int index);

private:
    const ProductInfo product;
    std::unique_ptr<platform::HostInfo> hostInfo;
    // Destroyed in reverse: REAPER's interface is released before the play head goes.
    std::unique_ptr<VeltmoorAudioPlayHead> playHeadWrapper;
    std::unique_ptr<platform::ReaperHostContext> reaperContext;
    std::vector<int> hostPositions; // framework index -> host position
    FloatToDoubleBridge floatBridge;

    bool isBypassParameterOn() const;
    // LatencyHoldBack::Owner
    bool preparedToPlay() const override { return isPrepared; }
    LatencyHoldBack::HostManner latencyHostManner() const override;
    void tellHostLatency (int samples) override { setLatencySamples (samples); }
    // One render call: the host's transport, the block, and the latency the call may tell.
    template <typename Sample>
    void renderCall (juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midi, bool bypassed);
    void createHostParameters (std::vector<int> hostOrder);
    void loadGlobalSettings();
    void readProductSettingsAtStart();
    bool readAlwaysHighestQuality();
    void refillStateProperties (const juce::XmlElement& root);

    Parameter& parameterAt (int index) { return controller.getManager().getParameter (index); }
    void dispatchPriorityParameters();
    int dispatchBudget();
    // Audio thread, at the start of each render call of frames frames.
    void followHostTransport (int frames);
    void tryUpdateDspParameters();
    void notifyHost (int index);
    void adoptReaperContext (std::unique_ptr<platform::ReaperHostContext> context);
    bool isInstanceNameTaken (const juce::String& name);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeltmoorAudioProcessor)
};
