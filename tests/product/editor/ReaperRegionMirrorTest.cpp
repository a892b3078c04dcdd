/*
 * Runs ReaperRegionMirror against an in-memory project instead of a running REAPER. Plain
 * functions stand in for the host's API, work on one global project and log additions and
 * deletions. The tests pass in section times and compare that log, whose order counts, with the
 * expected one.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "product/editor/ReaperRegionMirror.h"

namespace
{
// A REAPER project's markers and regions. Like REAPER, it lends each name through one
// buffer that the next enumeration overwrites.
struct FakeProject
{
    struct Entry
    {
        bool isRegion;
        double position, end;
        std::string name;
        int index;
    };

    std::vector<Entry> entries;
    // Additions and deletions in the order they were made; counting and enumerating leave no
    // entry.
    std::vector<std::string> calls;
    char lentName[256] {};
    int nextIndex = 1;
};

// Global because the API consists of plain function pointers, which cannot carry a fixture's
// state.
FakeProject project;
// Only an opaque handle: the fakes ignore the one they are given and use the global directly.
auto* const projectHandle = reinterpret_cast<platform::ReaProject*> (&project);

platform::ReaProject* enumProjects (int, char*, int) { return projectHandle; }

int countMarkers (platform::ReaProject*, int* markers, int* regions)
{
    *markers = *regions = 0;
    for (const auto& e : project.entries)
        ++*(e.isRegion ? regions : markers);
    return (int) project.entries.size();
}

int enumMarkers (platform::ReaProject*, int i, bool* isRegion, double* position, double* end, const char** name, int* index)
{
    if (i < 0 || i >= (int) project.entries.size())
        return 0;
    const auto& e = project.entries[(size_t) i];
    *isRegion = e.isRegion;
    *position = e.position;
    *end = e.end;
    // Copies at most 255 characters, so the last byte keeps its initial zero and the name is
    // terminated.
    std::strncpy (project.lentName, e.name.c_str(), sizeof (project.lentName) - 1);
    *name = project.lentName;
    *index = e.index;
    // The position to ask for next; 0 above means there is nothing at i. With two entries, the
    // calls for 0, 1 and 2 return 1, 2 and 0.
    return i + 1;
}

int addMarker (platform::ReaProject*, bool isRegion, double position, double end, const char* name, int, int colour)
{
    // Appended whatever its position, and numbered from nextIndex; the index the caller asks for
    // is ignored.
    project.entries.push_back ({ isRegion, position, end, name, project.nextIndex });
    project.calls.push_back ("add " + std::string (name) + " " + juce::String (position).toStdString() + " "
                             + juce::String (end).toStdString() + " colour " + std::to_string (colour));
    return project.nextIndex++;
}

bool deleteMarker (platform::ReaProject*, int index, bool isRegion)
{
    // Matches the index together with the kind, so a marker and a region with the same number stay
    // distinct. The name is logged before erase() destroys the entry, and the return follows at
    // once because the iterator is then invalid.
    for (auto it = project.entries.begin(); it != project.entries.end(); ++it)
        if (it->index == index && it->isRegion == isRegion)
        {
            project.calls.push_back ("delete " + it->name);
            project.entries.erase (it);
            return true;
        }
    return false;
}

// Red goes in the lowest byte: 1, 2, 3 gives 1 + 512 + 196608 = 197121.
int colorToNative (int r, int g, int b) { return r | (g << 8) | (b << 16); }
bool setMarker3 (platform::ReaProject*, int, bool, double, double, const char*, int) { return true; }

platform::ReaperApi fakeApi()
{
    platform::ReaperApi api;
    api.EnumProjects = enumProjects;
    api.CountProjectMarkers = countMarkers;
    api.EnumProjectMarkers2 = enumMarkers;
    api.AddProjectMarker2 = addMarker;
    api.DeleteProjectMarker = deleteMarker;
    api.ColorToNative = colorToNative;
    api.SetProjectMarker3 = setMarker3;
    return api;
}

class ReaperRegionMirrorTest : public testing::Test
{
protected:
    // The global project outlives each fixture, so it is emptied here to keep one test's regions
    // out of the next.
    ReaperRegionMirrorTest() { project = {}; }

    std::vector<std::string> namesOfRegions() const
    {
        std::vector<std::string> names;
        for (const auto& e : project.entries)
            if (e.isRegion)
                names.push_back (e.name);
        return names;
    }

    // Declared before mirror, which is constructed from it. The last test changes this object
    // afterwards and expects the mirror to notice.
    platform::ReaperApi api = fakeApi();
    ReaperRegionMirror mirror { api };
};
} // namespace

TEST_F (ReaperRegionMirrorTest, SectionsBecomeRegionsThatMoveAndGo)
{
    // The list holds start and end in pairs, lettered in order. A region begins 0.5 s before its
    // section and ends 2 s after it: 10 to 70 becomes 9.5 to 72.
    mirror.mirror ({ 10.0, 70.0, 100.0, 160.0 }, "Cut 1");
    EXPECT_EQ (project.calls, (std::vector<std::string> { "add Gravora Region (A) Cut 1 9.5 72 colour 27962026",
                                                          "add Gravora Region (B) Cut 1 99.5 162 colour 27962026" }));

    project.calls.clear();
    // A is unchanged and causes no call; a moved region is deleted and added again.
    mirror.mirror ({ 10.0, 70.0, 110.0, 160.0 }, "Cut 1"); // B moved
    EXPECT_EQ (project.calls, (std::vector<std::string> { "delete Gravora Region (B) Cut 1",
                                                          "add Gravora Region (B) Cut 1 109.5 162 colour 27962026" }));

    project.calls.clear();
    // 0.2 - 0.5 would be negative, so the region starts at 0.
    mirror.mirror ({ 0.2, 70.0 }, "Cut 1"); // B removed, A starts before 0.5 s
    EXPECT_EQ (project.calls, (std::vector<std::string> { "delete Gravora Region (A) Cut 1",
                                                          "add Gravora Region (A) Cut 1 0 72 colour 27962026",
                                                          "delete Gravora Region (B) Cut 1" }));
}

TEST_F (ReaperRegionMirrorTest, ForeignRegionsAndAnotherInstancesAreLeftAlone)
{
    project.entries = { { true, 0.0, 5.0, "Intro", 1 },
                        { true, 9.5, 72.0, "Gravora Region (A) Cut 2", 2 },
                        { true, 99.5, 162.0, "Gravora Region (B) Cut 2", 3 },
                        { false, 3.0, 0.0, "M 1 (A)", 4 },
                        { true, 9.5, 72.0, "Gravora Region (A) Cut 1", 5 },
                        { true, 300.0, 400.0, "Gravora Region (C) Cut 1", 6 } };
    project.nextIndex = 7;

    // The section gives 9.5 to 72, which "Gravora Region (A) Cut 1" already covers, so nothing is
    // added. C carries the same cut name but has no section, so it goes, although this mirror did
    // not add it.
    mirror.mirror ({ 10.0, 70.0 }, "Cut 1");

    EXPECT_EQ (project.calls, (std::vector<std::string> { "delete Gravora Region (C) Cut 1" }));
    EXPECT_EQ (namesOfRegions(), (std::vector<std::string> { "Intro", "Gravora Region (A) Cut 2",
                                                             "Gravora Region (B) Cut 2", "Gravora Region (A) Cut 1" }));
}

TEST_F (ReaperRegionMirrorTest, WithoutEveryFunctionNothingIsCalled)
{
    // One absent function is enough to make the whole mirror unavailable.
    api.SetProjectMarker3 = nullptr;
    EXPECT_FALSE (mirror.isAvailable());
    mirror.mirror ({ 10.0, 70.0 }, "Cut 1");
    EXPECT_TRUE (project.calls.empty());
}
