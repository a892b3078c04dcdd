#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"

#include "platform/FreedMemory.h"
#include "product/editor/CoarseModelView.h"
#include "product/editor/GroovePreparation.h"
#include "product/processor/ProcessorDataIds.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
using P = ProductParameters::Index;
} // namespace

void VmrGravoraVeAudioProcessorEditor::setViewMode (int view)
{
    inspectionPage.projectNameEditor.setText (product.projectName, false);
    if (view == product.editorViewMode)
        return;
    product.editorViewMode = view;

    post (ProcessorCommandId::SetMicroscopeActive, view != 1);
    const bool inspecting = view == 1 || view == 2;
    mainPage.setVisible (view == 0);
    if (view != 0)
        messageBubble.setVisible (false); // it points at the main page's breaker indicator
    inspectionPage.setVisible (inspecting);
    background.inspectionView = inspecting;
    if (inspecting)
        inspectionPage.setMicroscopeMode (view == 1);
    background.repaint();

    if (view == 1)
        showGrooveBuffer();
    else
        releaseGroove();
    // What the switch let go (the groove of a closed view, the OpenGL context of a hidden
    // page) goes back to the system rather than staying with the host.
    platform::returnFreedMemory();
    if (view == 2)
        updateCoarseModelView (false);

    if (fullSizeOverlay != nullptr)
        registerHelpRegions (*fullSizeOverlay);
}

// The engine stopped writing the buffer (the microscope is active) before it is fetched;
// the microscope takes the snapshot's points, and the rest of the snapshot goes when this
// returns.
void VmrGravoraVeAudioProcessorEditor::showGrooveBuffer()
{
    inspectionPage.clearStatistics();
    if (! product.requestDataValue (ProcessorDataId::GrooveBufferData))
        return;
    const auto snapshot = product.getCachedValue (ProcessorDataId::GrooveBufferData);
    product.forgetCachedValue (ProcessorDataId::GrooveBufferData);
    auto* buffer = dynamic_cast<GrooveBuffer::Buffer*> (snapshot.getObject());
    if (buffer == nullptr)
        return;

    const auto unevenness = parameterAt (P::LacquerUnevenness).getProcessingValue() / 100.0;
    GroovePreparation::prepare (*buffer, unevenness);

    const auto rate = buffer->pointRate;
    const auto n = juce::jlimit<std::int64_t> (0, (std::int64_t) buffer->points.size(), buffer->count);
    if (! (rate > 0.0))
        return;
    const auto caption = juce::String::formatted ("Inspect last %.1f sec", (double) n / rate);
    if (microscopeButton.getButtonText() != caption)
        microscopeButton.setButtonText (caption);

    const auto edge = GroovePreparation::edgePoints (rate);
    inspectionPage.measuredPoints = n > 2 * edge + 2 ? juce::Range<std::int64_t> (edge + 1, n - 1 - edge)
                                                     : juce::Range<std::int64_t>();

    auto& microscope = inspectionPage.microscope;
    const auto absolutePlayhead = inspectionPage.playHeadOverlay.position + microscope.grooveStartSeconds;
    const auto start = (double) (buffer->lastPosition - n + 1) / rate;
    // The microscope keeps what its view shows of the points, and reads the rest again from
    // the recording, prepared as these were, when the view gets there.
    if (buffer->readAgain)
        microscope.setGroove (buffer->points, (std::uint64_t) n, rate, start,
                              [read = buffer->readAgain, prepare = GroovePreparation::PointPreparation (*buffer, unevenness)] (
                                  std::size_t first, std::size_t count, GroovePoint* out)
                              {
                                  if (! read ((std::int64_t) first, (std::int64_t) count, out))
                                      return false;
                                  prepare.prepare (out, (std::int64_t) first, (std::int64_t) count);
                                  return true;
                              });
    else
        microscope.setGroovePoints (std::move (buffer->points), (std::uint64_t) n, rate, start);
    // The page may have stayed on screen since the last groove: its ribbon is rebuilt here,
    // not only when a new context starts.
    microscope.updateView (false, true);

    const auto samples = (int) juce::jmin<std::int64_t> (n, (std::int64_t) juce::jmin (buffer->lateral.size(), buffer->vertical.size()));
    float* channels[] = { buffer->lateral.data(), buffer->vertical.data() };
    const juce::AudioBuffer<float> series (channels, 2, samples);
    inspectionPage.setSeriesData (series, rate, start);

    const bool inside = start <= absolutePlayhead && absolutePlayhead <= (double) buffer->lastPosition / rate;
    inspectionPage.playHeadOverlay.setPositionSec (inside ? absolutePlayhead - start : 0.0, false, PositionOrigin::EditorUpdate);
    const auto& s = buffer->statistics;
    inspectionPage.setStatistics (s[0], s[1], s[2], s[3], s[4], rate);
}

// Each opening of the groove view fetches the groove anew: the points, the ribbon and the
// waveform of the last one, hundreds of megabytes, go when the view closes.
void VmrGravoraVeAudioProcessorEditor::releaseGroove()
{
    inspectionPage.microscope.releaseGroove();
    inspectionPage.waveform.thumbnail.clear();
}

void VmrGravoraVeAudioProcessorEditor::updateCoarseModelView (bool keepPlayhead)
{
    // The play head stays only on the side it was on; another side starts where the host is.
    const CoarseViewSide side { product.sides.selectedSide.load(), projectBegin, projectEnd };
    keepPlayhead = keepPlayhead && side == coarseViewSide;
    coarseViewSide = side;
    coarseViewBehind = false;
    coarseViewBuiltMs = frameClock.milliseconds();

    const auto saved = inspectionPage.playHeadOverlay.position;
    inspectionPage.clearStatistics();
    if (! parameterAt (P::HostPlayHeadSync).getBoolValue() || heldCoarseModel == nullptr)
        return showNoCoarseModel();

    const auto& model = *heldCoarseModel;
    inspectionPage.nominalGrooveWidth = CoarseModelView::nominalGrooveWidth (parameterAt (P::GrooveWidthPreset).getIntValue() == 1,
                                                                             parameterAt (P::ImperialDistances).getBoolValue());
    inspectionPage.updateZoneLegend();

    CoarseModelView::Result view;
    const auto rpm = CoarseModelView::rpmForSpeedIndex (parameterAt (P::DiscSpeedRPM).getIntValue());
    CoarseModelView::build (model, CoarseModelView::pointsPerRevolution (rpm), view);
    coarseModelPoints = view.points;
    coarseSeries.makeCopyOf (view.series);
    inspectionPage.seriesFactor = view.scales;

    auto& microscope = inspectionPage.microscope;
    microscope.pointsPerSecond = CoarseModelView::pointRate;
    microscope.setCoarseModelPoints (coarseModelPoints);
    inspectionPage.setSeriesData (coarseSeries, CoarseModelView::pointRate, projectBegin, projectEnd - projectBegin);
    inspectionPage.playHeadOverlay.setPositionSec (keepPlayhead ? saved : playheadOffset, false, PositionOrigin::EditorUpdate);
    inspectionPage.setStatistics (model.land, model.excursion, model.narrowestWidth, model.widestWidth, model.velocity,
                                  CoarseModelView::pointRate);
    if (model.count > 0 && model.innerRadius != model.outerRadius)
        inspectionPage.usedDiscFraction = (model.points[(size_t) juce::jmin ((int) model.points.size(), model.count) - 1].radius - model.outerRadius)
                                          / (model.innerRadius - model.outerRadius);
    product.notifyParametersChanged();
    microscope.updateView (false, true);
}

void VmrGravoraVeAudioProcessorEditor::showNoCoarseModel()
{
    auto& microscope = inspectionPage.microscope;
    microscope.pointsPerSecond = CoarseModelView::pointRate;
    coarseModelPoints.clear();
    coarseSeries.setSize (0, 0);
    microscope.setCoarseModelPoints ({});
    inspectionPage.playHeadOverlay.setPositionSec (0.0, false, PositionOrigin::EditorUpdate);
}
