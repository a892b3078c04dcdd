#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "product/processor/DiscReportStatistics.h"

class InspectionPage;

// The HTML disc report: every disc side's attributes, lathe settings and track list on
// one page. Every text that enters the document is escaped, and it loads nothing from the
// network: the logo is inline and the fonts are the reader's.
namespace discreport
{
// What the report takes besides the sides: the project name as typed, the time it is
// written at and the logo's SVG text.
struct Context
{
    juce::String projectName;
    juce::Time writtenAt;
    juce::String logoSvg;
};

// The embedded logo's SVG element (without any XML prolog).
juce::String embeddedLogoSvg();

// "&", "<", ">", '"' and "'" as character references.
juce::String escape (const juce::String& text);

// "9 Dec 2026 4:05pm": day, English month, year, 12-hour time without seconds.
juce::String formatDate (juce::Time time);

juce::String write (const Context& context, const std::vector<DiscReportValues>& sides);
} // namespace discreport

// The report for the page's project name, written now.
juce::String writeDiscReportHtml (InspectionPage& page, const std::vector<DiscReportValues>& sides);

// One table row of two cells, and of three; the texts are taken as HTML.
void addReportRow (juce::String& out, const juce::String& label, const juce::String& value);
void addReportRow3 (juce::String& out, const juce::String& a, const juce::String& b, const juce::String& c);
