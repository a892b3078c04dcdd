/*
 * Runs the editor's marker sync against a fake REAPER project. The fixture fills the process-wide
 * API table with functions that read markers from the project and log each write as a line of
 * text, and the tests compare that log. Writes leave the marker list as it is, so a second sync
 * meets the same project. The table and its loaded flag are shared state, saved before each test
 * and restored after it.
 */
#include "ProductEditorFixture.h"
#include "platform/ReaperApi.h"
#include "support/FakeHostInfo.h"

namespace
{
// A REAPER project held by the fake API functions.
struct FakeProject
{
    struct Marker
    {
        bool region;
        double position;
        std::string name;
        int number;
    };
    std::vector<Marker> markers;
    std::vector<std::string> calls;
    int colour = 0;
};
// The fake API functions capture nothing, so they find the running test's project through this
// pointer.
FakeProject* project = nullptr;

class ReaperMarkersTest : public ProductEditorFixture
{
protected:
    void SetUp() override
    {
        auto host = std::make_unique<testsupport::FakeHostInfo>();
        host->reaper = true;
        processor.setHostInfo (std::move (host));
        // Copies the real table and flag before any entry is replaced; TearDown puts them back so
        // that later tests don't call into a destroyed fixture.
        saved = platform::ReaperApi::shared();
        savedLoaded = platform::ReaperApi::sharedLoaded();
        project = &fake;

        auto& api = platform::ReaperApi::shared();
        // The address serves only as a non-null handle: the other fakes ignore the project they
        // are passed.
        api.EnumProjects = [] (int, char*, int) { return reinterpret_cast<platform::ReaProject*> (project); };
        api.CountProjectMarkers = [] (platform::ReaProject*, int* markers, int* regions) {
            *markers = *regions = 0;
            for (auto& m : project->markers)
                ++*(m.region ? regions : markers);
            return *markers + *regions;
        };
        // The index runs over markers and regions together and is not checked, so it must stay
        // below the total that CountProjectMarkers returns. The name points into the stored
        // marker.
        api.EnumProjectMarkers2 = [] (platform::ReaProject*, int i, bool* region, double* position, double* end, const char** name, int* number) {
            auto& m = project->markers[(size_t) i];
            *region = m.region;
            *position = m.position;
            *end = 0.0;
            *name = m.name.c_str();
            *number = m.number;
            return i + 1;
        };
        api.AddProjectMarker2 = [] (platform::ReaProject*, bool, double position, double, const char* name, int, int colour) {
            // juce::String writes 32.0 as "32", the form the expected lines use; std::to_string
            // would give "32.000000".
            project->calls.push_back ("add " + juce::String (position).toStdString() + " " + name);
            project->colour = colour;
            return 0;
        };
        api.SetProjectMarker3 = [] (platform::ReaProject*, int number, bool, double position, double, const char* name, int) {
            project->calls.push_back ("set " + std::to_string (number) + " " + juce::String (position).toStdString() + " " + name);
            return true;
        };
        api.DeleteProjectMarker = [] (platform::ReaProject*, int number, bool) {
            project->calls.push_back ("delete " + std::to_string (number));
            return true;
        };
        api.ColorToNative = [] (int r, int g, int b) { return r | (g << 8) | (b << 16); };
        platform::ReaperApi::sharedLoaded() = true;
    }

    void TearDown() override
    {
        platform::ReaperApi::shared() = saved;
        platform::ReaperApi::sharedLoaded() = savedLoaded;
        project = nullptr;
    }

    FakeProject fake;
    platform::ReaperApi saved;
    bool savedLoaded = false;
};
} // namespace

TEST_F (ReaperMarkersTest, OnlyThisInstancesMarkersOfTheSideAreUpdatedAddedAndRemoved)
{
    // Another instance's markers, also one at a position of ours, and the user's own stay.
    fake.markers = { { false, 12.0, "M 1 (A) Cut 1", 1 }, { false, 50.0, "M 2 (A) Cut 1", 2 }, { false, 70.0, "Verse", 3 },
                     { false, 80.0, "M 9 (B) Cut 1", 4 }, { true, 32.0, "A", 5 }, { false, 32.0, "M 4 (A) Cut 2", 6 },
                     { false, 60.0, "M 5 (A) Cut 2", 7 } };
    processor.instanceName = "Cut 1";
    auto editor = makeEditor();
    editor->lastSideCount = 2;
    editor->lastSelectedSide = 0;
    editor->projectBegin = 0.0;
    // Times within the side. The markers land 2 s later: 0 + 10 + 2 = 12 and 0 + 30 + 2 = 32.
    editor->syncedMarkers = { 10.0, 30.0 };
    editor->syncReaperMarkers();

    // Number 1 already stands at 12 and is set again. Number 2 stands at 50, so it is deleted and
    // a new one added at 32, where the region and Cut 2's marker don't count as ours.
    EXPECT_EQ (fake.calls, (std::vector<std::string> { "set 1 12 M 1 (A) Cut 1", "add 32 M 2 (A) Cut 1", "delete 2" }));
    // White packs to 0xffffff; the added bit tells REAPER to use the custom colour.
    EXPECT_EQ (fake.colour, 0xffffff | 0x1000000);
}

TEST_F (ReaperMarkersTest, WithoutSidesTheSuffixIsGVAndOutsideReaperNothingHappens)
{
    processor.instanceName = "Cut 1";
    auto editor = makeEditor();
    editor->lastSideCount = 0;
    editor->projectBegin = 100.0;
    editor->syncedMarkers = { 1.0 };
    editor->syncReaperMarkers();
    // 100 + 1 + 2 = 103, and with no marker in the project there is nothing to set or delete.
    EXPECT_EQ (fake.calls, std::vector<std::string> { "add 103 M 1 (GV) Cut 1" });

    fake.calls.clear();
    processor.setHostInfo (std::make_unique<testsupport::FakeHostInfo>());
    editor->syncReaperMarkers();
    EXPECT_TRUE (fake.calls.empty());

    auto host = std::make_unique<testsupport::FakeHostInfo>();
    host->reaper = true;
    processor.setHostInfo (std::move (host));
    // This sync would only add a marker, yet it must do nothing: one absent function stops the
    // whole sync, not just the deletions.
    platform::ReaperApi::shared().DeleteProjectMarker = nullptr; // one function missing
    editor->syncReaperMarkers();
    EXPECT_TRUE (fake.calls.empty());
}
