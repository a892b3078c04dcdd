/*
 * Turns what the user does in the editor's widgets into commands posted to the processor, a
 * transport seek, or a rebuilt view. The coarse model refresh and the marker edit also touch
 * editor or processor state first, so that what follows works from the new values. Context menu
 * requests come through three overloads: the one for a meter builds its own menu, which has
 * entries only for the pitch meter, and the other two open the standard menu.
 */
#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"

#include "framework/core/VeltmoorAudioPlayHead.h"
#include "product/processor/ProcessorDataIds.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/SideStringStates.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
using P = ProductParameters::Index;
// The menu id is this base plus the parameter value, so value 0 becomes 100001 and value 1 becomes
// 100002. An id of 0 can't be used, as JUCE keeps it for a dismissed menu.
constexpr int pitchMenuFirstId = 100001;
} // namespace

void VmrGravoraVeAudioProcessorEditor::projectNameChanged()
{
    post (ProcessorCommandId::SetProjectName, inspectionPage.projectNameEditor.getText().trim());
}

void VmrGravoraVeAudioProcessorEditor::backToLatheClicked()
{
    // Switching the view first also drops the microscope's groove, as any view but 1 does.
    setViewMode (0);
    post (ProcessorCommandId::ForgetCoarseModel);
}

void VmrGravoraVeAudioProcessorEditor::coarseModelRefreshClicked()
{
    // If the request fails, the model already held stays and the view is rebuilt from it. An
    // object of another type clears the held model, and the view is then left alone.
    if (product.requestDataValue (ProcessorDataId::CoarseModel))
        if (auto* object = product.getCachedValue (ProcessorDataId::CoarseModel).getObject())
            heldCoarseModel = dynamic_cast<CoarsePlacementModel*> (object);
    if (heldCoarseModel != nullptr)
        updateCoarseModelView (true);
}

void VmrGravoraVeAudioProcessorEditor::markersChanged()
{
    const auto markers = markerPanel.listContent.markerTimes;
    markerPanel.setVisible (! markers.empty());
    // The state is written before the command is posted and the change is announced, so the new
    // markers are in place by then.
    writeMarkersToState (markers, product.controller);
    post (ProcessorCommandId::MarkersChanged);
    product.notifyParametersChanged();
}

void VmrGravoraVeAudioProcessorEditor::jumpToMarker (int markerNumber)
{
    // The cast gives null both for no play head and for one of another type, and the jump is then
    // dropped.
    auto* playHead = dynamic_cast<VeltmoorAudioProcessor::VeltmoorAudioPlayHead*> (product.getPlayHead());
    if (playHead == nullptr || ! playHead->canControlTransport())
        return;
    if (markerNumber < 1 || markerNumber > (int) syncedMarkers.size())
        return;
    // Marker numbers start at 1 and the times count from the project's start: a first marker at
    // 2.5 with projectBegin at 10 seeks to 12.5.
    playHead->transportSeek (*std::next (syncedMarkers.begin(), markerNumber - 1) + projectBegin);
}

// Which meter was clicked makes no difference: one click resets the holds of all the meters listed
// here together.
void VmrGravoraVeAudioProcessorEditor::meterClicked (GenericMeter*)
{
    for (auto* meter : std::initializer_list<GenericMeter*> { &latheMeterPitch, &latheMeterWidth, &latheMeterVelocity,
                                                              &outputMeterA, &latheMeterBoxTemp, &latheMeterBoxCurrentL,
                                                              &latheMeterBoxCurrentR, &latheMeterBoxTHD })
        meter->resetHolds (true);
}

// Meters other than the pitch meter get an empty menu, which the caller still hands on to
// showContextMenu.
juce::PopupMenu VmrGravoraVeAudioProcessorEditor::buildMeterMenu (const GenericMeter* meter)
{
    juce::PopupMenu menu;
    if (meter != &latheMeterPitch)
        return menu;
    menu.setLookAndFeel (&customLook);
    menu.addSectionHeader ("Pitch Meter");
    auto& pitchType = parameterAt (P::LatheMeterPitchType);
    for (int v = pitchType.getMinimumInt(); v <= pitchType.getMaximumInt(); ++v)
        menu.addItem (pitchMenuFirstId + v, pitchType.valueToText (v), true, v == pitchType.getIntValue());
    menu.addSeparator();
    return menu;
}

void VmrGravoraVeAudioProcessorEditor::requestContextMenu (const juce::MouseEvent& event, GenericMeter* meter)
{
    auto menu = buildMeterMenu (meter);
    showContextMenu (event, menu);
}

void VmrGravoraVeAudioProcessorEditor::requestContextMenu (const juce::MouseEvent& event)
{
    openStandardContextMenu (event, nullptr);
}

void VmrGravoraVeAudioProcessorEditor::requestContextMenu (LevelMeterComponent*, const juce::MouseEvent& event)
{
    openStandardContextMenu (event, &customLook);
}

void VmrGravoraVeAudioProcessorEditor::requestContextMenu (GVPlotLegend*, const juce::MouseEvent& event)
{
    openStandardContextMenu (event, nullptr);
}
