#include <functional>

#include "EditorDriver.h"
#include "ProductEditorFixture.h"

// A session saved by the host while the editor is open and reopened in a fresh
// instance shows the same: each row changes one thing the user sees and reads it back.
namespace
{
using Editor = VmrGravoraVeAudioProcessorEditor;
using Processor = VmrGravoraVeAudioProcessor;

struct ShownState
{
    const char* name;
    std::function<void (Processor&, Editor&)> change;
    std::function<juce::String (Processor&, Editor&)> shown;
};

// The user drags a slider of the editor to 30 % of its range.
ShownState sliderRow (const char* name, BetterSlider Editor::* member)
{
    return { name,
             [member] (Processor&, Editor& e)
             {
                 auto& slider = e.*member;
                 slider.setValue (slider.getMinimum() + 0.3 * (slider.getMaximum() - slider.getMinimum()),
                                  juce::sendNotificationSync);
             },
             [member] (Processor&, Editor& e) { return (e.*member).getTextFromValue ((e.*member).getValue()); } };
}

// The side buttons: which are there and which one is lit.
juce::String shownSides (Processor&, Editor& e)
{
    juce::String shown;
    for (auto* b : { &e.discSideButton, &e.discSideButtonB })
        shown << (b->isVisible() ? b->getButtonText() : "-") << (b->getToggleState() ? "*" : "") << " ";
    return shown;
}

// The user adds a second side and picks it.
void selectSecondSide (Processor&, Editor& e)
{
    e.addDiscSideButton.triggerClick();
    editordriver::pump (120);
    e.discSideButtonB.triggerClick();
}

// The marker panel's rows, number and time.
juce::String shownMarkers (Processor&, Editor& e)
{
    juce::String shown;
    for (auto* row : e.markerPanel.listContent.rows)
        shown << row->numberLabel.getText() << " " << row->timeLabel.getText() << "; ";
    return shown;
}

// Two markers added as the marker panel adds them.
void addMarkers (Processor&, Editor& e)
{
    auto& list = e.markerPanel.listContent;
    for (double t : { 12.5, 75.25 })
    {
        list.markerTimes.insert (t);
        list.listeners.call ([] (MarkerPanelListContent::Listener& l) { l.markersChanged(); });
    }
}

const std::vector<ShownState>& rows()
{
    static const std::vector<ShownState> table {
        { "scale", [] (Processor&, Editor& e) { e.setUIScale (1.5f); },
          [] (Processor&, Editor& e) { return juce::String (e.uiScale) + " " + juce::String (e.getWidth()); } },
        sliderRow ("excursionThreshold", &Editor::excursionThresholdSlider),
        sliderRow ("widthThreshold", &Editor::widthThresholdSlider),
        sliderRow ("velocityThreshold", &Editor::velocityThresholdSlider),
        sliderRow ("landThreshold", &Editor::landThresholdSlider),
        sliderRow ("inputTrim", &Editor::inputTrimSlider),
        { "side", selectSecondSide, shownSides },
        { "markers", addMarkers, shownMarkers },
    };
    return table;
}

class EditorSessionStateTest : public ProductEditorFixture, public testing::WithParamInterface<ShownState>
{
protected:
    // Frames enough for the editor to follow the processor.
    static void settle() { editordriver::pump (120); }
};

std::string rowName (const testing::TestParamInfo<ShownState>& info) { return info.param.name; }
} // namespace

TEST_P (EditorSessionStateTest, ReopenedSessionShowsWhatWasSaved)
{
    const auto& row = GetParam();
    Processor untouched;
    auto plain = editordriver::openOnDesktop<Editor> (untouched);
    settle();
    const auto defaultShown = row.shown (untouched, *plain);
    plain.reset();

    auto editor = editordriver::openOnDesktop<Editor> (processor);
    settle();
    row.change (processor, *editor);
    settle();
    const auto savedShown = row.shown (processor, *editor);
    juce::MemoryBlock session;
    processor.getStateInformation (session);

    Processor reopened;
    reopened.setStateInformation (session.getData(), (int) session.getSize());
    auto reopenedEditor = editordriver::openOnDesktop<Editor> (reopened);
    settle();

    EXPECT_EQ (row.shown (reopened, *reopenedEditor), savedShown);
    EXPECT_NE (savedShown, defaultShown) << "the row changes nothing the user sees";
    editor.reset();
    reopenedEditor.reset();
}

INSTANTIATE_TEST_SUITE_P (Rows, EditorSessionStateTest, testing::ValuesIn (rows()), rowName);
