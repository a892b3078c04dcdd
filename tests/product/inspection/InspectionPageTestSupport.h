#pragma once

#include <array>
#include <memory>

#include "product/inspection/InspectionPage.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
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

    testsupport::TempConfigDir config;
    VmrGravoraVeAudioProcessor processor;
    std::array<juce::Slider, 4> thresholds;
    InspectionPage page { &processor.controller, &processor };
};

inline void deliverMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}
} // namespace inspectiontest
