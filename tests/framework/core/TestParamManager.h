#pragma once

#include <memory>

#include "framework/core/BooleanParameter.h"
#include "framework/core/DecibelParameter.h"
#include "framework/core/DiscreteParameter.h"
#include "framework/core/ParamManager.h"
#include "TestProduct.h"

namespace testproduct
{
// Indices of the test product's parameters.
enum Index
{
    gain,   // "Gain|G", dB, one decimal, -24..24
    freq,   // "Freq", Hz, 20..20000
    enable, // "Enable", Off/On
    mode,   // "Mode", Eco/Normal/Precise
    mix,    // "Mix", %, 0..100
    hidden, // "Hidden", not stored
    bypass, // "Bypass", not recorded, not set by presets
    drive,  // "Drive", 0..10
    tone,   // "Tone", 0..10
    parameterCount
};

constexpr int factorySlots = 8;
constexpr int userSlots = 20;

// A manager built the way a product builds its own: parameters, string states,
// slots named "Default", "PRST%03d" and "USER%03d", all holding the live values.
inline std::unique_ptr<ParamManager> makeManager()
{
    auto manager = std::make_unique<ParamManager> (info(), parameterCount, factorySlots, userSlots);
    auto& m = *manager;
    m.setParameter (gain, std::make_unique<DecibelParameter> ("Gain|G", "Output Gain", "dB", 1, "", -24.0, 24.0, 0.0, 0));
    m.setParameter (freq, std::make_unique<Parameter> ("Freq", "", "Hz", 0, "", 20.0, 20000.0, 1000.0, 0));
    m.setParameter (enable, std::make_unique<BooleanParameter> ("Enable", "", "Off|On", 0.0, 0));
    m.setParameter (mode, std::make_unique<DiscreteParameter> ("Mode", "", "", 0, 2, 0, "Eco|Normal|Precise", 0));
    m.setParameter (mix, std::make_unique<Parameter> ("Mix", "", "%", 0, "", 0.0, 100.0, 50.0, 0));
    m.setParameter (hidden, std::make_unique<Parameter> ("Hidden", "", "", 2, "", 0.0, 1.0, 0.5, Parameter::notStored));
    m.setParameter (bypass, std::make_unique<BooleanParameter> ("Bypass", "", "Off|On", 0.0,
                                                                Parameter::notRecorded | Parameter::notSetByPresets));
    m.setParameter (drive, std::make_unique<Parameter> ("Drive", "", "", 1, "", 0.0, 10.0, 2.0, 0));
    m.setParameter (tone, std::make_unique<Parameter> ("Tone", "", "", 1, "", 0.0, 10.0, 5.0, 0));

    m.declareStringStates ({ { "markers", "" }, { "project_begin_time_sec", "0:00:00.000" } });

    for (int slot = 0; slot < m.slotCount(); ++slot)
        m.slots[(size_t) slot].name = slot == 0                ? juce::String ("Default")
                                      : slot < factorySlots ? juce::String::formatted ("PRST%03d", slot)
                                                            : juce::String::formatted ("USER%03d", slot - factorySlots + 1);
    m.fillSlotsFromLiveValues();
    m.settleSlots();
    return manager;
}
} // namespace testproduct
