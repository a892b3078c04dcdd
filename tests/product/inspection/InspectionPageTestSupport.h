#pragma once

#include <array>
#include <memory>

#include "framework/core/SettingsStore.h"
#include "product/inspection/InspectionPage.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "support/FakeHostPlayHead.h"
#include "support/TempConfigDir.h"

namespace inspectiontest
{
// A page on a processor of its own, in a temporary settings folder, with the four
// threshold controls the editor would hand over (optional).
struct PageFixture
{
    explicit PageFixture (bool withThresholdControls = true)
    {
        if (withThresholdControls)
            for (size_t i = 0; i < 4; ++i)
            {
                page.addChildComponent (thresholds[i]);
                page.zoneThresholdControls[i] = &thresholds[i];
            }
    }

    void setParameter (int index, double value)
    {
        processor.controller.getManager().getParameter (index).setValue (true, value);
    }

    // Lays the page out in a mode at a scale, at the editor's page size for that scale.
    void layOut (bool groove, float scale)
    {
        page.setMicroscopeMode (groove);
        page.setScale (scale);
        page.setBounds (0, 0, (int) (1096.0f * scale + 0.5f), (int) (664.0f * scale + 0.5f));
    }

    // The settings document of an earlier test's folder is not this test's.
    struct FreshSettings
    {
        FreshSettings() { SettingsStore::shared().releaseDocument(); }
    };

    // The text of key in section of the product settings file on disk; "<absent>" without it.
    juce::String storedSetting (const juce::String& section, const juce::String& key)
    {
        const auto xml = juce::XmlDocument::parse (juce::File (processor.controller.settingsFile.settingsFilePath));
        auto* element = xml != nullptr ? xml->getChildByName (section) : nullptr;
        return element != nullptr && element->hasAttribute (key) ? element->getStringAttribute (key) : juce::String ("<absent>");
    }

    void store (const juce::String& section, const juce::String& key, const juce::String& value)
    {
        SettingsStore::shared().setGlobalSetting (processor.controller.settingsFile, section, key, value);
    }

    testsupport::TempConfigDir config;
    FreshSettings freshSettings;
    VmrGravoraVeAudioProcessor processor;
    std::array<juce::Slider, 4> thresholds;
    InspectionPage page { &processor.controller, &processor };
};

// What the page told the editor.
struct RecordingListener : InspectionPage::Listener
{
    void backToLatheClicked() override { calls.add ("backToLathe"); }
    void coarseModelRefreshClicked() override { calls.add ("refresh"); }
    void projectNameChanged() override { calls.add ("projectName"); }
    void requestContextMenu (const juce::MouseEvent&) override { calls.add ("contextMenu"); }
    juce::StringArray calls;
};

using testsupport::FakeHostPlayHead;

inline void deliverMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

// What the microscope's next frame reads: only what was published with a frame request.
inline const MicroscopeInputs& nextFrameInputs (MicroscopeComponent& microscope)
{
    microscope.takeFrameInputs();
    return microscope.renderState.inputs;
}
} // namespace inspectiontest
