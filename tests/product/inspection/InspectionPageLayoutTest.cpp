/*
 * Pins down where the inspection page puts its child components, in groove mode and in disc mode,
 * at the scales 1.0, 1.25 and 1.5. A table of expected rectangles is walked case by case: a fresh
 * PageFixture is laid out with the case's mode and scale, and each name in the case is turned into
 * a component whose bounds are compared with the table. The remaining tests use the same fixture
 * for what the table can't express: whether text fits its label, what happens when the page grows
 * wider, and disc mode with parts absent or hidden. In every test layOut has to run before any
 * bounds are read. A deliberate change to the layout therefore means updating the table and, where
 * they repeat its figures, the literals in the later tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "InspectionPageTestSupport.h"
#include "ui/foundations/EmbeddedFonts.h"

using inspectiontest::PageFixture;

namespace
{
// Turns a name from the table into the matching component of the given page, so that the expected
// rectangles can be plain static data that exists before any page does. The names are mostly the
// members' own spelling; "threshold" is the exception and stands for the first entry of
// zoneThresholdControls. A name that isn't listed gives nullptr, which the caller has to check
// before using the result.
juce::Component* memberNamed (InspectionPage& p, const juce::String& name)
{
    // The map is built anew on each call because it holds addresses inside this particular page.
    // Making it static would keep pointers to the first page ever passed in, and these would
    // dangle once that fixture was gone. The threshold entry is the one taken without an
    // address-of, because the array element already converts to a component pointer; its value is
    // read at the moment of the call, so look it up only after the page has been set up. A
    // component added to the table needs an entry here too.
    const std::map<juce::String, juce::Component*> members = {
        { "microscope", &p.microscope }, { "markerLabel", &p.markerLabel }, { "markerCombo", &p.markerCombo },
        { "magnificationLabel", &p.magnificationLabel }, { "viewZoomDiscButton", &p.viewZoomDiscButton },
        { "viewZoomThreeButton", &p.viewZoomThreeButton }, { "viewZoomOneButton", &p.viewZoomOneButton },
        { "viewZoomSlider", &p.viewZoomSlider }, { "zoomModeButton", &p.zoomModeButton }, { "dollyModeButton", &p.dollyModeButton },
        { "camAngleLabel", &p.camAngleLabel }, { "viewAngle10Button", &p.viewAngle10Button },
        { "viewAngle15Button", &p.viewAngle15Button }, { "viewAngle90Button", &p.viewAngle90Button },
        { "camAngleSlider", &p.camAngleSlider }, { "lightLabel", &p.lightLabel }, { "lightIllustration", &p.lightIllustration },
        { "lightAngleSlider", &p.lightAngleSlider }, { "wireframeButton", &p.wireframeButton },
        { "meshQualityLabel", &p.meshQualityLabel }, { "meshQualityCombo", &p.meshQualityCombo },
        { "positionCaptionLabel", &p.positionCaptionLabel }, { "positionValueLabel", &p.positionValueLabel },
        { "lengthLabel", &p.lengthLabel }, { "jumpToStartButton", &p.jumpToStartButton }, { "jumpToEndButton", &p.jumpToEndButton },
        { "revolutionCaptionLabel", &p.revolutionCaptionLabel }, { "revolutionValueLabel", &p.revolutionValueLabel },
        { "revolutionCountLabel", &p.revolutionCountLabel }, { "grooveStepLeftButton", &p.grooveStepLeftButton },
        { "grooveStepRightButton", &p.grooveStepRightButton }, { "distanceLeftLabel", &p.distanceLeftLabel },
        { "distanceCentreLabel", &p.distanceCentreLabel }, { "distanceRightLabel", &p.distanceRightLabel },
        { "playheadSyncLabel", &p.playheadSyncLabel }, { "playheadReadCoarseButton", &p.playheadReadCoarseButton },
        { "playheadWriteCoarseButton", &p.playheadWriteCoarseButton }, { "waveformZoomSlider", &p.waveformZoomSlider },
        { "waveform", &p.waveform }, { "waveformRulers", &p.waveformRulers }, { "playHeadOverlay", &p.playHeadOverlay },
        { "waveformScrollBar", &p.waveformScrollBar }, { "titleLabel", &p.titleLabel }, { "discSideCombo", &p.discSideCombo },
        { "coarseModelRefreshButton", &p.coarseModelRefreshButton }, { "excursionButton", &p.excursionButton },
        { "excursionNameLabel", &p.excursionNameLabel }, { "excursionValueLabel", &p.excursionValueLabel },
        { "widthButton", &p.widthButton }, { "widthNameLabel", &p.widthNameLabel }, { "widthValueLabel", &p.widthValueLabel },
        { "velocityButton", &p.velocityButton }, { "velocityNameLabel", &p.velocityNameLabel },
        { "velocityValueLabel", &p.velocityValueLabel }, { "landButton", &p.landButton }, { "landNameLabel", &p.landNameLabel },
        { "landValueLabel", &p.landValueLabel }, { "infoBackground", &p.infoBackground }, { "statsPanelHolder", &p.statsPanelHolder },
        { "projectNameEditor", &p.projectNameEditor }, { "histogram", &p.histogram }, { "histogramMarker", &p.histogramMarker },
        { "histogramValueLabel", &p.histogramValueLabel }, { "heatmapLabel", &p.heatmapLabel },
        { "greaterThanLabel", &p.greaterThanLabel }, { "threshold", p.zoneThresholdControls[0] },
        { "zoneColourCircle", &p.zoneColourCircle }, { "viewReportButton", &p.viewReportButton },
        { "exportReportButton", &p.exportReportButton }, { "cutterIllustration", &p.cutterIllustration },
        { "playheadSpeedIcon", &p.playheadSpeedIcon }, { "backToLatheButton", &p.backToLatheButton },
    };
    // The search uses find because the map is const and because a misspelt name must not create an
    // entry.
    const auto it = members.find (name);
    // A nullptr can mean two things here: the name is unknown, or the name is known but the
    // pointer stored for it is itself null, which only the threshold entry could bring about, as
    // the others are addresses of members.
    return it == members.end() ? nullptr : it->second;
}

// One expected layout: the two inputs handed to the fixture, then the page width and the
// rectangles that must come out. The figures are whole pixels, with halves rounded up: the
// microscope's top of 6 becomes 7.5 at scale 1.25 and is listed as 8. Don't fill in the larger
// scales by multiplying the 1.0 rows, since those are already rounded. viewZoomThreeButton sits at
// x 649 at 1.0, and 649 * 1.25 is 811.25, yet its row at 1.25 says 812.
struct LayoutCase
{
    // True selects groove mode and false disc mode. The mode changes which members a case lists:
    // the light, wireframe and mesh quality controls appear only in groove cases, while the side
    // box, the histogram group, the heatmap and threshold labels, the threshold itself and the
    // colour circle appear only in disc cases. It also moves shared members: at 1.0 the project
    // name editor is at y 201 in groove mode and at y 395 in disc mode, below an info background
    // that grows from 70 to 274 high.
    bool groove;
    // Factor applied to the design lengths. The table uses 1.0, 1.25 and 1.5, which a float holds
    // exactly, so no rounding error creeps in from the factor itself.
    float scale;
    // Page width that the fixture must arrive at, which is 1096 times the scale: 1370 at 1.25 and
    // 1644 at 1.5. It is checked, not set, by the test.
    int width;
    // Pairs of a name known to memberNamed and the bounds expected for it, as x, y, width and
    // height. The order of the pairs has no effect, since each is looked up and compared
    // separately. A member left out of a case is simply not checked there; its absence says
    // nothing about whether it is visible. Rectangles may overlap on purpose of the layout: at 1.0
    // viewZoomDiscButton spans 619 to 651 while its neighbour starts at 649.
    std::vector<std::pair<const char*, juce::Rectangle<int>>> bounds;
};

// Worked out from the design lengths, independently of the page's code.
const LayoutCase layoutCases[] = {
    // groove mode at 1.0, page width 1096
    { true, 1.0f, 1096,
      { { "microscope", { 7, 6, 600, 479 } },
          { "markerLabel", { 619, 2, 92, 27 } },
          { "markerCombo", { 619, 29, 92, 24 } },
          { "magnificationLabel", { 619, 58, 92, 27 } },
          { "viewZoomDiscButton", { 619, 85, 32, 30 } },
          { "viewZoomThreeButton", { 649, 85, 32, 30 } },
          { "viewZoomOneButton", { 679, 85, 32, 30 } },
          { "viewZoomSlider", { 619, 115, 92, 20 } },
          { "zoomModeButton", { 619, 141, 46, 32 } },
          { "dollyModeButton", { 665, 141, 46, 32 } },
          { "camAngleLabel", { 619, 179, 92, 27 } },
          { "viewAngle10Button", { 619, 204, 32, 30 } },
          { "viewAngle15Button", { 649, 204, 32, 30 } },
          { "viewAngle90Button", { 679, 204, 32, 30 } },
          { "camAngleSlider", { 619, 234, 92, 20 } },
          { "lightLabel", { 619, 261, 50, 34 } },
          { "lightIllustration", { 619, 288, 92, 55 } },
          { "lightAngleSlider", { 619, 348, 92, 23 } },
          { "wireframeButton", { 619, 377, 92, 34 } },
          { "meshQualityLabel", { 619, 406, 90, 34 } },
          { "meshQualityCombo", { 621, 435, 92, 23 } },
          { "positionCaptionLabel", { 4, 494, 34, 27 } },
          { "positionValueLabel", { 38, 494, 62, 27 } },
          { "lengthLabel", { 100, 494, 80, 27 } },
          { "jumpToStartButton", { 180, 494, 30, 32 } },
          { "jumpToEndButton", { 208, 494, 30, 32 } },
          { "revolutionCaptionLabel", { 270, 494, 34, 27 } },
          { "revolutionValueLabel", { 304, 494, 48, 27 } },
          { "revolutionCountLabel", { 352, 494, 64, 27 } },
          { "grooveStepLeftButton", { 416, 494, 30, 32 } },
          { "grooveStepRightButton", { 444, 494, 30, 32 } },
          { "distanceLeftLabel", { 490, 494, 68, 27 } },
          { "distanceCentreLabel", { 558, 494, 68, 27 } },
          { "distanceRightLabel", { 626, 494, 68, 27 } },
          { "playheadSyncLabel", { 726, 494, 126, 27 } },
          { "playheadReadCoarseButton", { 852, 494, 50, 32 } },
          { "playheadWriteCoarseButton", { 901, 494, 50, 32 } },
          { "waveformZoomSlider", { 970, 497, 120, 18 } },
          { "waveform", { 6, 525, 1084, 105 } },
          { "waveformRulers", { 6, 525, 1084, 122 } },
          { "playHeadOverlay", { 6, 524, 1084, 109 } },
          { "waveformScrollBar", { 6, 650, 1084, 10 } },
          { "titleLabel", { 736, 10, 110, 27 } },
          { "coarseModelRefreshButton", { 846, 10, 30, 34 } },
          { "excursionButton", { 736, 51, 82, 54 } },
          { "excursionNameLabel", { 736, 53, 82, 24 } },
          { "excursionValueLabel", { 726, 77, 82, 24 } },
          { "widthButton", { 824, 51, 82, 54 } },
          { "widthNameLabel", { 824, 53, 82, 24 } },
          { "widthValueLabel", { 814, 77, 82, 24 } },
          { "velocityButton", { 912, 51, 82, 54 } },
          { "velocityNameLabel", { 912, 53, 82, 24 } },
          { "velocityValueLabel", { 904, 77, 82, 24 } },
          { "landButton", { 1000, 51, 82, 54 } },
          { "landNameLabel", { 1000, 53, 82, 24 } },
          { "landValueLabel", { 988, 77, 82, 24 } },
          { "infoBackground", { 736, 111, 346, 70 } },
          { "statsPanelHolder", { 746, 119, 324, 66 } },
          { "projectNameEditor", { 736, 201, 220, 24 } },
          { "viewReportButton", { 958, 198, 102, 34 } },
          { "exportReportButton", { 1058, 198, 28, 34 } },
          { "cutterIllustration", { 740, 242, 342, 216 } },
          { "playheadSpeedIcon", { 746, 466, 22, 18 } },
          { "backToLatheButton", { 976, 10, 110, 34 } } } },
    // groove mode at 1.25, page width 1370
    { true, 1.25f, 1370,
      { { "microscope", { 9, 8, 750, 599 } },
          { "markerLabel", { 774, 3, 115, 34 } },
          { "markerCombo", { 774, 37, 115, 30 } },
          { "magnificationLabel", { 774, 74, 115, 34 } },
          { "viewZoomDiscButton", { 774, 108, 40, 38 } },
          { "viewZoomThreeButton", { 812, 108, 40, 38 } },
          { "viewZoomOneButton", { 849, 108, 40, 38 } },
          { "viewZoomSlider", { 774, 146, 115, 25 } },
          { "zoomModeButton", { 774, 179, 57, 40 } },
          { "dollyModeButton", { 831, 179, 57, 40 } },
          { "camAngleLabel", { 774, 227, 115, 34 } },
          { "viewAngle10Button", { 774, 258, 40, 38 } },
          { "viewAngle15Button", { 812, 258, 40, 38 } },
          { "viewAngle90Button", { 849, 258, 40, 38 } },
          { "camAngleSlider", { 774, 296, 115, 25 } },
          { "lightLabel", { 774, 330, 63, 43 } },
          { "lightIllustration", { 774, 364, 115, 69 } },
          { "lightAngleSlider", { 774, 439, 115, 29 } },
          { "wireframeButton", { 774, 476, 115, 43 } },
          { "meshQualityLabel", { 774, 513, 113, 43 } },
          { "meshQualityCombo", { 777, 550, 115, 29 } },
          { "positionCaptionLabel", { 5, 618, 43, 34 } },
          { "positionValueLabel", { 48, 618, 78, 34 } },
          { "lengthLabel", { 126, 618, 100, 34 } },
          { "jumpToStartButton", { 226, 618, 38, 40 } },
          { "jumpToEndButton", { 261, 618, 38, 40 } },
          { "revolutionCaptionLabel", { 339, 618, 43, 34 } },
          { "revolutionValueLabel", { 382, 618, 60, 34 } },
          { "revolutionCountLabel", { 442, 618, 80, 34 } },
          { "grooveStepLeftButton", { 522, 618, 38, 40 } },
          { "grooveStepRightButton", { 557, 618, 38, 40 } },
          { "distanceLeftLabel", { 615, 618, 85, 34 } },
          { "distanceCentreLabel", { 700, 618, 85, 34 } },
          { "distanceRightLabel", { 785, 618, 85, 34 } },
          { "playheadSyncLabel", { 910, 618, 158, 34 } },
          { "playheadReadCoarseButton", { 1068, 618, 63, 40 } },
          { "playheadWriteCoarseButton", { 1129, 618, 63, 40 } },
          { "waveformZoomSlider", { 1212, 622, 150, 23 } },
          { "waveform", { 8, 656, 1355, 131 } },
          { "waveformRulers", { 8, 656, 1355, 152 } },
          { "playHeadOverlay", { 8, 654, 1355, 137 } },
          { "waveformScrollBar", { 8, 812, 1355, 13 } },
          { "titleLabel", { 920, 13, 138, 34 } },
          { "coarseModelRefreshButton", { 1058, 13, 38, 43 } },
          { "excursionButton", { 920, 64, 103, 68 } },
          { "excursionNameLabel", { 920, 67, 103, 30 } },
          { "excursionValueLabel", { 907, 97, 103, 30 } },
          { "widthButton", { 1030, 64, 103, 68 } },
          { "widthNameLabel", { 1030, 67, 103, 30 } },
          { "widthValueLabel", { 1017, 97, 103, 30 } },
          { "velocityButton", { 1140, 64, 103, 68 } },
          { "velocityNameLabel", { 1140, 67, 103, 30 } },
          { "velocityValueLabel", { 1130, 97, 103, 30 } },
          { "landButton", { 1250, 64, 103, 68 } },
          { "landNameLabel", { 1250, 67, 103, 30 } },
          { "landValueLabel", { 1235, 97, 103, 30 } },
          { "infoBackground", { 920, 140, 433, 88 } },
          { "statsPanelHolder", { 933, 150, 405, 83 } },
          { "projectNameEditor", { 920, 253, 275, 30 } },
          { "viewReportButton", { 1197, 249, 128, 43 } },
          { "exportReportButton", { 1322, 249, 35, 43 } },
          { "cutterIllustration", { 925, 303, 428, 270 } },
          { "playheadSpeedIcon", { 933, 583, 28, 23 } },
          { "backToLatheButton", { 1220, 13, 138, 43 } } } },
    // groove mode at 1.5, page width 1644
    { true, 1.5f, 1644,
      { { "microscope", { 11, 9, 900, 719 } },
          { "markerLabel", { 929, 3, 138, 41 } },
          { "markerCombo", { 929, 44, 138, 36 } },
          { "magnificationLabel", { 929, 88, 138, 41 } },
          { "viewZoomDiscButton", { 929, 129, 48, 45 } },
          { "viewZoomThreeButton", { 974, 129, 48, 45 } },
          { "viewZoomOneButton", { 1019, 129, 48, 45 } },
          { "viewZoomSlider", { 929, 174, 138, 30 } },
          { "zoomModeButton", { 929, 213, 69, 48 } },
          { "dollyModeButton", { 998, 213, 69, 48 } },
          { "camAngleLabel", { 929, 270, 138, 41 } },
          { "viewAngle10Button", { 929, 308, 48, 45 } },
          { "viewAngle15Button", { 974, 308, 48, 45 } },
          { "viewAngle90Button", { 1019, 308, 48, 45 } },
          { "camAngleSlider", { 929, 353, 138, 30 } },
          { "lightLabel", { 929, 394, 75, 51 } },
          { "lightIllustration", { 929, 435, 138, 83 } },
          { "lightAngleSlider", { 929, 525, 138, 35 } },
          { "wireframeButton", { 929, 569, 138, 51 } },
          { "meshQualityLabel", { 929, 613, 135, 51 } },
          { "meshQualityCombo", { 932, 657, 138, 35 } },
          { "positionCaptionLabel", { 6, 741, 51, 41 } },
          { "positionValueLabel", { 57, 741, 93, 41 } },
          { "lengthLabel", { 150, 741, 120, 41 } },
          { "jumpToStartButton", { 270, 741, 45, 48 } },
          { "jumpToEndButton", { 312, 741, 45, 48 } },
          { "revolutionCaptionLabel", { 405, 741, 51, 41 } },
          { "revolutionValueLabel", { 456, 741, 72, 41 } },
          { "revolutionCountLabel", { 528, 741, 96, 41 } },
          { "grooveStepLeftButton", { 624, 741, 45, 48 } },
          { "grooveStepRightButton", { 666, 741, 45, 48 } },
          { "distanceLeftLabel", { 735, 741, 102, 41 } },
          { "distanceCentreLabel", { 837, 741, 102, 41 } },
          { "distanceRightLabel", { 939, 741, 102, 41 } },
          { "playheadSyncLabel", { 1089, 741, 189, 41 } },
          { "playheadReadCoarseButton", { 1278, 741, 75, 48 } },
          { "playheadWriteCoarseButton", { 1351, 741, 75, 48 } },
          { "waveformZoomSlider", { 1455, 746, 180, 27 } },
          { "waveform", { 9, 788, 1626, 158 } },
          { "waveformRulers", { 9, 788, 1626, 184 } },
          { "playHeadOverlay", { 9, 787, 1626, 164 } },
          { "waveformScrollBar", { 9, 977, 1626, 15 } },
          { "titleLabel", { 1104, 15, 165, 41 } },
          { "coarseModelRefreshButton", { 1269, 15, 45, 51 } },
          { "excursionButton", { 1104, 77, 123, 82 } },
          { "excursionNameLabel", { 1104, 80, 123, 36 } },
          { "excursionValueLabel", { 1089, 116, 123, 36 } },
          { "widthButton", { 1236, 77, 123, 82 } },
          { "widthNameLabel", { 1236, 80, 123, 36 } },
          { "widthValueLabel", { 1221, 116, 123, 36 } },
          { "velocityButton", { 1368, 77, 123, 82 } },
          { "velocityNameLabel", { 1368, 80, 123, 36 } },
          { "velocityValueLabel", { 1356, 116, 123, 36 } },
          { "landButton", { 1500, 77, 123, 82 } },
          { "landNameLabel", { 1500, 80, 123, 36 } },
          { "landValueLabel", { 1482, 116, 123, 36 } },
          { "infoBackground", { 1104, 168, 519, 105 } },
          { "statsPanelHolder", { 1119, 180, 486, 99 } },
          { "projectNameEditor", { 1104, 303, 330, 36 } },
          { "viewReportButton", { 1437, 298, 153, 51 } },
          { "exportReportButton", { 1587, 298, 42, 51 } },
          { "cutterIllustration", { 1110, 363, 513, 324 } },
          { "playheadSpeedIcon", { 1119, 699, 33, 27 } },
          { "backToLatheButton", { 1464, 15, 165, 51 } } } },
    // disc mode at 1.0, page width 1096
    { false, 1.0f, 1096,
      { { "microscope", { 7, 6, 600, 479 } },
          { "markerLabel", { 619, 2, 92, 27 } },
          { "markerCombo", { 619, 29, 92, 24 } },
          { "magnificationLabel", { 619, 58, 92, 27 } },
          { "viewZoomDiscButton", { 619, 85, 32, 30 } },
          { "viewZoomThreeButton", { 649, 85, 32, 30 } },
          { "viewZoomOneButton", { 679, 85, 32, 30 } },
          { "viewZoomSlider", { 619, 115, 92, 20 } },
          { "zoomModeButton", { 619, 141, 46, 32 } },
          { "dollyModeButton", { 665, 141, 46, 32 } },
          { "camAngleLabel", { 619, 179, 92, 27 } },
          { "viewAngle10Button", { 619, 204, 32, 30 } },
          { "viewAngle15Button", { 649, 204, 32, 30 } },
          { "viewAngle90Button", { 679, 204, 32, 30 } },
          { "camAngleSlider", { 619, 234, 92, 20 } },
          { "positionCaptionLabel", { 4, 494, 34, 27 } },
          { "positionValueLabel", { 38, 494, 62, 27 } },
          { "lengthLabel", { 100, 494, 80, 27 } },
          { "jumpToStartButton", { 180, 494, 30, 32 } },
          { "jumpToEndButton", { 208, 494, 30, 32 } },
          { "revolutionCaptionLabel", { 270, 494, 34, 27 } },
          { "revolutionValueLabel", { 304, 494, 48, 27 } },
          { "revolutionCountLabel", { 352, 494, 64, 27 } },
          { "grooveStepLeftButton", { 416, 494, 30, 32 } },
          { "grooveStepRightButton", { 444, 494, 30, 32 } },
          { "distanceLeftLabel", { 490, 494, 68, 27 } },
          { "distanceCentreLabel", { 558, 494, 68, 27 } },
          { "distanceRightLabel", { 626, 494, 68, 27 } },
          { "playheadSyncLabel", { 726, 494, 126, 27 } },
          { "playheadReadCoarseButton", { 852, 494, 50, 32 } },
          { "playheadWriteCoarseButton", { 901, 494, 50, 32 } },
          { "waveformZoomSlider", { 970, 497, 120, 18 } },
          { "waveform", { 6, 525, 1084, 105 } },
          { "waveformRulers", { 6, 525, 1084, 122 } },
          { "playHeadOverlay", { 6, 524, 1084, 109 } },
          { "waveformScrollBar", { 6, 650, 1084, 10 } },
          { "titleLabel", { 736, 10, 110, 27 } },
          { "discSideCombo", { 846, 12, 60, 24 } },
          { "coarseModelRefreshButton", { 910, 10, 30, 34 } },
          { "excursionButton", { 736, 51, 82, 54 } },
          { "excursionNameLabel", { 736, 53, 82, 24 } },
          { "excursionValueLabel", { 726, 77, 82, 24 } },
          { "widthButton", { 824, 51, 82, 54 } },
          { "widthNameLabel", { 824, 53, 82, 24 } },
          { "widthValueLabel", { 814, 77, 82, 24 } },
          { "velocityButton", { 912, 51, 82, 54 } },
          { "velocityNameLabel", { 912, 53, 82, 24 } },
          { "velocityValueLabel", { 904, 77, 82, 24 } },
          { "landButton", { 1000, 51, 82, 54 } },
          { "landNameLabel", { 1000, 53, 82, 24 } },
          { "landValueLabel", { 988, 77, 82, 24 } },
          { "infoBackground", { 736, 111, 346, 274 } },
          { "histogram", { 749, 127, 320, 106 } },
          { "histogramMarker", { 741, 235, 336, 20 } },
          { "histogramValueLabel", { 989, 123, 80, 27 } },
          { "statsPanelHolder", { 746, 255, 324, 66 } },
          { "heatmapLabel", { 746, 321, 100, 27 } },
          { "greaterThanLabel", { 746, 346, 86, 27 } },
          { "threshold", { 832, 348, 68, 24 } },
          { "projectNameEditor", { 736, 395, 220, 24 } },
          { "zoneColourCircle", { 908, 355, 10, 10 } },
          { "viewReportButton", { 958, 392, 102, 34 } },
          { "exportReportButton", { 1058, 392, 28, 34 } },
          { "cutterIllustration", { 740, 242, 342, 216 } },
          { "playheadSpeedIcon", { 746, 466, 22, 18 } },
          { "backToLatheButton", { 976, 10, 110, 34 } } } },
    // disc mode at 1.25, page width 1370
    { false, 1.25f, 1370,
      { { "microscope", { 9, 8, 750, 599 } },
          { "markerLabel", { 774, 3, 115, 34 } },
          { "markerCombo", { 774, 37, 115, 30 } },
          { "magnificationLabel", { 774, 74, 115, 34 } },
          { "viewZoomDiscButton", { 774, 108, 40, 38 } },
          { "viewZoomThreeButton", { 812, 108, 40, 38 } },
          { "viewZoomOneButton", { 849, 108, 40, 38 } },
          { "viewZoomSlider", { 774, 146, 115, 25 } },
          { "zoomModeButton", { 774, 179, 57, 40 } },
          { "dollyModeButton", { 831, 179, 57, 40 } },
          { "camAngleLabel", { 774, 227, 115, 34 } },
          { "viewAngle10Button", { 774, 258, 40, 38 } },
          { "viewAngle15Button", { 812, 258, 40, 38 } },
          { "viewAngle90Button", { 849, 258, 40, 38 } },
          { "camAngleSlider", { 774, 296, 115, 25 } },
          { "positionCaptionLabel", { 5, 618, 43, 34 } },
          { "positionValueLabel", { 48, 618, 78, 34 } },
          { "lengthLabel", { 126, 618, 100, 34 } },
          { "jumpToStartButton", { 226, 618, 38, 40 } },
          { "jumpToEndButton", { 261, 618, 38, 40 } },
          { "revolutionCaptionLabel", { 339, 618, 43, 34 } },
          { "revolutionValueLabel", { 382, 618, 60, 34 } },
          { "revolutionCountLabel", { 442, 618, 80, 34 } },
          { "grooveStepLeftButton", { 522, 618, 38, 40 } },
          { "grooveStepRightButton", { 557, 618, 38, 40 } },
          { "distanceLeftLabel", { 615, 618, 85, 34 } },
          { "distanceCentreLabel", { 700, 618, 85, 34 } },
          { "distanceRightLabel", { 785, 618, 85, 34 } },
          { "playheadSyncLabel", { 910, 618, 158, 34 } },
          { "playheadReadCoarseButton", { 1068, 618, 63, 40 } },
          { "playheadWriteCoarseButton", { 1129, 618, 63, 40 } },
          { "waveformZoomSlider", { 1212, 622, 150, 23 } },
          { "waveform", { 8, 656, 1355, 131 } },
          { "waveformRulers", { 8, 656, 1355, 152 } },
          { "playHeadOverlay", { 8, 654, 1355, 137 } },
          { "waveformScrollBar", { 8, 812, 1355, 13 } },
          { "titleLabel", { 920, 13, 138, 34 } },
          { "discSideCombo", { 1058, 16, 75, 30 } },
          { "coarseModelRefreshButton", { 1138, 13, 38, 43 } },
          { "excursionButton", { 920, 64, 103, 68 } },
          { "excursionNameLabel", { 920, 67, 103, 30 } },
          { "excursionValueLabel", { 907, 97, 103, 30 } },
          { "widthButton", { 1030, 64, 103, 68 } },
          { "widthNameLabel", { 1030, 67, 103, 30 } },
          { "widthValueLabel", { 1017, 97, 103, 30 } },
          { "velocityButton", { 1140, 64, 103, 68 } },
          { "velocityNameLabel", { 1140, 67, 103, 30 } },
          { "velocityValueLabel", { 1130, 97, 103, 30 } },
          { "landButton", { 1250, 64, 103, 68 } },
          { "landNameLabel", { 1250, 67, 103, 30 } },
          { "landValueLabel", { 1235, 97, 103, 30 } },
          { "infoBackground", { 920, 140, 433, 343 } },
          { "histogram", { 936, 160, 400, 133 } },
          { "histogramMarker", { 926, 296, 420, 25 } },
          { "histogramValueLabel", { 1236, 155, 100, 34 } },
          { "statsPanelHolder", { 933, 321, 405, 83 } },
          { "heatmapLabel", { 933, 404, 125, 34 } },
          { "greaterThanLabel", { 933, 435, 108, 34 } },
          { "threshold", { 1041, 438, 85, 30 } },
          { "projectNameEditor", { 920, 496, 275, 30 } },
          { "zoneColourCircle", { 1136, 447, 13, 13 } },
          { "viewReportButton", { 1197, 492, 128, 43 } },
          { "exportReportButton", { 1322, 492, 35, 43 } },
          { "cutterIllustration", { 925, 303, 428, 270 } },
          { "playheadSpeedIcon", { 933, 583, 28, 23 } },
          { "backToLatheButton", { 1220, 13, 138, 43 } } } },
    // disc mode at 1.5, page width 1644
    { false, 1.5f, 1644,
      { { "microscope", { 11, 9, 900, 719 } },
          { "markerLabel", { 929, 3, 138, 41 } },
          { "markerCombo", { 929, 44, 138, 36 } },
          { "magnificationLabel", { 929, 88, 138, 41 } },
          { "viewZoomDiscButton", { 929, 129, 48, 45 } },
          { "viewZoomThreeButton", { 974, 129, 48, 45 } },
          { "viewZoomOneButton", { 1019, 129, 48, 45 } },
          { "viewZoomSlider", { 929, 174, 138, 30 } },
          { "zoomModeButton", { 929, 213, 69, 48 } },
          { "dollyModeButton", { 998, 213, 69, 48 } },
          { "camAngleLabel", { 929, 270, 138, 41 } },
          { "viewAngle10Button", { 929, 308, 48, 45 } },
          { "viewAngle15Button", { 974, 308, 48, 45 } },
          { "viewAngle90Button", { 1019, 308, 48, 45 } },
          { "camAngleSlider", { 929, 353, 138, 30 } },
          { "positionCaptionLabel", { 6, 741, 51, 41 } },
          { "positionValueLabel", { 57, 741, 93, 41 } },
          { "lengthLabel", { 150, 741, 120, 41 } },
          { "jumpToStartButton", { 270, 741, 45, 48 } },
          { "jumpToEndButton", { 312, 741, 45, 48 } },
          { "revolutionCaptionLabel", { 405, 741, 51, 41 } },
          { "revolutionValueLabel", { 456, 741, 72, 41 } },
          { "revolutionCountLabel", { 528, 741, 96, 41 } },
          { "grooveStepLeftButton", { 624, 741, 45, 48 } },
          { "grooveStepRightButton", { 666, 741, 45, 48 } },
          { "distanceLeftLabel", { 735, 741, 102, 41 } },
          { "distanceCentreLabel", { 837, 741, 102, 41 } },
          { "distanceRightLabel", { 939, 741, 102, 41 } },
          { "playheadSyncLabel", { 1089, 741, 189, 41 } },
          { "playheadReadCoarseButton", { 1278, 741, 75, 48 } },
          { "playheadWriteCoarseButton", { 1351, 741, 75, 48 } },
          { "waveformZoomSlider", { 1455, 746, 180, 27 } },
          { "waveform", { 9, 788, 1626, 158 } },
          { "waveformRulers", { 9, 788, 1626, 184 } },
          { "playHeadOverlay", { 9, 787, 1626, 164 } },
          { "waveformScrollBar", { 9, 977, 1626, 15 } },
          { "titleLabel", { 1104, 15, 165, 41 } },
          { "discSideCombo", { 1269, 18, 90, 36 } },
          { "coarseModelRefreshButton", { 1365, 15, 45, 51 } },
          { "excursionButton", { 1104, 77, 123, 82 } },
          { "excursionNameLabel", { 1104, 80, 123, 36 } },
          { "excursionValueLabel", { 1089, 116, 123, 36 } },
          { "widthButton", { 1236, 77, 123, 82 } },
          { "widthNameLabel", { 1236, 80, 123, 36 } },
          { "widthValueLabel", { 1221, 116, 123, 36 } },
          { "velocityButton", { 1368, 77, 123, 82 } },
          { "velocityNameLabel", { 1368, 80, 123, 36 } },
          { "velocityValueLabel", { 1356, 116, 123, 36 } },
          { "landButton", { 1500, 77, 123, 82 } },
          { "landNameLabel", { 1500, 80, 123, 36 } },
          { "landValueLabel", { 1482, 116, 123, 36 } },
          { "infoBackground", { 1104, 168, 519, 411 } },
          { "histogram", { 1124, 192, 480, 159 } },
          { "histogramMarker", { 1112, 354, 504, 30 } },
          { "histogramValueLabel", { 1484, 186, 120, 41 } },
          { "statsPanelHolder", { 1119, 384, 486, 99 } },
          { "heatmapLabel", { 1119, 483, 150, 41 } },
          { "greaterThanLabel", { 1119, 521, 129, 41 } },
          { "threshold", { 1248, 524, 102, 36 } },
          { "projectNameEditor", { 1104, 594, 330, 36 } },
          { "zoneColourCircle", { 1362, 535, 15, 15 } },
          { "viewReportButton", { 1437, 589, 153, 51 } },
          { "exportReportButton", { 1587, 589, 42, 51 } },
          { "cutterIllustration", { 1110, 363, 513, 324 } },
          { "playheadSpeedIcon", { 1119, 699, 33, 27 } },
          { "backToLatheButton", { 1464, 15, 165, 51 } } } },
};
} // namespace

// Runs the whole table, then checks a few members whose place follows from another member and
// which therefore have no rows of their own. Those relations are tested against the live
// components, so together with the table they fix absolute positions without repeating figures for
// all six cases.
TEST (InspectionPageLayout, EveryChildIsPlacedForBothModesAtEveryScale)
{
    // The cases share nothing but the table, so their order is free, though a failed ASSERT in one
    // of them ends the test and leaves the later cases unrun.
    for (const auto& c : layoutCases)
    {
        // A new fixture for each case keeps bounds and visibility set by an earlier mode or scale
        // from leaking into this one. Reusing one page would let a member that layout forgot to
        // place pass on its old position.
        PageFixture f;
        // This call produces all the bounds read below, so it must come first.
        f.layOut (c.groove, c.scale);
        // The width is asserted before the rectangles because right-hand members depend on it.
        // With a wrong page width they would all fail at once and hide the real cause, so the test
        // stops here instead.
        ASSERT_EQ (f.page.getWidth(), c.width);
        // Goes through the names listed for this case only, so members that belong to the other
        // mode are not looked up.
        for (const auto& [name, expected] : c.bounds)
        {
            // The lookup happens after layOut and against this case's own page, as the pointers
            // are valid only while the fixture lives.
            auto* member = memberNamed (f.page, name);
            // This must be an ASSERT, because the next check dereferences the pointer. A typing
            // error in the table thus ends the test with the offending name and doesn't crash it.
            ASSERT_NE (member, nullptr) << name;
            // The position and size are compared together, relative to the component's parent. A
            // mismatch doesn't stop the loop, so one run reports every misplaced member of the
            // case, and the message carries the name, mode and scale needed to find the row.
            EXPECT_EQ (member->getBounds(), expected) << name << (c.groove ? " groove " : " disc ") << c.scale;
        }
        // Both panels must fill statsPanelHolder. The comparison is with its local bounds, which
        // start at 0, 0, so at scale 1.0 the panels are expected at 0, 0, 324, 66 and not at the
        // holder's own 746, 119 or 746, 255 in the page. Both addresses must have the same type
        // for the braced list to compile.
        for (auto* panel : { &f.page.excursionPanel, &f.page.landPanel })
            EXPECT_EQ (panel->getBounds(), f.page.statsPanelHolder.getLocalBounds());
        // The groove and coarse variants of the read button occupy the same spot. The coarse one
        // is already pinned by the table, at 852, 494, 50, 32 for scale 1.0, so equality pins the
        // groove one as well.
        EXPECT_EQ (f.page.playheadReadGrooveButton.getBounds(), f.page.playheadReadCoarseButton.getBounds());
        // The same holds for the write pair, which shares 901, 494, 50, 32 at scale 1.0.
        EXPECT_EQ (f.page.playheadWriteGrooveButton.getBounds(), f.page.playheadWriteCoarseButton.getBounds());
        // The slider must start exactly where the icon ends, with neither gap nor overlap; its y,
        // width and height are not checked. The edge comes from the icon's rounded bounds: at 1.25
        // that is 933 + 28 = 961, whereas scaling the edge at 1.0, 746 + 22 = 768, would give 960.
        EXPECT_EQ (f.page.playheadSpeedSlider.getBounds().getX(), f.page.playheadSpeedIcon.getRight());
        // Adding 0.5 before the cast rounds a positive value to the nearest integer, which gives
        // 16, 20 and 24 for the three scales. The margin is a plain field of the rulers and not
        // part of their bounds, so the table can't cover it.
        EXPECT_EQ (f.page.waveformRulers.bottomMargin, (int) (16.0f * c.scale + 0.5f));
    }
}

// The revolution readouts of a long side (1560 turns in 20 minutes at 78 rpm) fit whole.
TEST (InspectionPageLayout, TheRevolutionReadoutsFitFourDigits)
{
    // Each scale is tried separately because label widths are rounded to whole pixels while the
    // font height is not, so text that fits at one scale need not fit at another.
    for (const float scale : { 1.0f, 1.25f, 1.5f })
    {
        // A fresh page is used per scale, so that the label widths belong to this scale alone.
        PageFixture f;
        // Disc mode is enough here: the table gives both readouts the same bounds in either mode,
        // for example widths of 48 and 64 at 1.0.
        f.layOut (false, scale);
        // The font is built here and not read from the labels, so the height of 15.5 must be kept
        // in step with the one the readouts are drawn in; otherwise the test measures the wrong
        // text. It comes to 15.5, 19.375 and 23.25 for the three scales.
        const auto font = makeBoldFont (15.5f * scale);
        // The widest text is measured for each label: four digits with one decimal, and for the
        // count also the slash and two spaces in front. The room available is the label's width
        // less its left border counted twice, which takes the right border to be equal; an exact
        // fit passes. std::pair turns both literals into const char*, so the two pairs have one
        // type and can stand in the same braced list despite their different lengths.
        for (const auto& [label, text] : { std::pair (&f.page.revolutionValueLabel, "9999.9"),
                                           std::pair (&f.page.revolutionCountLabel, "/  9999.9") })
            EXPECT_LE (font.getStringWidthFloat (text), (float) (label->getWidth() - 2 * label->getBorderSize().getLeft()))
                << text << " at " << scale;
    }
}

// Compares every direct child of the page before and after a widening of 100 pixels. Each child
// has to fall into one of three groups: shifted by the full 100, stretched by the full 100, or
// untouched. As the loop covers all children and not a fixed list, a newly added child is expected
// to stay put until it is named in one of the two sets.
TEST (InspectionPageLayout, WideningMovesOnlyTheRightHandControlsAndWidensTheWaveform)
{
    // One page is used throughout this test, since the point is how an existing layout reacts to a
    // new size.
    PageFixture f;
    // Starts from the disc layout at 1.0, where the page is 1096 wide.
    f.layOut (false, 1.0f);
    // Keyed by address, which works without names and stays valid because the fixture outlives the
    // map's use.
    std::map<juce::Component*, juce::Rectangle<int>> before;
    // The rectangles are copied now, as the resize below overwrites the bounds held by the
    // components. Hidden children are among them too, so they must obey the same rule.
    for (auto* child : f.page.getChildren())
        before[child] = child->getBounds();

    // 1196 is the old width of 1096 plus 100, which is where the 100 in the checks below comes
    // from; change them together. The new size makes JUCE call the page's resized() before setSize
    // returns, so the bounds can be read straight away.
    f.page.setSize (1196, 664);
    // These keep their distance to the right edge of the page. viewReportButton, for example, goes
    // from x 958 to x 1058 with its size unchanged.
    const std::set<juce::Component*> moving = { &f.page.viewReportButton, &f.page.exportReportButton, &f.page.backToLatheButton,
                                                &f.page.waveformZoomSlider };
    // These keep their left edge and the margin on the right. The waveform starts at x 6 both
    // times and grows from 1084 to 1184, so it ends 6 short of the page edge before and after. All
    // four must grow alike, or the rulers, the playhead and the scroll bar would no longer line up
    // with the waveform.
    const std::set<juce::Component*> widening = { &f.page.waveform, &f.page.waveformRulers, &f.page.playHeadOverlay,
                                                  &f.page.waveformScrollBar };
    // Only direct children are visited, so a component named in a set is checked only if the page
    // itself is its parent.
    for (auto* child : f.page.getChildren())
    {
        // A child missing from the snapshot would get an empty rectangle from the map's
        // operator[], and would then fail the comparison if it had been given real bounds.
        const auto was = before[child], now = child->getBounds();
        // The sets have no member in common, so the order of the branches doesn't matter. A shift
        // must leave y, width and height alone, and a stretch must leave x, y and height alone,
        // because whole rectangles are compared.
        if (moving.count (child))
            EXPECT_EQ (now, was.translated (100, 0));
        else if (widening.count (child))
            EXPECT_EQ (now, was.withWidth (was.getWidth() + 100));
        else
            EXPECT_EQ (now, was) << child->getName();
    }
}

// Covers two variations of the disc layout at 1.0 that the table doesn't hold, using one page for
// both. The circle is checked first, with the side box not yet hidden by the test, and the refresh
// button afterwards.
TEST (InspectionPageLayout, DiscModeBeforeTheThresholdControlsArriveAndWithoutTheSideBox)
{
    // This is the one test that passes false to the fixture, where the others use its default.
    PageFixture f (false);
    f.layOut (false, 1.0f);
    // The expected place is the same as in the disc case of the table at 1.0. There the threshold
    // ends at 832 + 68 = 900, the circle begins 8 further right, and its 10 pixels are centred on
    // the threshold's 24: 348 + 7 = 355. The circle must reach this spot here as well, so it can't
    // depend on what the default fixture provides.
    EXPECT_EQ (f.page.zoneColourCircle.getBounds(), juce::Rectangle<int> (908, 355, 10, 10));

    // A side box the editor hid leaves the refresh button on the title's right edge.
    f.page.discSideCombo.setVisible (false);
    // Hiding a child doesn't change the page's size, so the layout is run again by hand; without
    // this call the button would still have its earlier bounds.
    f.page.resized();
    // The title ends at 736 + 110 = 846, which is now the button's x, as in groove mode. With the
    // side box showing, the button stands at 846 + 60 + 4 = 910, past the box's width and a gap.
    EXPECT_EQ (f.page.coarseModelRefreshButton.getBounds(), juce::Rectangle<int> (846, 10, 30, 34));
}
