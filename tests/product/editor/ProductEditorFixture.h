/*
 * Gives editor tests a processor and an editor that leave traces: the commands sent and the layout
 * passes made. GoogleTest builds a new fixture for each test, so both start fresh.
 */
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/SettingsStore.h"
#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

// A product processor that records the editor's commands before carrying them out.
class CommandRecordingProcessor : public VmrGravoraVeAudioProcessor
{
public:
    void setDataValue (int id, const juce::var& value) override
    {
        // Recorded first, so a command that the base call raises in turn stands after the one that
        // caused it.
        commands.emplace_back (id, value);
        VmrGravoraVeAudioProcessor::setDataValue (id, value);
    }

    std::vector<std::pair<int, juce::var>> commands;
};

// The product editor, counting its layout passes.
class CountingEditor : public VmrGravoraVeAudioProcessorEditor
{
public:
    using VmrGravoraVeAudioProcessorEditor::VmrGravoraVeAudioProcessorEditor;

    // Calls made while the base constructor runs go to the base version and are not counted.
    void resized() override
    {
        ++layoutPasses;
        VmrGravoraVeAudioProcessorEditor::resized();
    }

    int layoutPasses = 0;
};

class ProductEditorFixture : public testing::Test
{
protected:
    // The editor refers to the fixture's processor and has to be destroyed before it; a local in
    // the test body is.
    std::unique_ptr<CountingEditor> makeEditor() { return std::make_unique<CountingEditor> (processor); }

    juce::String readSetting (const juce::String& section, const juce::String& key)
    {
        juce::String value;
        SettingsStore::shared().getGlobalSetting (processor.controller.settingsFile, section, key, {}, value);
        return value;
    }

    void setParameter (int index, double plainValue)
    {
        // Takes plain units; the parameter's own conversion yields the normalised value passed on.
        auto& parameter = processor.controller.getManager().getParameter (index);
        processor.setParameterValue (index, parameter.valueToNormalised (plainValue));
    }

    CommandRecordingProcessor processor;
};
