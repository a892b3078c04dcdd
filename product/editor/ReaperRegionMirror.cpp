/*
 * Brings the project's regions in line with a list of section times. One pass lists the existing
 * regions, a second matches them by name to the sections, adding or replacing where needed, and
 * whatever of this instance's regions stays unmatched is deleted. The name is the only link
 * between a section and its region, so a renamed instance no longer finds its earlier regions.
 */
#include "product/editor/ReaperRegionMirror.h"

#include "ui/foundations/Palettes.h"

namespace
{
const juce::String prefix ("Gravora Region");
} // namespace

bool ReaperRegionMirror::isAvailable() const
{
    return api.EnumProjects != nullptr && api.CountProjectMarkers != nullptr && api.EnumProjectMarkers2 != nullptr
        && api.AddProjectMarker2 != nullptr && api.DeleteProjectMarker != nullptr && api.ColorToNative != nullptr
        && api.SetProjectMarker3 != nullptr;
}

juce::String ReaperRegionMirror::regionName (int section, const juce::String& instanceName)
{
    // Section 2 of an instance called "Lead" gives "Gravora Region (C) Lead".
    return prefix + " (" + juce::String::charToString ((juce::juce_wchar) ('A' + section)) + ") " + instanceName;
}

std::vector<ReaperRegionMirror::Region> ReaperRegionMirror::collectRegions (platform::ReaProject* project) const
{
    int markers = 0, regions = 0;
    api.CountProjectMarkers (project, &markers, &regions);

    std::vector<Region> found;
    // REAPER numbers markers and regions in one sequence, so the loop runs over the sum of both
    // counts and drops the plain markers.
    for (int i = 0; i < markers + regions; ++i)
    {
        bool isRegion = false;
        double position = 0.0, end = 0.0;
        const char* name = nullptr;
        int index = 0;
        if (api.EnumProjectMarkers2 (project, i, &isRegion, &position, &end, &name, &index) != 0 && isRegion)
            found.push_back ({ position, end, juce::String::fromUTF8 (name != nullptr ? name : ""), index });
    }
    return found;
}

void ReaperRegionMirror::addRegion (platform::ReaProject* project, double start, double end,
                                    const juce::String& name) const
{
    const auto grey = MainPalette[7];
    // REAPER uses a custom colour only when the 0x1000000 bit is set; 0 means its default colour.
    const int colour = grey.getARGB() != 0 ? api.ColorToNative (grey.getRed(), grey.getGreen(), grey.getBlue()) + 0x1000000
                                           : 0;
    api.AddProjectMarker2 (project, true, start, end, name.toRawUTF8(), -1, colour);
}

void ReaperRegionMirror::mirror (const std::vector<double>& sections, const juce::String& instanceName)
{
    if (! isAvailable())
        return;

    auto* project = api.EnumProjects (-1, nullptr, 0);
    auto regions = collectRegions (project);

    // The condition k + 1 < size ignores a last start that has no end.
    for (size_t k = 0; k + 1 < sections.size(); k += 2)
    {
        const auto name = regionName ((int) (k / 2), instanceName);
        // A section from 10 to 70 s becomes a region from 9.5 to 72 s; one starting at 0.2 s is
        // held at 0.
        const double start = juce::jmax (0.0, sections[k] - 0.5), end = sections[k + 1] + 2.0;
        const auto found = std::find_if (regions.begin(), regions.end(), [&] (const Region& r) { return r.name == name; });

        if (found == regions.end())
        {
            addRegion (project, start, end, name);
            continue;
        }
        if (found->start != start || found->end != end)
        {
            api.DeleteProjectMarker (project, found->index, true);
            addRegion (project, start, end, name);
        }
        // A matched region leaves the list, so the loop below sees only leftovers. Its length test
        // admits exactly one character between the brackets, which spares a longer name that
        // merely begins and ends alike.
        regions.erase (found);
    }

    // What is left of this instance's regions belongs to sections that are gone.
    for (const auto& region : regions)
        if (region.name.startsWith (prefix + " (") && region.name.endsWith (") " + instanceName)
            && region.name.length() == regionName (0, instanceName).length())
            api.DeleteProjectMarker (project, region.index, true);
}
