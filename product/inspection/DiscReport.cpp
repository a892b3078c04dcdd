/*
 * Builds the disc report as one HTML page with its styles and logo inline. writeDiscReportHtml
 * collects the project name, the current time and the logo and passes them to discreport::write,
 * which joins the head, one block per side and the footer. Each side arrives as a map of texts,
 * and which keys it holds decides which rows and columns appear. Texts are escaped as SideValues
 * reads them, while the row helpers insert what they get unchanged, so a value that bypasses
 * SideValues has to be escaped by its caller.
 */
#include "product/inspection/DiscReport.h"

#include "product/inspection/InspectionPage.h"
#include "resources/EmbeddedResources.h"
#include "ui/foundations/Palettes.h"

namespace
{
#ifdef JucePlugin_ManufacturerWebsite
const char* const makerHomeUrl = JucePlugin_ManufacturerWebsite;
#else
const char* const makerHomeUrl = "https://veltmoor.example.invalid";
#endif

// Written out in this order with nothing between them, so each entry must be a complete rule.
// Where two rules are equally specific, the later one wins.
const char* const styleRules[] = {
    "h2{ font-size: 1.3em; padding-top: 0.4em; font-size: 1.2em; font-weight: normal;}",
    "h2.nopad{ font-size: 1.3em; margin-top: 0em; padding-top: 0.0em; }",
    "body{ font-family: 'Open Sans', sans-serif; font-size: 13px; padding: 2em; }",
    "footer{ padding-top: 2em; padding-bottom: 2em; clear: both; }",
    "a:link{ text-decoration: none; color: #b3b3b3; }",
    "a:visited{ text-decoration: none; color: #b3b3b3; }",
    "a:hover{ text-decoration: underline; color: #404040;}",
    "a:active{ text-decoration: underline; }",
    "span.small{ font-size: 0.7em; }",
    "div.wrap{ width: 68em; }",
    "div.right{ float: right; padding-right: 2em; }",
    "div.left{ float: left; }",
    "table { border-collapse: collapse; width:32em; box-shadow: 2px 2px 1px #f4f4f4; }",
    ".wide table { border-collapse: collapse; width:66em; }",
    ".wide table table { border-collapse: collapse; width:50em; }",
    "table table { border-collapse: collapse; width:22em; }",
    "table td{ padding: 0.5em 0.8em; width: 50%; text-align:left; }",
    "table th{ padding: 0.6em 0.8em; width: 30%; font-weight: normal; }",
    "table .three td{ width: 33.333%; }",
    "table .three th{ width: 33.333%; }",
    "table .four td{ width: 25%; }",
    "table .four th{ width: 25%; }",
    "table thead td{ background-color: #e8e8e8; color: #ffffff; border: 1px solid #dddfe1;}",
    "table tbody td{ border: 1px solid #dddfe1;}",
    "table thead th{ background-color: #f4f4f4; border: 1px solid #dddfe1;}",
    "table tbody tr{ background-color: #f9fafb;}",
    "table tbody tr:nth-child(odd) { background-color: #ffffff; }",
    ".col{ float: left; width: 34em; }",
    ".wide{ float: left; width: 68em; page-break-inside: avoid; }",
    ".neutral{ float: left; }",
    "hr{ float: left; width: 80%; border: 1px solid #f0f0f0; margin-top: 3em; margin-left: 10%; margin-right: 10%; }",
    ".page{ page-break-after: always; }",
};

// A side's text for key, escaped; empty when the key is absent.
struct SideValues
{
    // Only a reference, so the map must outlive this object.
    const DiscReportValues& map;

    // Tells an absent key from an empty text, which operator[] can't do as it returns an empty
    // string for both.
    bool has (const juce::String& key) const { return map.find (key) != map.end(); }
    juce::String operator[] (const juce::String& key) const
    {
        const auto it = map.find (key);
        return it == map.end() ? juce::String() : discreport::escape (it->second);
    }
    // For "land" this joins the texts under "land" and "land_imp" with a slash. If one is absent,
    // its side of the slash stays empty.
    juce::String pair (const juce::String& key) const { return (*this)[key] + " / " + (*this)[key + "_imp"]; }
};

juce::String row (const juce::String& label, const juce::String& value)
{
    juce::String r;
    addReportRow (r, label, value);
    return r;
}

juce::String head()
{
    // The alpha is masked off and the hex padded to six digits, because a colour such as 0x00ab12
    // would otherwise come out as "ab12", which CSS doesn't read as the same colour.
    const auto colour = juce::String::toHexString ((int) (MainPalette[17].getARGB() & 0xffffff)).paddedLeft ('0', 6).toUpperCase();
    juce::String out;
    out << "<!DOCTYPE html>"
        << "<html lang = \"en\">"
        << "<head>"
        << "<meta http-equiv = \"Content-Type\" content = \"text/html; charset=UTF-8\">"
        << "<title>VMR Gravora - Disc Report</title>"
        << "<style>"
        << "h1{ font-size: 1.8em; color: #" << colour << "; margin-top: 1.5em; margin-top: 1.5em; margin-bottom: 0em;}";
    for (const auto* rule : styleRules)
        out << rule;
    out << "</style>"
        << "</head>"
        << "<body><div class=\"wrap\">";
    return out;
}

// Without markers the attributes and the lathe settings take a column each. With markers they
// share the first column and the track list fills the second.
juce::String sideBlock (int i, const SideValues& m, bool headed)
{
    // The key is looked for first because at() throws when it is absent. Text that isn't a number
    // counts as 0, which means no track list.
    const int k = m.map.count ("markers_count") != 0 ? m.map.at ("markers_count").getIntValue() : 0;
    juce::String out;
    if (i > 0)
        out << "<hr/>";
    out << "<div class=\"left page\">";
    // Two sides make a disc: indexes 0 and 1 give disc 1, 2 and 3 give disc 2. The side's own name
    // comes from its map.
    if (headed)
        out << "<h1>Disc " << (i / 2 + 1) << ", Side " << m["disc_side"] << "</h1>";

    out << "<div class=\"col\">" << "<h2>Disc Attributes</h2>" << "<table>" << "<tbody>"
        << row ("Speed", m["disc_speed"] + " RPM") << row ("Size", m["disc_diameter"])
        << row ("Content Duration", m["content_duration"]) << row ("Estimated Consumption", m["estimated_consumption"])
        << "</tbody>" << "</table>";
    // Ends the attributes' column and opens another for the settings; the div opened here is
    // closed after the settings table in either case.
    if (k <= 0)
        out << "</div>" << "<div class=\"col\">";

    out << "<h2>Lathe Settings</h2>" << "<p>" << "<table>" << "<thead><tr></tr></thead>" << "<tbody>";
    // The presence of the fixed_pitch key, not its value, chooses between the fixed layout and the
    // one with base pitch and land.
    if (m.has ("fixed_pitch"))
        out << row ("Fixed Pitch", m.pair ("fixed_pitch")) << row ("Groove Width", m.pair ("groove_width"));
    else
        out << row ("Base Pitch", m.pair ("base_pitch")) << row ("Groove Width", m.pair ("groove_width")) << row ("Land", m.pair ("land"));
    out << "</tbody>" << "</table>" << "</p>" << "</div>";

    if (k > 0)
    {
        out << "<div class=\"col\">" << "<h2>Track List</h2>" << "<p>" << "<table>"
            << "<thead><tr><th>Track Number</th><th>Track Length</th><th style=\"width:30 %\">Marker Position</th></tr></thead>"
            << "<tbody>";
        // Marker keys count from 1, so two markers read marker_1_length, marker_1_time,
        // marker_2_length and marker_2_time.
        for (int n = 1; n <= k; ++n)
        {
            const auto key = juce::String::formatted ("marker_%d", n);
            juce::String r;
            addReportRow3 (r, juce::String (n), m[key + "_length"], m[key + "_time"]);
            out << r;
        }
        // The last track has its length under a key of its own and no marker position: with three
        // markers it becomes row 4 with an empty third cell.
        if (m.has ("marker_last_length"))
        {
            juce::String r;
            addReportRow3 (r, juce::String (k + 1), m["marker_last_length"], {});
            out << r;
        }
        out << "</tbody>" << "</table>" << "</p>" << "</div>";
    }
    return out << "</div>";
}
} // namespace

namespace discreport
{
juce::String embeddedLogoSvg()
{
    int size = 0;
    // Without the resource the logo is an empty string, and the report is written without it.
    const char* data = findEmbeddedResource ("veltmoorLogo_svg", size);
    if (data == nullptr)
        return {};
    const auto text = juce::String::fromUTF8 (data, size);
    // Whatever precedes the svg tag, such as an XML declaration, has no place inside an HTML body
    // and is cut. If the tag isn't found, indexOf gives -1 and the whole text is kept.
    return text.substring (juce::jmax (0, text.indexOf ("<svg"))).trimEnd();
}

juce::String escape (const juce::String& text)
{
    // The ampersand has to go first; replaced later, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    return text.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;").replace ("\"", "&quot;").replace ("'", "&#39;");
}

juce::String formatDate (juce::Time time)
{
    // Date and time without seconds, on a 12-hour clock.
    return time.toString (true, true, false, false);
}

juce::String write (const Context& context, const std::vector<DiscReportValues>& sides)
{
    // Trimmed before the test for empty, so a name of only spaces is shown as Untitled too.
    const auto name = context.projectName.trim();
    juce::String out = head();
    out << "<div class=\"left\"><div class=\"left\">" << context.logoSvg << "</div></div>"
        << "<div class=\"right\">"
        << "<h2 class=\"nopad\">Project: " << (name.isEmpty() ? juce::String ("Untitled") : escape (name)) << "</h2>"
        << "Date: " << escape (formatDate (context.writtenAt)) << "<br>"
        << "</div>";

    // A single side that has no disc_side key gets no heading, as there would be no side to name.
    // front() is reached only when there is exactly one side, so an empty list does no harm.
    const bool headed = ! (sides.size() == 1 && sides.front().count ("disc_side") == 0);
    for (size_t i = 0; i < sides.size(); ++i)
        out << sideBlock ((int) i, SideValues { sides[i] }, headed);

    const juce::String maker (makerHomeUrl);
    out << "<footer>"
        << "<a href=\"" << escape (maker + "/gravora") << "\">VMR Gravora REF</a>"
        << " | "
        << "<a href=\"" << escape (maker) << "\">Veltmoor</a>"
        << "</footer>"
        << "</div></body>"
        << "</html>";
    return out;
}
} // namespace discreport

juce::String writeDiscReportHtml (InspectionPage& page, const std::vector<DiscReportValues>& sides)
{
    return discreport::write ({ page.projectNameEditor.getText(), juce::Time::getCurrentTime(), discreport::embeddedLogoSvg() }, sides);
}

// Replaces the content of out instead of adding to it. To build up several rows, fill a fresh
// string for each and append that, as row and sideBlock do.
void addReportRow (juce::String& out, const juce::String& label, const juce::String& value)
{
    out = "<tr><td>" + label + "</td><td>" + value + "</td></tr>";
}

// Replaces out like addReportRow. The class on the row is what the ".three" width rules in
// styleRules match.
void addReportRow3 (juce::String& out, const juce::String& a, const juce::String& b, const juce::String& c)
{
    out = "<tr class=\"three\"><td>" + a + "</td><td>" + b + "</td><td>" + c + "</td></tr>";
}
