/*
 * Places the panel's controls for the current size and scale. resized() lays out the tab column
 * and the page area first, then passes the area's width, and for one page its height, to a layout
 * method per section. Those methods work in page coordinates starting at 0, 0 and build each row's
 * position from the same few truncated steps, so a changed step moves the rows below it too. The
 * pixel figures in the comments below are for scale 1.
 */
#include "framework/overlays/SettingsOverlay.h"

#include "ui/foundations/EmbeddedFonts.h"

// Every length is written at scale 1 and truncated after scaling; rows are R apart.

void SettingsOverlay::setScale (float newScale)
{
    WindowOverlay::setScale (newScale);
    // These look-and-feels keep their own copy of the factor, so it has to be handed on for the
    // drawing to match the bounds.
    overlayLookAndFeel.scale = newScale;
    bigLabelLookAndFeel.scale = newScale;
    checkboxLookAndFeel.scale = newScale;
    glyphLookAndFeel.scale = newScale;
}

void SettingsOverlay::resized()
{
    WindowOverlay::resized();

    const int textBoxWidth = scaled (50.5f), textBoxHeight = scaled (18.5f);
    // The style is set again only if something differs, so a resize that keeps the scale leaves
    // the text box alone. The false argument is "read only", which keeps the value typable.
    if (sensitivitySlider.getTextBoxPosition() != juce::Slider::TextBoxBelow || ! sensitivitySlider.isTextBoxEditable()
        || sensitivitySlider.getTextBoxWidth() != textBoxWidth || sensitivitySlider.getTextBoxHeight() != textBoxHeight)
        sensitivitySlider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, textBoxWidth, textBoxHeight);

    // The AAX tab gets no place in the column: it keeps empty bounds.
    const int tabX = scaled (15.5f), tabWidth = scaled (100.5f), tabHeight = scaled (22.5f);
    // The step is truncated once and then added, so the tabs stay evenly spaced: tops at 15, 38,
    // 61, 84 and so on, each 22 high with a gap of 1.
    int tabY = scaled (15.5f);
    for (auto section : { sliders, graphics, processing, localData, updates, help, about })
    {
        tabs[(size_t) section].setBounds (tabX, tabY, tabWidth, tabHeight);
        tabY += scaled (23.5f);
    }

    // Positioned from the Updates tab, so it must come after the loop: that tab is fifth at 107,
    // which puts the marker at 113.
    updateMarker.setBounds (scaled (66.5f), tabs[updates].getY() + scaled (6.5f), scaled (10.5f), scaled (10.5f));
    // The width leaves 15 free on the right (120 + 15 = 135), the height 5 at the bottom (15 + 5 =
    // 20).
    pageArea.setBounds (scaled (120.5f), scaled (15.5f), getWidth() - scaled (135.5f), getHeight() - scaled (20.5f));

    const int w = pageArea.getWidth(), h = pageArea.getHeight();
    layOutSliders (w);
    layOutGraphics (w);
    layOutProcessing (w);
    layOutAaxConfig (w);
    layOutHelp (w);
    layOutUpdates (w);
    layOutLocalData (w);
    layOutAbout (w, h);

    aboutText.setScrollBarThickness (scaled (8.5f));
    overlayLookAndFeel.scale = scale;

    // The pages lie on top of each other, all filling the area, so the hidden ones are laid out as
    // well.
    for (auto& page : pages)
        page.setBounds (0, 0, w, h);
}

void SettingsOverlay::applyTextFont (juce::TextEditor& editor)
{
    const auto font = makeRegularFont (14.0f * scale);
    // setFont covers text inserted later, applyFontToAllText the text already there; a scale
    // change needs both.
    editor.setFont (font);
    editor.applyFontToAllText (font);
}

void SettingsOverlay::layOutSliders (int w)
{
    const int r = scaled (34.5f), row = scaled (22.5f);
    continuousDragHeading.setBounds (0, 0, w, row);
    velocityButton.setBounds (0, r, scaled (110.5f), row);
    // Starts at the right edge of the velocity button, so that one must be placed first.
    linearButton.setBounds (velocityButton.getRight(), r, scaled (64.5f), row);
    dragSensitivityHeading.setBounds (0, 2 * r, w, row);
    sensitivitySlider.setBounds (0, 3 * r, scaled (60.5f), scaled (18.5f));
    mouseConfigurationHeading.setBounds (0, 4 * r, w, row);
    invertButtonsBox.setBounds (0, 5 * r, w, row);
    mousePicture.setBounds (0, 6 * r, w / 2 + scaled (30.5f), scaled (56.5f));
}

void SettingsOverlay::layOutGraphics (int w)
{
    const int r = scaled (34.5f), row = scaled (22.5f);
    // The scale choices sit closer together than normal rows: 34, 62 and 90. The frame rate
    // heading follows at 90 + 34 + 10 = 134.
    const int g1 = r + scaled (28.5f), g2 = g1 + scaled (28.5f), g3 = g2 + r + scaled (10.5f);
    scaleHeading.setBounds (0, 0, w, row);
    scale100Button.setBounds (0, r, w, row);
    scale125Button.setBounds (0, g1, w, row);
    scale150Button.setBounds (0, g2, w, row);
    framerateHeading.setBounds (0, g3, w, row);
    frameRateSlider.setBounds (0, g3 + r, scaled (60.5f), row);
}

void SettingsOverlay::layOutProcessing (int w)
{
    const int r = scaled (34.5f), row = scaled (22.5f);
    applyTextFont (processingText);
    processingHeading.setBounds (0, 0, w, row);
    processingText.setBounds (0, r, w, scaled (45.5f));
    // The text ends at 34 + 45 = 79 and the box starts at 34 + 55 = 89, leaving 10 between them.
    highestQualityBox.setBounds (0, r + scaled (55.5f), w, row);
}

// Laid out for AAX hosts only, and then only its heading and notice.
void SettingsOverlay::layOutAaxConfig (int w)
{
    if (wrapperType != juce::AudioProcessor::wrapperType_AAX)
        return;

    aaxHeading.setBounds (0, 0, w, scaled (22.5f));
    for (auto* text : { &aaxNotice, &aaxStepText, &aaxIdText })
        applyTextFont (*text);
    aaxNotice.setBounds (0, scaled (34.5f), w, scaled (35.5f));
}

void SettingsOverlay::layOutHelp (int w)
{
    // Two pairs of links: 34 and 58, then 92 and 116, with b inside a pair and r between them.
    const int r = scaled (34.5f), b = scaled (24.5f), row = scaled (22.5f);
    helpHeading.setBounds (0, 0, w, row);
    manualButton.setBounds (0, r, w, row);
    tutorialButton.setBounds (0, r + b, w, row);
    bugReportButton.setBounds (0, 2 * r + b, w, row);
    supportButton.setBounds (0, 2 * r + 2 * b, w, row);
}

void SettingsOverlay::layOutUpdates (int w)
{
    // k spans the status text and the gap under it: the text starts at 34, the two buttons at 79
    // and 103, the automatic lookups at 137 and 161.
    const int r = scaled (34.5f), b = scaled (24.5f), k = scaled (45.5f), row = scaled (22.5f);
    applyTextFont (updateStatusText);
    updatesHeading.setBounds (0, 0, w, row);
    updateStatusText.setBounds (0, r, w, scaled (35.5f));
    checkNowButton.setBounds (0, r + k, w, row);
    downloadButton.setBounds (0, r + b + k, w, row);
    automaticLookupsHeading.setBounds (0, 2 * r + b + k, w, row);
    checkDailyBox.setBounds (0, 2 * r + 2 * b + k, w, row);
}

void SettingsOverlay::layOutLocalData (int w)
{
    const int r = scaled (34.5f), b = scaled (24.5f), row = scaled (22.5f);
    // e is the top of the export block (132) and x its button (132 + 24 + 35 = 191). The import
    // block hangs from x, with its heading at 225, text at 249 and button at 284.
    const int e = r + scaled (98.5f), x = e + b + scaled (35.5f);

    for (auto* text : { &localDataIntro, &importText, &exportText })
        applyTextFont (*text);

    // Measured from the right edge, so both icons follow the page width, 2 apart.
    trashButton.setBounds (w - scaled (56.5f), 0, scaled (26.5f), row);
    folderButton.setBounds (w - scaled (28.5f), 0, scaled (26.5f), row);
    localDataHeading.setBounds (0, 0, w, row);
    localDataIntro.setBounds (0, r, w, scaled (85.5f));
    exportHeading.setBounds (0, e, scaled (240.5f), row);
    exportText.setBounds (0, e + b, w, scaled (30.5f));
    exportButton.setBounds (0, x, w - scaled (100.5f), row);
    importHeading.setBounds (0, x + r, w, row);
    importText.setBounds (0, x + r + b, w, scaled (30.5f));
    importButton.setBounds (0, x + r + b + scaled (35.5f), w, row);
}

void SettingsOverlay::layOutAbout (int w, int h)
{
    // The two parts are truncated separately before adding, giving 24 + 10 = 34, not 35.
    const int a = scaled (24.5f) + scaled (10.5f), row = scaled (22.5f);
    applyTextFont (aboutText);
    productNameLabel.setBounds (scaled (32.5f), 1, w - scaled (84.5f), row);
    logoButton.setBounds (0, 0, scaled (26.5f), scaled (25.5f));
    websiteButton.setBounds (w - scaled (84.5f), 0, scaled (26.5f), row);
    facebookButton.setBounds (w - scaled (56.5f), 0, scaled (26.5f), row);
    twitterButton.setBounds (w - scaled (28.5f), 0, scaled (26.5f), row);
    // The added 5 is in plain pixels and does not grow with the scale; the height otherwise takes
    // what the header row leaves.
    aboutText.setBounds (0, a, w, h - a + 5);
}
