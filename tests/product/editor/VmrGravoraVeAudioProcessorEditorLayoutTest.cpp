/*
 * Pins the editor's layout to literal pixel figures at the three interface scales, then checks by
 * painting that texts line up and nothing covers them. A test takes a fresh editor from the
 * fixture, writes state straight into its fields, triggers a layout and compares the resulting
 * bounds. State has to be set before the layout call that reads it. Asking for the scale already
 * in use runs no layout pass, so several tests call resized() or a single layout function
 * themselves. The later tests work on images: they find the rows that hold ink and compare those
 * rows between components.
 */
#include <functional>
#include <map>
#include <vector>

#include "ProductEditorFixture.h"
#include "product/editor/SideSpanNote.h"
#include "support/ComponentPainter.h"

namespace
{
using ProductEditorLayoutTest = ProductEditorFixture;

// One component's expected place at the three scales. The figures are what getBounds() returns, so
// they are relative to the component's own parent. Rows with equal figures, such as
// grooveWidthCaption and trackingAngleButton at 13, 50, therefore need not overlap on screen.
struct Row
{
    // Has to match a key in componentsByName exactly, because the test looks the component up by
    // this text and also prints it when a check fails.
    const char* name;
    // The larger figures can't be had by multiplying the first one. Halves round up, so a height
    // of 26 becomes 32.5 and then 33 at 125 %. A position made of several lengths gathers such
    // roundings: discDurationDiameterLabel starts at 408, and 408 * 1.25 is 510, yet its row holds
    // 511.
    juce::Rectangle<int> bounds[3]; // at 100, 125 and 150 %
};

// Every placed component, with one explicit side and the disc time setup closed. Each
// length is scaled on its own and the results are added (688 at 150 %, not 687); the
// heights of the two pop-up panels are scaled as one length each.
const Row rows[] = {
        { "addDiscSideButton", { { 297, 14, 28, 26 }, { 372, 18, 35, 33 }, { 446, 21, 42, 39 } } },
        { "deleteDiscSideButton", { { 297, 35, 28, 26 }, { 372, 44, 35, 33 }, { 446, 52, 42, 39 } } },
        { "discCapacityCaption", { { 558, 8, 110, 29 }, { 698, 10, 138, 36 }, { 837, 12, 165, 44 } } },
        { "discCapacityValueLabel", { { 558, 28, 110, 29 }, { 698, 35, 138, 36 }, { 837, 42, 165, 44 } } },
        { "discCapacityDistanceLabel", { { 558, 47, 110, 29 }, { 698, 59, 138, 36 }, { 837, 71, 165, 44 } } },
        { "discConsumptionCaption", { { 660, 8, 90, 29 }, { 825, 10, 113, 36 }, { 990, 12, 135, 44 } } },
        { "discConsumptionValue", { { 660, 28, 90, 29 }, { 825, 35, 113, 36 }, { 990, 42, 135, 44 } } },
        { "turntable", { { 586, 90, 449, 101 }, { 733, 113, 561, 126 }, { 879, 135, 674, 152 } } },
        { "microscopeButton", { { 803, 14, 152, 48 }, { 1004, 18, 190, 60 }, { 1204, 21, 228, 72 } } },
        { "coarseModelButton", { { 955, 14, 128, 48 }, { 1194, 18, 160, 60 }, { 1432, 21, 192, 72 } } },
        { "modelProgressBar", { { 959, 62, 120, 2 }, { 1199, 78, 150, 3 }, { 1438, 93, 180, 3 } } },
        { "playheadCaption", { { 18, 79, 140, 29 }, { 23, 99, 175, 36 }, { 27, 119, 210, 44 } } },
        { "dawSyncButton", { { 116, 79, 50, 34 }, { 145, 99, 63, 43 }, { 174, 119, 75, 51 } } },
        { "manualSyncButton", { { 165, 79, 60, 34 }, { 206, 99, 75, 43 }, { 248, 119, 90, 51 } } },
        { "discTypeCaption", { { 324, 79, 104, 29 }, { 405, 99, 130, 36 }, { 486, 119, 156, 44 } } },
        { "playheadProgressBar", { { 18, 124, 510, 14 }, { 23, 155, 638, 18 }, { 27, 187, 765, 21 } } },
        { "discDiameterCombo", { { 412, 79, 46, 29 }, { 516, 99, 58, 36 }, { 618, 119, 69, 44 } } },
        { "discRPMCombo", { { 460, 79, 64, 29 }, { 576, 99, 80, 36 }, { 690, 119, 96, 44 } } },
        { "previewBufferLabel", { { 503, 616, 100, 40 }, { 629, 770, 125, 50 }, { 755, 924, 150, 60 } } },
        { "playheadTooltip", { { 8, 48, 530, 78 }, { 10, 60, 663, 98 }, { 12, 73, 795, 117 } } },
        { "fixedPositionSlider", { { 14, 121, 518, 20 }, { 18, 151, 648, 26 }, { 21, 182, 777, 31 } } },
        { "fixedPositionValue", { { 14, 140, 100, 29 }, { 18, 175, 125, 36 }, { 21, 211, 150, 44 } } },
        { "discPositionValue", { { 14, 140, 100, 29 }, { 18, 175, 125, 36 }, { 21, 211, 150, 44 } } },
        { "discPositionDiameterLabel", { { 18, 160, 120, 29 }, { 23, 200, 150, 36 }, { 27, 241, 180, 44 } } },
        { "discDurationLabel", { { 382, 140, 100, 29 }, { 478, 175, 125, 36 }, { 573, 211, 150, 44 } } },
        { "discDurationDiameterLabel", { { 408, 160, 120, 29 }, { 511, 200, 150, 36 }, { 612, 241, 180, 44 } } },
        { "discTimeSetup", { { 482, 144, 50, 26 }, { 603, 180, 63, 33 }, { 723, 217, 75, 39 } } },
        { "discStartValue", { { 14, 140, 100, 29 }, { 18, 175, 125, 36 }, { 21, 211, 150, 44 } } },
        { "discStartCaption", { { 18, 160, 100, 29 }, { 23, 200, 125, 36 }, { 27, 241, 150, 44 } } },
        { "discStartSetButton", { { 110, 144, 50, 26 }, { 138, 180, 63, 33 }, { 165, 217, 75, 39 } } },
        { "discEndValue", { { 382, 140, 100, 29 }, { 478, 175, 125, 36 }, { 573, 211, 150, 44 } } },
        { "discEndCaption", { { 378, 160, 100, 29 }, { 473, 200, 125, 36 }, { 567, 241, 150, 44 } } },
        { "discEndSetButton", { { 344, 144, 50, 26 }, { 430, 180, 63, 33 }, { 516, 217, 75, 39 } } },
        { "discTimeConfirm", { { 344, 166, 50, 26 }, { 430, 208, 63, 33 }, { 516, 250, 75, 39 } } },
        { "positionValue", { { 210, 140, 100, 29 }, { 263, 175, 125, 36 }, { 315, 211, 150, 44 } } },
        { "positionCaption", { { 210, 160, 100, 29 }, { 263, 200, 125, 36 }, { 315, 241, 150, 44 } } },
        { "editMarkerButton", { { 170, 144, 130, 26 }, { 213, 180, 163, 33 }, { 255, 217, 195, 39 } } },
        { "addMarkerButton", { { 298, 144, 28, 26 }, { 373, 180, 35, 33 }, { 447, 217, 42, 39 } } },
        { "markerCountdownLabel", { { 170, 164, 156, 26 }, { 213, 205, 195, 33 }, { 255, 247, 234, 39 } } },
        { "preprocessorActiveButton", { { 15, 218, 458, 34 }, { 19, 273, 573, 43 }, { 23, 327, 688, 51 } } },
        { "excursionHPFActiveButton", { { 15, 262, 148, 34 }, { 19, 328, 185, 43 }, { 23, 393, 222, 51 } } },
        { "excursionHPFreqSlider", { { 37, 301, 98, 98 }, { 47, 378, 123, 123 }, { 56, 452, 147, 147 } } },
        { "excursionSlopeCombo", { { 45, 397, 82, 25 }, { 57, 498, 103, 31 }, { 68, 596, 123, 38 } } },
        { "ellipticalHPFActiveButton", { { 170, 262, 148, 34 }, { 213, 328, 185, 43 }, { 256, 393, 222, 51 } } },
        { "ellipticalHPFreqSlider", { { 192, 301, 98, 98 }, { 241, 378, 123, 123 }, { 289, 452, 147, 147 } } },
        { "ellipticalSlopeCombo", { { 200, 397, 82, 25 }, { 251, 498, 103, 31 }, { 301, 596, 123, 38 } } },
        { "velocityLPFActiveButton", { { 325, 262, 148, 34 }, { 407, 328, 185, 43 }, { 489, 393, 222, 51 } } },
        { "velocityLPFreqSlider", { { 347, 301, 98, 98 }, { 435, 378, 123, 123 }, { 522, 452, 147, 147 } } },
        { "velocitySlopeCombo", { { 355, 397, 82, 25 }, { 445, 498, 103, 31 }, { 534, 596, 123, 38 } } },
        { "sineToGeometryGraph", { { 11, 430, 477, 230 }, { 14, 538, 597, 288 }, { 17, 645, 717, 345 } } },
        { "sineToGeometryDisplay", { { 11, 464, 457, 196 }, { 14, 580, 572, 245 }, { 17, 696, 687, 294 } } },
        { "meterBackground", { { 617, 256, 378, 436 }, { 771, 320, 473, 545 }, { 926, 384, 567, 654 } } },
        { "latheActiveButton", { { 629, 218, 332, 34 }, { 786, 273, 415, 43 }, { 944, 327, 498, 51 } } },
        { "latheModelButton", { { 959, 218, 32, 34 }, { 1198, 273, 40, 43 }, { 1439, 327, 48, 51 } } },
        { "inputTrimCaption", { { 501, 221, 40, 25 }, { 626, 276, 50, 31 }, { 752, 332, 60, 38 } } },
        { "inputTrimSlider", { { 525, 222, 54, 25 }, { 656, 277, 68, 31 }, { 788, 334, 81, 38 } } },
        { "outputOverLED", { { 577, 222, 26, 26 }, { 721, 277, 33, 33 }, { 866, 334, 39, 39 } } },
        { "discCutTitle", { { 496, 277, 110, 27 }, { 620, 346, 138, 34 }, { 744, 416, 165, 41 } } },
        { "latheGainSlider", { { 496, 308, 110, 110 }, { 620, 385, 138, 138 }, { 744, 463, 165, 165 } } },
        { "latheStereoSlider", { { 505, 434, 92, 92 }, { 631, 543, 115, 115 }, { 758, 652, 138, 138 } } },
        { "latheStereoMeter", { { 494, 530, 116, 50 }, { 617, 663, 146, 63 }, { 741, 796, 174, 75 } } },
        { "outputLevelScale", { { 278, 0, 36, 292 }, { 348, 0, 45, 366 }, { 417, 0, 54, 438 } } },
        { "outputLevelMeter", { { 318, 0, 52, 292 }, { 398, 0, 65, 366 }, { 477, 0, 78, 438 } } },
        { "latheMeterPitch", { { 2, 0, 286, 92 }, { 3, 0, 357, 115 }, { 3, 0, 429, 138 } } },
        { "latheMeterWidth", { { 2, 102, 286, 92 }, { 3, 128, 357, 115 }, { 3, 153, 429, 138 } } },
        { "latheMeterVelocity", { { 2, 204, 286, 92 }, { 3, 256, 357, 115 }, { 3, 306, 429, 138 } } },
        { "latheMeterBoxTemp", { { 14, 304, 86, 94 }, { 18, 381, 108, 118 }, { 21, 456, 129, 141 } } },
        { "latheMeterBoxCurrentL", { { 104, 304, 86, 45 }, { 131, 381, 108, 56 }, { 156, 456, 129, 67 } } },
        { "latheMeterBoxCurrentR", { { 104, 353, 86, 45 }, { 131, 442, 108, 56 }, { 156, 529, 129, 67 } } },
        { "latheMeterBoxTHD", { { 194, 304, 86, 45 }, { 244, 381, 108, 56 }, { 291, 456, 129, 67 } } },
        { "latheMeterBoxSNR", { { 194, 353, 86, 45 }, { 244, 442, 108, 56 }, { 291, 529, 129, 67 } } },
        { "outputMeterA", { { 284, 304, 86, 45 }, { 357, 381, 108, 56 }, { 426, 456, 129, 67 } } },
        { "outputMeterB", { { 284, 353, 86, 45 }, { 357, 442, 108, 56 }, { 426, 529, 129, 67 } } },
        { "breakerIndicator", { { 14, 304, 360, 94 }, { 18, 381, 452, 118 }, { 21, 456, 540, 141 } } },
        { "monitorTitle", { { 1009, 219, 80, 27 }, { 1261, 274, 100, 34 }, { 1514, 329, 120, 41 } } },
        { "bypassButton", { { 1019, 258, 60, 34 }, { 1274, 323, 75, 43 }, { 1529, 387, 90, 51 } } },
        { "monitorLatheCaption", { { 1019, 287, 60, 34 }, { 1274, 360, 75, 43 }, { 1529, 431, 90, 51 } } },
        { "monitorAButton", { { 1019, 314, 60, 34 }, { 1274, 394, 75, 43 }, { 1529, 472, 90, 51 } } },
        { "monitorBButton", { { 1019, 343, 60, 34 }, { 1274, 431, 75, 43 }, { 1529, 516, 90, 51 } } },
        { "pickupActiveButton", { { 1019, 372, 60, 34 }, { 1274, 468, 75, 43 }, { 1529, 560, 90, 51 } } },
        { "pickupType", { { 1021, 403, 54, 27 }, { 1277, 507, 68, 34 }, { 1532, 607, 81, 41 } } },
        { "pickupDeltaButton", { { 1019, 432, 60, 34 }, { 1274, 544, 75, 43 }, { 1529, 651, 90, 51 } } },
        { "defectsActiveButton", { { 1019, 475, 60, 34 }, { 1274, 598, 75, 43 }, { 1529, 716, 90, 51 } } },
        { "defectsEditButton", { { 1019, 504, 60, 34 }, { 1274, 635, 75, 43 }, { 1529, 760, 90, 51 } } },
        { "simpleConfigPanel", { { 651, 252, 340, 145 }, { 811, 316, 427, 181 }, { 977, 378, 510, 218 } } },
        { "defectsPanel", { { 651, 252, 340, 318 }, { 812, 316, 427, 398 }, { 977, 378, 510, 477 } } },
        { "grooveWidthCaption", { { 13, 50, 197, 27 }, { 17, 63, 246, 34 }, { 20, 75, 295, 41 } } },
        { "grooveWidthCombo", { { 220, 50, 100, 27 }, { 276, 63, 125, 34 }, { 330, 75, 150, 41 } } },
        { "pitchModeCaption", { { 13, 91, 197, 27 }, { 17, 115, 246, 34 }, { 20, 137, 295, 41 } } },
        { "pitchModeCombo", { { 220, 91, 100, 27 }, { 276, 115, 125, 34 }, { 330, 137, 150, 41 } } },
        { "trackingAngleButton", { { 13, 50, 197, 27 }, { 17, 63, 246, 34 }, { 20, 75, 295, 41 } } },
        { "trackingAngleSlider", { { 220, 50, 100, 27 }, { 276, 63, 125, 34 }, { 330, 75, 150, 41 } } },
        { "wearButton", { { 13, 91, 197, 27 }, { 17, 115, 246, 34 }, { 20, 137, 295, 41 } } },
        { "wearSlider", { { 220, 91, 100, 27 }, { 276, 115, 125, 34 }, { 330, 137, 150, 41 } } },
        { "dustButton", { { 13, 132, 197, 27 }, { 17, 167, 246, 34 }, { 20, 199, 295, 41 } } },
        { "dustSlider", { { 220, 132, 100, 27 }, { 276, 167, 125, 34 }, { 330, 199, 150, 41 } } },
        { "dustCrackleCaption", { { 13, 163, 197, 27 }, { 17, 206, 246, 34 }, { 20, 246, 295, 41 } } },
        { "dustCrackleSlider", { { 220, 163, 100, 27 }, { 276, 206, 125, 34 }, { 330, 246, 150, 41 } } },
        { "dustClickCaption", { { 13, 194, 197, 27 }, { 17, 245, 246, 34 }, { 20, 293, 295, 41 } } },
        { "dustClickSlider", { { 220, 194, 100, 27 }, { 276, 245, 125, 34 }, { 330, 293, 150, 41 } } },
        { "noiseButton", { { 13, 235, 197, 27 }, { 17, 297, 246, 34 }, { 20, 355, 295, 41 } } },
        { "noiseSlider", { { 220, 235, 100, 27 }, { 276, 297, 125, 34 }, { 330, 355, 150, 41 } } },
        { "riaaDecoderCaption", { { 13, 276, 197, 27 }, { 17, 349, 246, 34 }, { 20, 417, 295, 41 } } },
        { "riaaDecoderCombo", { { 220, 276, 100, 27 }, { 276, 349, 125, 34 }, { 330, 417, 150, 41 } } },

};

// Ties the names used in the rows table to the members of one editor. The pointers are borrowed,
// so the map must not be used after that editor is gone. A new row needs an entry here too, or its
// lookup fails; an entry without a row is simply not checked.
std::map<juce::String, juce::Component*> componentsByName (VmrGravoraVeAudioProcessorEditor& e)
{
    // Keys are the member names spelled as text. The compiler can't notice a key paired with the
    // wrong member, which would show up only as wrong bounds for that name.
    return {
        { "addDiscSideButton", &e.addDiscSideButton },
        { "deleteDiscSideButton", &e.deleteDiscSideButton },
        { "discCapacityCaption", &e.discCapacityCaption },
        { "discCapacityValueLabel", &e.discCapacityValueLabel },
        { "discCapacityDistanceLabel", &e.discCapacityDistanceLabel },
        { "discConsumptionCaption", &e.discConsumptionCaption },
        { "discConsumptionValue", &e.discConsumptionValue },
        { "turntable", &e.turntable },
        { "microscopeButton", &e.microscopeButton },
        { "coarseModelButton", &e.coarseModelButton },
        { "modelProgressBar", &e.modelProgressBar },
        { "playheadCaption", &e.playheadCaption },
        { "dawSyncButton", &e.dawSyncButton },
        { "manualSyncButton", &e.manualSyncButton },
        { "discTypeCaption", &e.discTypeCaption },
        { "playheadProgressBar", &e.playheadProgressBar },
        { "discDiameterCombo", &e.discDiameterCombo },
        { "discRPMCombo", &e.discRPMCombo },
        { "previewBufferLabel", &e.previewBufferLabel },
        { "playheadTooltip", &e.playheadTooltip },
        { "fixedPositionSlider", &e.fixedPositionSlider },
        { "fixedPositionValue", &e.fixedPositionValue },
        { "discPositionValue", &e.discPositionValue },
        { "discPositionDiameterLabel", &e.discPositionDiameterLabel },
        { "discDurationLabel", &e.discDurationLabel },
        { "discDurationDiameterLabel", &e.discDurationDiameterLabel },
        { "discTimeSetup", &e.discTimeSetup },
        { "discStartValue", &e.discStartValue },
        { "discStartCaption", &e.discStartCaption },
        { "discStartSetButton", &e.discStartSetButton },
        { "discEndValue", &e.discEndValue },
        { "discEndCaption", &e.discEndCaption },
        { "discEndSetButton", &e.discEndSetButton },
        { "discTimeConfirm", &e.discTimeConfirm },
        { "positionValue", &e.positionValue },
        { "positionCaption", &e.positionCaption },
        { "editMarkerButton", &e.editMarkerButton },
        { "addMarkerButton", &e.addMarkerButton },
        { "markerCountdownLabel", &e.markerCountdownLabel },
        { "preprocessorActiveButton", &e.preprocessorActiveButton },
        { "excursionHPFActiveButton", &e.excursionHPFActiveButton },
        { "excursionHPFreqSlider", &e.excursionHPFreqSlider },
        { "excursionSlopeCombo", &e.excursionSlopeCombo },
        { "ellipticalHPFActiveButton", &e.ellipticalHPFActiveButton },
        { "ellipticalHPFreqSlider", &e.ellipticalHPFreqSlider },
        { "ellipticalSlopeCombo", &e.ellipticalSlopeCombo },
        { "velocityLPFActiveButton", &e.velocityLPFActiveButton },
        { "velocityLPFreqSlider", &e.velocityLPFreqSlider },
        { "velocitySlopeCombo", &e.velocitySlopeCombo },
        { "sineToGeometryGraph", &e.sineToGeometryGraph },
        { "sineToGeometryDisplay", &e.sineToGeometryDisplay },
        { "meterBackground", &e.meterBackground },
        { "latheActiveButton", &e.latheActiveButton },
        { "latheModelButton", &e.latheModelButton },
        { "inputTrimCaption", &e.inputTrimCaption },
        { "inputTrimSlider", &e.inputTrimSlider },
        { "outputOverLED", &e.outputOverLED },
        { "discCutTitle", &e.discCutTitle },
        { "latheGainSlider", &e.latheGainSlider },
        { "latheStereoSlider", &e.latheStereoSlider },
        { "latheStereoMeter", &e.latheStereoMeter },
        { "outputLevelScale", &e.outputLevelScale },
        { "outputLevelMeter", &e.outputLevelMeter },
        { "latheMeterPitch", &e.latheMeterPitch },
        { "latheMeterWidth", &e.latheMeterWidth },
        { "latheMeterVelocity", &e.latheMeterVelocity },
        { "latheMeterBoxTemp", &e.latheMeterBoxTemp },
        { "latheMeterBoxCurrentL", &e.latheMeterBoxCurrentL },
        { "latheMeterBoxCurrentR", &e.latheMeterBoxCurrentR },
        { "latheMeterBoxTHD", &e.latheMeterBoxTHD },
        { "latheMeterBoxSNR", &e.latheMeterBoxSNR },
        { "outputMeterA", &e.outputMeterA },
        { "outputMeterB", &e.outputMeterB },
        { "breakerIndicator", &e.breakerIndicator },
        { "monitorTitle", &e.monitorTitle },
        { "bypassButton", &e.bypassButton },
        { "monitorLatheCaption", &e.monitorLatheCaption },
        { "monitorAButton", &e.monitorAButton },
        { "monitorBButton", &e.monitorBButton },
        { "pickupActiveButton", &e.pickupActiveButton },
        { "pickupType", &e.pickupType },
        { "pickupDeltaButton", &e.pickupDeltaButton },
        { "defectsActiveButton", &e.defectsActiveButton },
        { "defectsEditButton", &e.defectsEditButton },
        { "simpleConfigPanel", &e.simpleConfigPanel },
        { "defectsPanel", &e.defectsPanel },
        { "grooveWidthCaption", &e.grooveWidthCaption },
        { "grooveWidthCombo", &e.grooveWidthCombo },
        { "pitchModeCaption", &e.pitchModeCaption },
        { "pitchModeCombo", &e.pitchModeCombo },
        { "trackingAngleButton", &e.trackingAngleButton },
        { "trackingAngleSlider", &e.trackingAngleSlider },
        { "wearButton", &e.wearButton },
        { "wearSlider", &e.wearSlider },
        { "dustButton", &e.dustButton },
        { "dustSlider", &e.dustSlider },
        { "dustCrackleCaption", &e.dustCrackleCaption },
        { "dustCrackleSlider", &e.dustCrackleSlider },
        { "dustClickCaption", &e.dustClickCaption },
        { "dustClickSlider", &e.dustClickSlider },
        { "noiseButton", &e.noiseButton },
        { "noiseSlider", &e.noiseSlider },
        { "riaaDecoderCaption", &e.riaaDecoderCaption },
        { "riaaDecoderCombo", &e.riaaDecoderCombo },
    };
}
} // namespace

// Walks the whole rows table once per scale on a single editor, so it also covers the change from
// one scale to the next, where bounds left over from the previous scale would show as mismatches.
TEST_F (ProductEditorLayoutTest, EveryComponentSitsWhereTheTablesPutItAtEachScale)
{
    auto editor = makeEditor();
    // The table is written for one side: with this count the add and delete buttons start at 297.
    // A count of 0 would put them at 270 and a count of 2 at 324.
    editor->lastSideCount = 1;
    const auto components = componentsByName (*editor);

    // The index picks both the scale and the column of bounds, so the order of
    // testsupport::uiScales must stay 100, 125, 150 %.
    for (int scale = 0; scale < 3; ++scale)
    {
        editor->setUIScale (testsupport::uiScales[scale]);
        // Forces a layout pass even if the editor already had this scale, in which case setUIScale
        // alone would not lay out again and the side count set above would not be taken up.
        editor->resized();

        // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run lists the
        // misplaced components together. A name absent from the map makes at() throw, which ends
        // the test.
        for (const auto& row : rows)
            EXPECT_EQ (components.at (row.name)->getBounds(), row.bounds[scale])
                << row.name << " at " << testsupport::uiScales[scale];
    }
}

// Only 1, 1.25 and 1.5 are kept as requested in these cases; the other requests end up at 1. That
// is a fallback and not a search for the nearest step: 1.3 lies closest to 1.25 but gives the 1096
// by 692 window.
TEST_F (ProductEditorLayoutTest, TheScaleSnapsSizesTheWindowAndIsStored)
{
    const struct
    {
        // NaN is among the requests because it compares unequal to everything, itself included, so
        // a check by comparison has to send it to the fallback by failing to match.
        float requested;
        // Window and toolbar sizes are plain multiples of 1096, 692 and 28, which come out whole
        // at each supported scale: 692 * 1.25 is 865 and 28 * 1.25 is 35.
        int width, height, toolbar;
        // The setting holds the scale that was applied, with two decimals, and not the one
        // requested: after a request for 2.0 it reads "1.00".
        const char* stored;
    } cases[] = { { 1.0f, 1096, 692, 28, "1.00" },  { 1.25f, 1370, 865, 35, "1.25" }, { 1.5f, 1644, 1038, 42, "1.50" },
                  { 1.3f, 1096, 692, 28, "1.00" },  { 2.0f, 1096, 692, 28, "1.00" },  { 0.5f, 1096, 692, 28, "1.00" },
                  { std::numeric_limits<float>::quiet_NaN(), 1096, 692, 28, "1.00" } };
    // One editor serves all the cases, so their order matters. The request for 1.3 follows 1.5,
    // which shows that an unsupported value goes back to 1 and doesn't leave the current scale in
    // place.
    auto editor = makeEditor();

    for (const auto& c : cases)
    {
        editor->setUIScale (c.requested);
        EXPECT_EQ (editor->getWidth(), c.width) << c.requested;
        EXPECT_EQ (editor->getHeight(), c.height) << c.requested;
        EXPECT_EQ (editor->toolbarHeight, c.toolbar) << c.requested;
        EXPECT_EQ (readSetting ("ui_scale", "scale"), c.stored) << c.requested;
        // The main page takes what the toolbar leaves: at 125 % it starts at y 35 and is 865 - 35
        // = 830 high. Positions inside it therefore don't include the toolbar.
        EXPECT_EQ (editor->mainPage.getBounds(), juce::Rectangle<int> (0, c.toolbar, c.width, c.height - c.toolbar));
    }
}

// Calling setUIScale again with the current value must still hand the scale to the look and the
// pages, but must not lay the components out again.
TEST_F (ProductEditorLayoutTest, AnEqualScaleRescalesTheControlsWithoutALayoutPass)
{
    auto editor = makeEditor();
    editor->setUIScale (1.25f);
    // Read after the first call, since changing the scale may itself run layout passes; only the
    // passes added by the second call count.
    const int passes = editor->layoutPasses;
    // Makes the look's scale stale on purpose. Without this the second call could do nothing at
    // all and the checks below would still pass.
    editor->customLook.scale = 1.0f;

    editor->setUIScale (1.25f);

    EXPECT_EQ (editor->layoutPasses, passes);
    EXPECT_EQ (editor->customLook.scale, 1.25f);
    // The background and the inspection page were not disturbed, so these two checks show that the
    // repeated call leaves them at 1.25.
    EXPECT_EQ (editor->meterBackground.scale, 1.25f);
    EXPECT_EQ (editor->inspectionPage.scale, 1.25f);
}

// Measures the row from the help button's left edge and leaves that button's own position open, so
// moving the help button should carry the other three along without a change to these figures.
TEST_F (ProductEditorLayoutTest, TheToolbarRowHangsOffTheHelpButton)
{
    auto editor = makeEditor();
    const struct
    {
        // Both offsets count leftwards, qualityOffset from the help button and resetOffset from
        // the quality button. At 100 % the quality button starts 173 before the help button, and
        // two widths of 80 with a gap of 1 end 12 short of it. The reset button starts another 58
        // to the left and, being 48 wide, leaves 10 free.
        int qualityOffset, y, width, height, gap, resetOffset, resetWidth;
    } expected[] = { { 173, 3, 80, 21, 1, 58, 48 }, { 216, 4, 100, 26, 1, 73, 60 }, { 260, 5, 120, 32, 2, 87, 72 } };

    // The order of expected must follow testsupport::uiScales, as one index reads both.
    for (int i = 0; i < 3; ++i)
    {
        editor->setUIScale (testsupport::uiScales[i]);
        const auto& e = expected[i];
        const int x = editor->helpButton.getX() - e.qualityOffset;
        EXPECT_EQ (editor->qualityButton.getBounds(), juce::Rectangle<int> (x, e.y, e.width, e.height));
        EXPECT_EQ (editor->metricImperialButton.getBounds(),
                   juce::Rectangle<int> (x + e.width + e.gap, e.y, e.width, e.height));
        EXPECT_EQ (editor->resetButton.getBounds(), juce::Rectangle<int> (x - e.resetOffset, e.y, e.resetWidth, e.height));
    }
}

// A restored state may hold more sides than the two the layout has room for.
TEST_F (ProductEditorLayoutTest, SideButtonsFollowTheSideCountUpToTwo)
{
    const struct
    {
        // Each side up to the second moves the add and delete buttons 27 to the right: 270, 297,
        // 324. From there the value stays put, so 3 and 26 sides give 324 as well.
        int sides, addX;
        bool secondPlaced;
    } cases[] = { { 0, 270, false }, { 1, 297, false }, { 2, 324, true }, { 3, 324, true }, { 26, 324, true } };
    auto editor = makeEditor();

    for (const auto& c : cases)
    {
        // Clears what an earlier layout left behind. The second side's button is expected to stay
        // empty with 0 or 1 sides, and old bounds would hide whether this call placed it.
        editor->discSideButtonB.setBounds ({});
        editor->lastSideCount = c.sides;
        // Runs just this part of the layout, which takes the count from lastSideCount. The
        // expected figures are those of 100 %, the scale the test leaves the editor at.
        editor->layoutSideButtons();
        EXPECT_EQ (editor->addDiscSideButton.getBounds(), juce::Rectangle<int> (c.addX, 14, 28, 26)) << c.sides;
        EXPECT_EQ (editor->deleteDiscSideButton.getBounds(), juce::Rectangle<int> (c.addX, 35, 28, 26)) << c.sides;
        // With two sides, the second button takes x 297, the place the add button has with one
        // side, and the add button moves on to 324.
        EXPECT_EQ (editor->discSideButtonB.getBounds(),
                   c.secondPlaced ? juce::Rectangle<int> (297, 14, 28, 48) : juce::Rectangle<int>())
            << c.sides;
    }
}

// The shift is 50 at 100 %, to be read against the closed positions in the rows table:
// discDurationLabel goes from 382 to 432 and discTimeSetup from 482 to 532.
TEST_F (ProductEditorLayoutTest, OpeningTheDiscTimeSetupMovesTheEndControlsRight)
{
    auto editor = makeEditor();
    editor->discTimeSetupOpen = true;
    // Setting the flag by itself moves nothing; the timeline layout reads it and has to run
    // afterwards.
    editor->layoutTimelineArea();

    EXPECT_EQ (editor->discDurationLabel.getX(), 432);
    EXPECT_EQ (editor->discEndValue.getX(), 432);
    EXPECT_EQ (editor->discEndCaption.getX(), 428);
    EXPECT_EQ (editor->discEndSetButton.getX(), 394);
    EXPECT_EQ (editor->discTimeConfirm.getX(), 394);
    EXPECT_EQ (editor->discTimeSetup.getX(), 532);
}

// The panel's height grows with the number of markers up to a limit. At 100 % an empty list is 38
// high and three markers make it 128, which is 30 more for each. Twenty at that rate would need
// 638, but the height stops at 293.
TEST_F (ProductEditorLayoutTest, TheMarkerListHangsUnderItsButtonSizedByItsRows)
{
    auto editor = makeEditor();
    const struct
    {
        float scale;
        int markers;
        // At 150 % each figure is again a sum of rounded lengths, so y is 250 although 166 * 1.5
        // is 249. The width and height come out as exact multiples, 390 and 192.
        juce::Rectangle<int> bounds;
    } cases[] = { { 1.0f, 0, { 168, 166, 260, 38 } },
                  { 1.0f, 3, { 168, 166, 260, 128 } },
                  { 1.0f, 20, { 168, 166, 260, 293 } },
                  { 1.5f, 3, { 252, 250, 390, 192 } } };

    for (const auto& c : cases)
    {
        // The editor is reused, so the markers of the previous case have to go before the new ones
        // are counted.
        editor->markerPanel.listContent.markerTimes.clear();
        // The times 0, 10, 20 and so on are all different, so the list ends up with as many rows
        // as the case asks for, even if equal times were merged.
        for (int i = 0; i < c.markers; ++i)
            editor->markerPanel.listContent.markerTimes.insert (10.0 * i);
        editor->setUIScale (c.scale);
        // The first three cases share one scale, so setUIScale wouldn't lay out again between
        // them. This call makes the panel take up the new number of markers.
        editor->layoutTimelineArea();
        EXPECT_EQ (editor->markerPanel.getBounds(), c.bounds) << c.scale << " " << c.markers;
    }
}

namespace
{
// The rows a text's ink takes in a painting, as the first and last row that differ from
// the same painting without the text; empty when nothing differs.
juce::Range<int> inkRows (const juce::Image& withText, const juce::Image& without)
{
    // -1 stands for "no ink found yet". Both images must have the same size, because the loops run
    // over the first and read the same pixel from the second.
    int first = -1, last = -1;
    for (int y = 0; y < withText.getHeight(); ++y)
        for (int x = 0; x < withText.getWidth(); ++x)
            if (! testsupport::coloursClose (withText.getPixelAt (x, y), without.getPixelAt (x, y), 8))
            {
                // The first row is kept once found, while the last one moves down with each
                // further row of ink. Blank rows in between, as under the dot of an "i", stay
                // inside the range.
                first = first < 0 ? y : first;
                last = y;
                break;
            }
    // The range's end is exclusive: ink in rows 5 to 12 gives 5 to 13.
    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}

// Twice the middle row of a text's ink in its component's parent: painted with its text
// and painted with none.
template <typename Component>
int doubledInkMiddle (Component& c, juce::String text, const std::function<void (Component&, const juce::String&)>& setText)
{
    // The order is paint, clear, paint, restore. Since the two paintings differ only in the text,
    // frames and backgrounds cancel out, and the component gets its text back for the next scale.
    const auto with = testsupport::paintComponent (c);
    // The text was taken by value, so clearing the component can't empty the copy that is put back
    // below.
    setText (c, {});
    const auto without = testsupport::paintComponent (c);
    setText (c, text);
    const auto ink = inkRows (with, without);
    EXPECT_FALSE (ink.isEmpty()) << text;
    // Start plus exclusive end is twice the middle, which keeps half pixels in whole numbers. A
    // component at y 10 with ink in rows 5 to 12 gives 20 + 5 + 13 = 38, a middle of 19. Two
    // results can be compared only if both components share a parent, as y is relative to it.
    return 2 * c.getY() + ink.getStart() + ink.getEnd();
}

// The bands of rows, top to bottom and counted from area's top, that hold pink ink.
std::vector<juce::Range<int>> pinkLines (const juce::Image& image, juce::Rectangle<int> area)
{
    // The area is given in the image's coordinates, while the ranges returned start at 0 for the
    // area's top row. Pink in rows 3 to 8 and 14 to 19 gives 3 to 9 and 14 to 20.
    std::vector<juce::Range<int>> lines;
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        bool pink = false;
        // One pixel is enough to mark the row, so the scan stops there. The tolerance of 40 also
        // accepts shades near the pink, as smoothed letter edges produce.
        for (int x = area.getX(); x < area.getRight() && ! pink; ++x)
            pink = testsupport::coloursClose (image.getPixelAt (x, y), juce::Colour (0xfffe8fb5), 40);
        if (! pink)
            continue;
        const int row = y - area.getY();
        // A row that directly follows the last band extends it; any row without pink in between
        // starts a new band. That is what separates two lines of text.
        if (! lines.empty() && lines.back().getEnd() == row)
            lines.back().setEnd (row + 1);
        else
            lines.push_back ({ row, row + 1 });
    }
    return lines;
}
} // namespace

// "PREPROCESSORS" shares the bar of the "Processors Active" switch: both texts sit on
// one middle line at every scale.
TEST_F (ProductEditorLayoutTest, ThePreprocessorTitleSitsOnTheSwitchBarsTextLine)
{
    auto editor = makeEditor();
    auto& title = editor->preprocessorTitle;
    auto& bar = editor->preprocessorActiveButton;
    bar.setToggleState (true, juce::dontSendNotification); // an "on" switch draws no text shadow
    for (auto scale : testsupport::uiScales)
    {
        editor->setUIScale (scale);
        // The component type is spelled out because a lambda can't be matched to the std::function
        // parameter by deduction.
        const auto titleMiddle = doubledInkMiddle<juce::Label> (
            title, title.getText(), [] (juce::Label& l, const juce::String& t) { l.setText (t, juce::dontSendNotification); });
        const auto barMiddle = doubledInkMiddle<juce::TextButton> (
            bar, bar.getButtonText(), [] (juce::TextButton& b, const juce::String& t) { b.setButtonText (t); });
        EXPECT_NEAR (titleMiddle, barMiddle, 2) << "half pixels apart at " << scale; // within a pixel
    }
}

// Every note the time setup gives beside "Ok" is painted in pink at every scale as two
// whole lines (none wraps into a third that the note's edges cut off), covers none of the
// setup row's other controls and stays within the row of "Ok", inside the disc area.
TEST_F (ProductEditorLayoutTest, TheNoteBesideOkStandsClearOfTheSetupRow)
{
    auto editor = makeEditor();
    editor->discTimeSetupOpen = true;
    // The flag was set by hand, so visibility has to be brought in line with it; the note's
    // visibility is asserted further down.
    editor->applySyncModeVisibility();
    const juce::String notes[] = { SideSpanNote::describe (0.0, 0.5, 0.0, {}).note,
                                   SideSpanNote::describe (0.0, 2100.0, 0.0, {}).note,
                                   SideSpanNote::describe (0.0, 600.0, 1.5, "12\", 33 1/3 rpm").note };
    for (const auto& text : notes)
        for (const float scale : testsupport::uiScales)
        {
            SCOPED_TRACE (text + " at " + juce::String (scale));
            // Equal first and last positions rule out a second line break. A note without any
            // break would give -1 twice and pass here, so the count of painted bands below is what
            // demands two lines.
            ASSERT_EQ (text.indexOf ("\n"), text.lastIndexOf ("\n")) << "two lines";
            editor->discTimeNote.setText (text, juce::dontSendNotification);
            // ASSERT ends the whole test here, since the geometry and pixel checks that follow
            // mean nothing for a hidden note.
            ASSERT_TRUE (editor->discTimeNote.isVisible());
            editor->setUIScale (scale);
            // The text changes while the scale may not, so the layout is run explicitly before any
            // bounds are read.
            editor->resized();
            // The bounds are used in two ways: against the other controls and as an area in the
            // painting of mainPage. Both rest on the note and those controls being direct children
            // of that page.
            const auto note = editor->discTimeNote.getBounds();
            for (auto* other : std::initializer_list<juce::Component*> {
                     &editor->discTimeConfirm, &editor->discEndSetButton, &editor->discEndValue, &editor->positionValue,
                     &editor->discStartCaption, &editor->discEndCaption, &editor->positionCaption })
                EXPECT_FALSE (note.intersects (other->getBounds())) << other->getName();
            EXPECT_NEAR (note.getCentreY(), editor->discTimeConfirm.getBounds().getCentreY(), 1);

            const auto image = testsupport::paintComponent (editor->mainPage);
            const auto lines = pinkLines (image, note);
            ASSERT_EQ (lines.size(), 2u);
            // The note's top and bottom rows must be free of pink. Ink that touches an edge would
            // count as cut, even if both bands were found.
            EXPECT_GT (lines.front().getStart(), 0) << "the first line is cut at the top";
            EXPECT_LT (lines.back().getEnd(), note.getHeight()) << "the second line is cut at the bottom";
            // Both lines are painted: the second line's pink reaches below the middle of "Ok".
            const auto lower = note.withTrimmedTop (note.getHeight() / 2 + (int) (4 * scale));
            // Counts pixels, not rows, so a few stray ones can't pass for a second line. The
            // counted area starts a little below the note's middle, 4 pixels at 100 % and 6 at 150
            // %.
            int pink = 0;
            for (int y = lower.getY(); y < lower.getBottom(); ++y)
                for (int x = lower.getX(); x < lower.getRight(); ++x)
                    pink += testsupport::coloursClose (image.getPixelAt (x, y), juce::Colour (0xfffe8fb5), 40) ? 1 : 0;
            // Ink grows with the area of the letters, so the limit grows with the square of the
            // scale: 20, 31 and 45 pixels.
            EXPECT_GT (pink, (int) (20 * scale * scale));
            // GRAVORA_TEST_PICTURES names a folder that takes the pictures, to look at.
            if (const auto* folder = std::getenv ("GRAVORA_TEST_PICTURES"))
                testsupport::saveImage (image, juce::File (folder).getChildFile ("time-setup-note-" + juce::String (&text - notes)
                                                                                 + "@" + juce::String (scale) + ".png"));
        }
}

// The open defects panel reaches down onto the top row of box meters, yet its painted
// frame never covers the letters of their titles ("Temp", "Current L", "THD", "PPM Cut").
TEST_F (ProductEditorLayoutTest, TheDefectsPanelEndsAboveTheTitlesOfTheBoxMeters)
{
    // The first or last row of an image that holds a pixel of at least the given alpha.
    const auto edgeRow = [] (const juce::Image& image, juce::uint8 alpha, bool fromTop) {
        // Scans whole rows from the chosen end and stops at the first that qualifies. The result
        // is counted from the image's top in both directions, and is -1 if no pixel is opaque
        // enough.
        for (int i = 0; i < image.getHeight(); ++i)
        {
            const int y = fromTop ? i : image.getHeight() - 1 - i;
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() >= alpha)
                    return y;
        }
        return -1;
    };

    auto editor = makeEditor();
    editor->defectsPanel.setVisible (true);
    for (const float scale : testsupport::uiScales)
    {
        editor->setUIScale (scale);
        editor->resized();
        auto& panel = editor->defectsPanel;
        // Only fully opaque pixels count as the frame, so a soft shadow below it may reach the
        // titles. The panel's bounds at 100 % end at 252 + 318 = 570, but it is the last opaque
        // row inside them that matters.
        const int frameBottom = panel.getY() + edgeRow (testsupport::paintComponent (panel), 255, false);
        for (auto* box : std::initializer_list<BoxMeter*> { &editor->latheMeterBoxTemp, &editor->latheMeterBoxCurrentL,
                                                            &editor->latheMeterBoxTHD, &editor->outputMeterA })
        {
            auto& title = box->titleLabel;
            // An alpha of 128 skips the faint smoothed edge of the letters and takes the first row
            // that is at least half opaque.
            const int ink = edgeRow (testsupport::paintComponent (title), 128, true);
            // Without ink the row would be -1 and the comparison below would run against a point
            // above the title, so the test stops here.
            ASSERT_GE (ink, 0) << title.getText();
            // The title sits inside a box meter, so its row is converted to the main page's
            // coordinates, the ones panel.getY() is taken to be in. The comparison is strict: the
            // frame's last row must lie above the first row of letters.
            const int inkTop = editor->mainPage.getLocalPoint (&title, juce::Point<int> (0, ink)).y;
            EXPECT_LT (frameBottom, inkTop) << title.getText() << " at " << scale;
        }
    }
}
