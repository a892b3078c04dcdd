/*
 * Writes HTML disc reports from made-up side values and checks the resulting text; nothing is
 * rendered. One helper builds the value map of a side, another turns a list of sides into a report
 * with a fixed name and time, and two more count substrings and check that tags nest properly. The
 * expectations quote exact markup, so a change to the writer's tags, spacing or order of sections
 * needs a matching change here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "product/inspection/DiscReport.h"

namespace
{
// The path closes itself, so the tag scan accepts it without a closing tag.
const juce::String logo = "<svg viewBox=\"0 0 180 32\" width=\"240\" height=\"50\"><path d=\"M0 0h1\"/></svg>";

// 9 Dec 2026, local time.
juce::Time at (int hours, int minutes)
{
    // JUCE counts months from 0, so 11 is December.
    return juce::Time (2026, 11, 9, hours, minutes, 0, 0, true);
}

// Builds the values of a side cut with variable pitch. An empty letter leaves out disc_side, and
// lastLength adds marker_last_length, which the report shows as a further track row.
DiscReportValues variablePitchSide (const juce::String& letter, int markers, bool lastLength)
{
    DiscReportValues m { { "disc_speed", "33 1/3" }, { "disc_diameter", "12 inch" }, { "content_duration", "18:20" },
                         { "estimated_consumption", "87 %" }, { "base_pitch", "120 um" }, { "base_pitch_imp", "4.7 mil" },
                         { "groove_width", "65 um" }, { "groove_width_imp", "2.6 mil" }, { "land", "15 um" },
                         { "land_imp", "0.6 mil" }, { "markers_count", juce::String (markers) } };
    if (letter.isNotEmpty())
        m["disc_side"] = letter;
    for (int n = 1; n <= markers; ++n)
    {
        // The number is pasted in as a single digit, so the times are well formed for up to nine
        // markers. Marker 3 gets length 0:03:03 and time 0:03:00.000.
        m[juce::String::formatted ("marker_%d_length", n)] = "0:03:0" + juce::String (n);
        m[juce::String::formatted ("marker_%d_time", n)] = "0:0" + juce::String (n) + ":00.000";
    }
    if (lastLength)
        m["marker_last_length"] = "0:02:30";
    return m;
}

// The elements of an HTML text in document order, checked for balance: every element
// that is not void or self-closed must be closed in order. Returns the open-tag names.
struct TagScan
{
    // Void and self-closed elements are listed here as well, although they never go on the stack.
    std::vector<juce::String> opened;
    juce::String error;
};

// Jumps from each opening bracket to the next closing one and keeps a stack of the elements still
// open. It stops at the first error, so the message names the earliest problem. The first closing
// bracket ends the tag, so attribute values must not contain one.
TagScan scanTags (const juce::String& html)
{
    // The doctype stands among the void elements because it is never closed either.
    static const juce::StringArray voidElements { "meta", "link", "br", "hr", "img", "input", "!doctype" };
    TagScan scan;
    std::vector<juce::String> stack;
    int pos = 0;
    while ((pos = html.indexOfChar (pos, '<')) >= 0)
    {
        const int end = html.indexOfChar (pos, '>');
        if (end < 0)
        {
            scan.error = "unterminated tag";
            break;
        }
        const auto tag = html.substring (pos + 1, end).trim();
        pos = end + 1;
        const bool closing = tag.startsWithChar ('/');
        // Cuts the tag at its first space, drops a trailing slash and lowers the case, so "hr/"
        // becomes "hr" and "!DOCTYPE html" becomes "!doctype", matching the list above.
        const auto name = (closing ? tag.substring (1) : tag).upToFirstOccurrenceOf (" ", false, false).trimCharactersAtEnd ("/").toLowerCase();
        if (closing)
        {
            // A closing tag must match the innermost open element. With b and then i open, closing
            // b gives "unexpected </b> with i open".
            if (stack.empty() || stack.back() != name)
            {
                scan.error = "unexpected </" + name + "> with " + (stack.empty() ? juce::String ("nothing") : stack.back()) + " open";
                break;
            }
            stack.pop_back();
            continue;
        }
        scan.opened.push_back (name);
        if (! voidElements.contains (name) && ! tag.endsWithChar ('/'))
            stack.push_back (name);
    }
    // Leftover elements are reported only when the loop found no error, as after an early stop the
    // stack is naturally not empty.
    if (scan.error.isEmpty() && ! stack.empty())
        scan.error = "unclosed <" + stack.back() + ">";
    return scan;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int count (const juce::String& text, const juce::String& part)
{
    int n = 0;
    for (int i = text.indexOf (part); i >= 0; i = text.indexOf (i + 1, part))
        ++n;
    return n;
}

// The default time is fixed, which keeps the reports independent of the clock.
juce::String report (const std::vector<DiscReportValues>& sides, const juce::String& name = "Album", juce::Time when = at (16, 5))
{
    return discreport::write ({ name, when, logo }, sides);
}
} // namespace

TEST (DiscReport, DocumentsOfOneTwoAndThreeSidesAreBalancedAndHeadedBySide)
{
    struct Case
    {
        std::vector<DiscReportValues> sides;
        juce::StringArray headings;
    };
    // A lone side without a letter gets no heading. Otherwise two sides make a disc, so the third
    // one starts Disc 2.
    const Case cases[] = {
        { { variablePitchSide ({}, 2, false) }, {} },
        { { variablePitchSide ("A", 2, false), variablePitchSide ("B", 0, false) }, { "Disc 1, Side A", "Disc 1, Side B" } },
        { { variablePitchSide ("A", 1, true), variablePitchSide ("B", 0, false), variablePitchSide ("C", 3, true) },
          { "Disc 1, Side A", "Disc 1, Side B", "Disc 2, Side C" } },
    };
    for (const auto& c : cases)
    {
        const auto html = report (c.sides);
        const auto scan = scanTags (html);
        EXPECT_EQ (scan.error, "") << c.sides.size() << " sides";
        EXPECT_EQ (count (html, "<h1>"), c.headings.size());
        for (const auto& heading : c.headings)
            EXPECT_TRUE (html.contains ("<h1>" + heading + "</h1>")) << heading;
        // Rules stand between sides and not after the last: three sides have two.
        EXPECT_EQ (count (html, "<hr/>"), (int) c.sides.size() - 1);
        EXPECT_EQ (count (html, "<h2>Disc Attributes</h2>"), (int) c.sides.size());
        EXPECT_FALSE (html.containsChar ('\n'));
    }
}

TEST (DiscReport, HeadComesInOrderWithTheAccentColourAndLoadsNothingFromTheNetwork)
{
    const auto html = report ({ variablePitchSide ({}, 0, false) });
    const char* order[] = { "<!DOCTYPE html>", "<html lang = \"en\">", "<head>",
                            "<meta http-equiv = \"Content-Type\" content = \"text/html; charset=UTF-8\">",
                            "<title>VMR Gravora - Disc Report</title>", "<style>", "h1{ font-size: 1.8em; color: #8BB9E7;",
                            "body{ font-family: 'Open Sans', sans-serif;", ".page{ page-break-after: always; }</style>",
                            "</head>", "<body><div class=\"wrap\">", "<div class=\"left\"><div class=\"left\"><svg" };
    int previous = -1;
    for (const auto* part : order)
    {
        // A missing part gives -1, which is never greater than previous, since that starts at -1.
        // Missing and misplaced parts thus fail the same check.
        const int index = html.indexOf (part);
        EXPECT_GT (index, previous) << part;
        previous = index;
    }
    EXPECT_TRUE (html.startsWith ("<!DOCTYPE html>"));
    EXPECT_TRUE (html.endsWith ("</div></body></html>"));
    // A linked stylesheet, a web font or a CSS import would make the saved report depend on a
    // connection when it is opened.
    EXPECT_FALSE (html.contains ("<link"));
    EXPECT_FALSE (html.contains ("//fonts"));
    EXPECT_FALSE (html.contains ("@import"));
    // Links in the footer only, to the placeholder addresses.
    for (int i = html.indexOf ("href=\""); i >= 0; i = html.indexOf (i + 1, "href=\""))
        EXPECT_TRUE (html.substring (i + 6).upToFirstOccurrenceOf ("\"", false, false).contains (".example.invalid"));
    EXPECT_EQ (count (html, "<a href="), 2);
    // The first link already lies behind the footer's opening tag, so the second does too.
    EXPECT_GT (html.indexOf ("<a href="), html.indexOf ("<footer>"));
}

TEST (DiscReport, LatheSettingsMoveToASecondColumnWithoutMarkersAndFixedPitchHasNoLand)
{
    // Turns a variable pitch side into a fixed pitch one by swapping keys. The report goes by
    // which keys are present, so the land row must vanish along with its values.
    auto fixed = variablePitchSide ({}, 0, false);
    for (auto key : { "base_pitch", "base_pitch_imp", "land", "land_imp" })
        fixed.erase (key);
    fixed["fixed_pitch"] = "142.9 um";
    fixed["fixed_pitch_imp"] = "5.6 mil";

    const auto noMarkers = report ({ variablePitchSide ({}, 0, false) });
    // Without a track list the settings open the second column. With markers they follow the
    // attributes in the first column, and the track list takes the second.
    EXPECT_TRUE (noMarkers.contains ("</tbody></table></div><div class=\"col\"><h2>Lathe Settings</h2>"));
    EXPECT_FALSE (noMarkers.contains ("Track List"));
    EXPECT_TRUE (noMarkers.contains ("<tr><td>Land</td><td>15 um / 0.6 mil</td></tr>"));
    EXPECT_TRUE (noMarkers.contains ("<tr><td>Speed</td><td>33 1/3 RPM</td></tr>"));

    const auto withMarkers = report ({ variablePitchSide ({}, 2, false) });
    EXPECT_TRUE (withMarkers.contains ("</tbody></table><h2>Lathe Settings</h2>"));
    EXPECT_TRUE (withMarkers.contains ("<div class=\"col\"><h2>Track List</h2>"));

    const auto fixedPitch = report ({ fixed });
    EXPECT_TRUE (fixedPitch.contains ("<tr><td>Fixed Pitch</td><td>142.9 um / 5.6 mil</td></tr>"));
    EXPECT_TRUE (fixedPitch.contains ("<tr><td>Groove Width</td><td>65 um / 2.6 mil</td></tr>"));
    // The brackets limit the match to a whole table cell.
    EXPECT_FALSE (fixedPitch.contains (">Land<"));
    EXPECT_FALSE (fixedPitch.contains ("Base Pitch"));
}

TEST (DiscReport, ThreeMarkersAndTheLastLengthGiveFourTrackRows)
{
    const auto html = report ({ variablePitchSide ({}, 3, true) });
    // Three markers plus the last length make four rows.
    EXPECT_EQ (count (html, "<tr class=\"three\">"), 4);
    EXPECT_TRUE (html.contains ("<tr class=\"three\"><td>1</td><td>0:03:01</td><td>0:01:00.000</td></tr>"));
    // The last length takes the next number, 4, and has an empty time cell.
    EXPECT_TRUE (html.contains ("<tr class=\"three\"><td>4</td><td>0:02:30</td><td></td></tr>"));

    // The rows depend on markers_count: without it, neither the marker entries nor the last length
    // produce one.
    auto missingCount = variablePitchSide ({}, 3, true);
    missingCount.erase ("markers_count");
    EXPECT_EQ (count (report ({ missingCount }), "<tr class=\"three\">"), 0);
}

TEST (DiscReport, ProjectNameAndDate)
{
    struct Case
    {
        juce::String name;
        int hours, minutes;
        juce::String heading, date;
    };
    // Covers the edges of the 12-hour clock: hour 0 is written as 12 am and hour 12 as 12 pm.
    // Minutes are padded to two digits but hours are not, as in 9:05am. Names are trimmed, and one
    // that is blank after that becomes Untitled.
    const Case cases[] = {
        { "", 0, 7, "Project: Untitled</h2>", "Date: 9 Dec 2026 12:07am<br>" },
        { "   ", 12, 30, "Project: Untitled</h2>", "Date: 9 Dec 2026 12:30pm<br>" },
        { "  Album  ", 9, 5, "Project: Album</h2>", "Date: 9 Dec 2026 9:05am<br>" },
    };
    for (const auto& c : cases)
    {
        // The list of sides is empty here, and the document must still be balanced.
        const auto html = report ({}, c.name, at (c.hours, c.minutes));
        EXPECT_TRUE (html.contains ("<h2 class=\"nopad\">" + c.heading)) << c.name;
        EXPECT_TRUE (html.contains (c.date)) << c.date;
        EXPECT_EQ (scanTags (html).error, "");
    }
}

TEST (DiscReport, TextFromTheSessionIsEscaped)
{
    // Special characters enter by three routes: the side letter, a marker time and the project
    // name.
    auto side = variablePitchSide ("<b>", 1, false);
    side["marker_1_time"] = "\"quoted\" & 'single'";
    const auto html = report ({ side, variablePitchSide ("B", 0, false) }, "<script>alert(1)</script> & co");

    EXPECT_FALSE (html.contains ("<script>"));
    // With its closing bracket the pattern doesn't match body or br, which the report uses itself.
    EXPECT_FALSE (html.contains ("<b>"));
    EXPECT_TRUE (html.contains ("Project: &lt;script&gt;alert(1)&lt;/script&gt; &amp; co</h2>"));
    EXPECT_TRUE (html.contains ("<h1>Disc 1, Side &lt;b&gt;</h1>"));
    // Each character must be escaped once. If ampersands were replaced after the quotes, the
    // entities just made would be escaped again.
    EXPECT_TRUE (html.contains ("<td>&quot;quoted&quot; &amp; &#39;single&#39;</td>"));
    EXPECT_EQ (scanTags (html).error, "");
}

TEST (DiscReport, RowsAndTheEmbeddedLogo)
{
    // The old text shows that both row functions replace the string they are given instead of
    // appending to it, despite their names.
    juce::String out = "old";
    addReportRow (out, "a", "b");
    EXPECT_EQ (out, "<tr><td>a</td><td>b</td></tr>");
    addReportRow3 (out, "1", "2", "3");
    EXPECT_EQ (out, "<tr class=\"three\"><td>1</td><td>2</td><td>3</td></tr>");

    const auto svg = discreport::embeddedLogoSvg();
    EXPECT_TRUE (svg.startsWith ("<svg"));
    EXPECT_TRUE (svg.contains ("viewBox=\"0 0 180 32\""));
    EXPECT_TRUE (svg.endsWith ("</svg>"));
}
