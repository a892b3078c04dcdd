/*
 * Builds and fills the settings panel. The constructor creates the controls of the pages once,
 * with defaults and empty texts apart from the stored frame rate; open then reads the current
 * values into an InitialState and applies them without notifying listeners, so that opening the
 * panel does not look like user input. showSection swaps the page held by pageArea and remembers
 * it for the next panel. The panel's own reads and writes of single settings go through
 * readSetting and writeSetting, which cope with having no controller.
 */
#include "framework/overlays/SettingsOverlay.h"

#include "framework/core/LocalDataFile.h"
#include "framework/core/SettingsStore.h"
#include "framework/core/VeltmoorAudioProcessor.h"
#include "framework/editor/SettingsTexts.h"
#include "framework/editor/VeltmoorEditor.h"
#include "framework/overlays/DataFolderCheck.h"
#include "framework/overlays/UpdateStatus.h"

// The position in this list is the section index used for tabs and pages alike, so a new name must
// go in at the same place as its index constant.
const std::array<juce::String, SettingsOverlay::numSections> SettingsOverlay::sectionNames {
    "Sliders", "Graphics", "Processing", "AAX Config", "Local Data", "Updates", "Help", "About"
};

// Static, so a panel opened later in the same process starts on the section shown last; nothing
// here writes it to disk.
int SettingsOverlay::lastShownSection = 0;

namespace
{
constexpr const char* productName = "VMR Gravora REF";

// The icons are private-use code points, which show as icons only in a font that defines them; the
// buttons using them take glyphLookAndFeel.
juce::String glyph (juce::juce_wchar codePoint)
{
    return juce::String::charToString (codePoint);
}

void makeHeading (juce::Label& label, const juce::String& text, juce::LookAndFeel& look)
{
    label.setBorderSize ({ 0, 0, 0, 0 });
    label.setText (text, juce::dontSendNotification);
    // The label refers to the look-and-feel without owning it, so the look-and-feel has to outlive
    // its use here.
    label.setLookAndFeel (&look);
}

void makeTextBlock (juce::TextEditor& editor, juce::LookAndFeel& look, const juce::String& text, bool scrollBars)
{
    editor.setLookAndFeel (&look);
    editor.setMultiLine (true, true);
    editor.setReadOnly (true);
    editor.setCaretVisible (false);
    editor.setSelectAllWhenFocused (false);
    editor.setBorder ({ 0, 0, 0, 0 });
    editor.setScrollbarsShown (scrollBars);
    // The false keeps the editor from sending a text change message to its listeners.
    editor.setText (text, false);
}

void makeBarSlider (juce::Slider& slider, juce::LookAndFeel& look, juce::Slider::Listener& listener, double maximum,
                    double defaultValue, const juce::String& suffix)
{
    slider.setSliderStyle (juce::Slider::LinearBarVertical);
    slider.setLookAndFeel (&look);
    // The range goes first because a slider limits its value to it: in JUCE's default range of 0
    // to 10, a default value of 100 would be cut to 10.
    slider.setRange (1.0, maximum, 1.0);
    slider.setValue (defaultValue, juce::dontSendNotification);
    slider.setDoubleClickReturnValue (true, defaultValue);
    slider.setTextValueSuffix (suffix);
    slider.setColour (juce::Label::outlineColourId, juce::Colour (0xff444444));
    slider.addListener (&listener);
}

// The maker's mark: a ring around a V, both as filled outlines.
juce::Path makerLogoPath()
{
    // The ring is 23 units wide around the point (13, 13), and the V is symmetrical about x = 13.
    // With a 2.4 stroke the outline reaches 1.2 beyond the ring, from 0.3 to 25.7 each way.
    juce::Path strokes;
    strokes.addEllipse (1.5f, 1.5f, 23.0f, 23.0f);
    strokes.startNewSubPath (7.5f, 8.0f);
    strokes.lineTo (13.0f, 19.0f);
    strokes.lineTo (18.5f, 8.0f);

    juce::Path logo;
    // ShapeButton fills its path, so the strokes are turned into an outline that can be filled.
    juce::PathStrokeType (2.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded)
        .createStrokedPath (logo, strokes);
    return logo;
}

} // namespace

// productInfo() reads controller while localDataCommands is being initialised, so controller must
// be declared before it in the class: members are initialised in declaration order, not in the
// order of this list.
SettingsOverlay::SettingsOverlay (const juce::String& titleText, juce::AudioProcessor::WrapperType wrapper,
                                  ParamController* paramController, std::function<bool()> compareVersion,
                                  platform::DesktopServices& desktopServices)
    : WindowOverlay (titleText),
      logoButton ("logo", juce::Colour (0xff000000), juce::Colour (0xff000000), juce::Colour (0xff000000)),
      wrapperType (wrapper),
      controller (paramController),
      compareUpdateVersion (std::move (compareVersion)),
      desktop (desktopServices),
      localDataCommands (productInfo(), desktopServices)
{
    buildSliders();
    buildGraphics();
    buildProcessing();
    buildAaxConfig();
    buildHelp();
    buildUpdates();
    buildLocalData();
    buildAbout();
    buildTabs();

    addChildComponent (updateMarker);
    // compareUpdateVersion may be empty, and calling an empty std::function throws, so the null
    // test comes first here and in refreshUpdateStatusText.
    updateMarker.setVisible (compareUpdateVersion != nullptr && compareUpdateVersion());
    addAndMakeVisible (pageArea);

    setDesignSize (460.5f, 360.5f);
    // Needs the pages and tabs built above, as it puts one page into pageArea and ticks its tab.
    showSection (lastShownSection);
    // Runs once the panel is complete, since it can show a notice and open the data folder.
    checkDataFolderOwner();
}

//==============================================================================
void SettingsOverlay::buildSliders()
{
    auto& page = pages[sliders];
    makeHeading (mouseConfigurationHeading, "Mouse Configuration", buttonLookAndFeel);
    invertButtonsBox.setButtonText ("Invert Left/Right Buttons");
    invertButtonsBox.setLookAndFeel (&checkboxLookAndFeel);
    mousePicture.setLookAndFeel (&overlayLookAndFeel);
    mousePicture.setRepaintsOnMouseActivity (true);
    // The picture is a toggle too: ticked stands for increment mode 0, the opposite of the invert
    // box, as setInitialState sets them.
    mousePicture.setToggleState (true, juce::dontSendNotification);

    makeHeading (continuousDragHeading, "Continuous Drag", buttonLookAndFeel);
    const std::pair<juce::ToggleButton*, const char*> modes[] = {
        { &linearButton, "Linear: Control movement proportional to mouse movement." },
        { &velocityButton, "Velocity: Control movement depends on mouse speed." },
    };
    for (auto [button, tip] : modes)
    {
        // The text before the colon serves as name and caption: "Linear: Control movement..."
        // gives "Linear", and the full text is the tooltip.
        const auto caption = juce::String (tip).upToFirstOccurrenceOf (":", false, false);
        button->setName (caption);
        button->setButtonText (caption);
        button->setLookAndFeel (&overlayLookAndFeel);
        // Buttons with the same group id under one parent exclude each other, so ticking one mode
        // clears the other.
        button->setRadioGroupId (1);
        button->setTooltip (tip);
    }

    makeHeading (dragSensitivityHeading, "Drag Sensitivity", buttonLookAndFeel);
    makeBarSlider (sensitivitySlider, overlayLookAndFeel, *this, 200.0, 100.0, "%");
    sensitivitySlider.setTooltip ("Linear mode mouse sensitivity.");

    for (auto* c : std::initializer_list<juce::Component*> { &mouseConfigurationHeading, &invertButtonsBox,
                                                             &mousePicture, &continuousDragHeading, &linearButton,
                                                             &velocityButton, &dragSensitivityHeading,
                                                             &sensitivitySlider })
        page.addAndMakeVisible (c);

    // These four are registered through juce::Button, their common base; the slider got its
    // listener in makeBarSlider.
    for (auto* b : std::initializer_list<juce::Button*> { &invertButtonsBox, &mousePicture, &linearButton, &velocityButton })
        b->addListener (this);
}

void SettingsOverlay::buildGraphics()
{
    auto& page = pages[graphics];
    makeHeading (scaleHeading, "User Interface Scale", buttonLookAndFeel);
    page.addAndMakeVisible (scaleHeading);

    for (auto* button : { &scale100Button, &scale125Button, &scale150Button })
    {
        const auto caption = button == &scale100Button ? "100%" : button == &scale125Button ? "125%" : "150%";
        button->setName (caption);
        button->setButtonText (caption);
        button->setLookAndFeel (&overlayLookAndFeel);
        button->setRadioGroupId (22);
        button->addListener (this);
        page.addAndMakeVisible (button);
    }

    makeHeading (framerateHeading, "Framerate", buttonLookAndFeel);
    makeBarSlider (frameRateSlider, overlayLookAndFeel, *this, 100.0, 25.0, " FPS");
    // Comes after makeBarSlider, so a stored rate replaces the default of 25; InitialState does
    // not carry this value.
    readStoredFrameRate();
    page.addAndMakeVisible (framerateHeading);
    page.addAndMakeVisible (frameRateSlider);
}

// Integer parsing: a text that is no number reads as 0; the panel shows 1..100.
void SettingsOverlay::readStoredFrameRate()
{
    const auto stored = readSetting ("refreshRate", "fps", {});

    // No stored text leaves the slider at 25. "60" gives 60, "250" is limited to 100, and "abc"
    // reads as 0 and becomes 1.
    if (stored.isNotEmpty())
        frameRateSlider.setValue (juce::jlimit (1, 100, stored.getIntValue()), juce::dontSendNotification);
}

void SettingsOverlay::buildProcessing()
{
    auto& page = pages[processing];
    makeHeading (processingHeading, "Processing", buttonLookAndFeel);
    // Empty until setInitialState supplies the latency text, which can scroll if it outgrows the
    // field.
    makeTextBlock (processingText, textLookAndFeel, {}, true);
    highestQualityBox.setButtonText ("Highest quality rendering");
    highestQualityBox.setLookAndFeel (&checkboxLookAndFeel);
    highestQualityBox.addListener (this);

    for (auto* c : std::initializer_list<juce::Component*> { &processingHeading, &processingText, &highestQualityBox })
        page.addAndMakeVisible (c);
}

void SettingsOverlay::buildAaxConfig()
{
    auto& page = pages[aaxConfig];
    makeHeading (aaxHeading, "AAX Configuration", buttonLookAndFeel);
    makeTextBlock (aaxNotice, textLookAndFeel,
                   "These settings are meant to troubleshoot AAX specific issues. Use only if advised to do so.", false);
    makeTextBlock (aaxStepText, textLookAndFeel,
                   "Enable compatibility with automations created by early AAX versions of this plugin.", false);
    makeTextBlock (aaxIdText, textLookAndFeel,
                   "Fix an AAX Plugin ID issue preventing Protools from identifying " + juce::String (productName)
                       + " on recall.",
                   false);
    forceOldStepBox.setButtonText ("Force old step mode");
    forceLegacyIdBox.setButtonText ("Force legacy plugin ID compatibility");

    // Both boxes stay unticked here; setInitialState ticks them from the stored settings.
    for (auto* box : { &forceOldStepBox, &forceLegacyIdBox })
    {
        box->setLookAndFeel (&checkboxLookAndFeel);
        box->addListener (this);
    }

    for (auto* c : std::initializer_list<juce::Component*> { &aaxHeading, &aaxNotice, &aaxStepText, &forceOldStepBox,
                                                             &aaxIdText, &forceLegacyIdBox })
        page.addAndMakeVisible (c);
}

void SettingsOverlay::buildHelp()
{
    auto& page = pages[help];
    makeHeading (helpHeading, "Documentation and Support", buttonLookAndFeel);
    page.addAndMakeVisible (helpHeading);

    const std::pair<juce::TextButton*, const char*> buttons[] = {
        { &manualButton, "User manual" },
        { &tutorialButton, "Official video tutorial" },
        { &bugReportButton, "Report a bug" },
        { &supportButton, "Support" },
    };
    // One loop sets up the whole table, so a further button needs a row there and a case where
    // clicks are handled.
    for (auto [button, caption] : buttons)
    {
        button->setButtonText (caption);
        button->setLookAndFeel (&checkboxLookAndFeel);
        button->addListener (this);
        page.addAndMakeVisible (button);
    }
}

void SettingsOverlay::buildUpdates()
{
    auto& page = pages[updates];
    makeHeading (updatesHeading, "Product Updates", buttonLookAndFeel);
    // Empty until refreshUpdateStatusText writes the result of the last check.
    makeTextBlock (updateStatusText, textLookAndFeel, {}, false);
    makeHeading (automaticLookupsHeading, "Automatic Lookups", buttonLookAndFeel);
    downloadButton.setButtonText ("Download latest version");
    checkNowButton.setButtonText ("Check for updates");
    checkDailyBox.setButtonText ("Check for updates (once per day)");

    for (auto* b : std::initializer_list<juce::Button*> { &downloadButton, &checkNowButton, &checkDailyBox })
    {
        b->setLookAndFeel (&checkboxLookAndFeel);
        b->addListener (this);
    }

    for (auto* c : std::initializer_list<juce::Component*> { &updatesHeading, &updateStatusText,
                                                             &automaticLookupsHeading, &downloadButton,
                                                             &checkNowButton, &checkDailyBox })
        page.addAndMakeVisible (c);
}

void SettingsOverlay::buildLocalData()
{
    auto& page = pages[localData];
    makeHeading (localDataHeading, "Local Data Management", buttonLookAndFeel);
    makeTextBlock (localDataIntro, textLookAndFeel,
                   "Your preferences and user presets are kept on this computer as configuration files. "
                   "The local data manager allows browsing, exporting and importing this data.\n\n"
                   "Important: These operations affect *all* VMR plugins, not just "
                       + juce::String (productName),
                   false);
    makeHeading (importHeading, "Local Data Import", buttonLookAndFeel);
    makeTextBlock (importText, textLookAndFeel,
                   "Imports a zipped local data package. This operation overwrites any previously present local data.",
                   false);
    makeHeading (exportHeading, "Local Data Export", buttonLookAndFeel);
    makeTextBlock (exportText, textLookAndFeel,
                   "Creates a zip file holding all your Veltmoor local data: preferences and presets.", false);

    importButton.setButtonText ("Import Zip");
    exportButton.setButtonText ("Export Zip");
    trashButton.setButtonText (glyph (0xf1f8));
    trashButton.setTooltip ("Delete local data for all Veltmoor plugins. This includes your preferences and user "
                            "presets. Everything!");
    folderButton.setButtonText (glyph (0xf07c));
   #if JUCE_MAC || JUCE_WINDOWS
    folderButton.setTooltip ("View the local data directory in Finder/Explorer.");
   #else
    folderButton.setTooltip ("View the local data directory in your file manager.");
   #endif

    importButton.setLookAndFeel (&checkboxLookAndFeel);
    exportButton.setLookAndFeel (&checkboxLookAndFeel);
    trashButton.setLookAndFeel (&glyphLookAndFeel);
    folderButton.setLookAndFeel (&glyphLookAndFeel);

    for (auto* b : { &importButton, &exportButton, &trashButton, &folderButton })
        b->addListener (this);
    // The callback captures this without a guard; it is stored in localDataCommands, a member, and
    // must not be called beyond the overlay's life.
    localDataCommands.onBusyChanged = [this] (bool busy) { showLocalDataBusy (busy); };

    for (auto* c : std::initializer_list<juce::Component*> { &localDataHeading, &localDataIntro, &importHeading,
                                                             &importText, &exportHeading, &exportText, &importButton,
                                                             &exportButton, &trashButton, &folderButton })
        page.addAndMakeVisible (c);
}

// While an import runs its button says so and no other local data operation starts.
void SettingsOverlay::showLocalDataBusy (bool busy)
{
    importButton.setButtonText (busy ? "Importing..." : "Import Zip");
    // The folder button is not in this list and keeps its state while an import runs.
    for (auto* b : { &importButton, &exportButton, &trashButton })
        b->setEnabled (! busy);
}

void SettingsOverlay::buildAbout()
{
    auto& page = pages[about];
    productNameLabel.setBorderSize ({ 0, 0, 0, 0 });
    productNameLabel.setText (productName, juce::dontSendNotification);
    productNameLabel.setLookAndFeel (&bigLabelLookAndFeel);
    // The arguments resize the button to the path at once, keep the proportions and leave out the
    // shadow.
    logoButton.setShape (makerLogoPath(), true, true, false);

    const std::tuple<juce::TextButton*, juce::juce_wchar, const char*> links[] = {
        { &websiteButton, 0xf0ac, "Veltmoor website" },
        { &facebookButton, 0xf09a, "Veltmoor Facebook page" },
        { &twitterButton, 0xf099, "Veltmoor @ Twitter" },
    };
    for (auto [button, codePoint, tip] : links)
    {
        button->setButtonText (glyph (codePoint));
        button->setTooltip (tip);
        button->setLookAndFeel (&glyphLookAndFeel);
        button->addListener (this);
    }

    makeTextBlock (aboutText, textLookAndFeel, {}, true);
    // Must follow makeTextBlock, which sets the border to 0.
    aboutText.setBorder (juce::BorderSize<int> (scaled (2.5f)));

    for (auto* c : std::initializer_list<juce::Component*> { &productNameLabel, &logoButton, &websiteButton,
                                                             &facebookButton, &twitterButton, &aboutText })
        page.addAndMakeVisible (c);
}

void SettingsOverlay::buildTabs()
{
    for (int i = 0; i < numSections; ++i)
    {
        auto& tab = tabs[(size_t) i];
        tab.setName (sectionNames[(size_t) i]);
        tab.setButtonText (sectionNames[(size_t) i]);
        tab.setLookAndFeel (&buttonLookAndFeel);
        tab.setRepaintsOnMouseActivity (true);
        tab.addListener (this);
        addAndMakeVisible (tab);
    }

    // A starting state only: showSection sets the tabs again before the constructor ends.
    tabs[sliders].setToggleState (true, juce::dontSendNotification);
}

//==============================================================================
SettingsOverlay::InitialState SettingsOverlay::InitialState::read (VeltmoorAudioProcessor& processor, float uiScale)
{
    auto& settings = processor.globalSettings;
    auto& file = processor.controller.settingsFile;
    // Reads one text from the settings file with an empty default, so a missing mode counts as 0
    // and a missing AAX flag as off.
    const auto stored = [&file] (const char* section, const char* key) {
        juce::String value;
        SettingsStore::shared().getGlobalSetting (file, section, key, {}, value);
        return value;
    };

    InitialState state;
    state.sliderMode = settings.getParameter (GlobalParamList::sliderMode).getIntValue();
    state.mouseSensitivity = settings.getParameter (GlobalParamList::mouseSensitivity).getIntValue();
    state.checkForUpdate = settings.getParameter (GlobalParamList::checkForUpdate).getBoolValue();
    state.incrementMode = stored ("sliderIncrement", "mode").getIntValue();
    state.uiScale = uiScale;
    state.highestQualityRendering = processor.alwaysHighestQuality.load();
    // Only the exact text "1" switches these two on; "true" or "01" would read as off.
    state.aaxForceOldStepMode = stored ("on_load", "AAX_stepped_force_old_behavior") == "1";
    state.aaxLegacyPluginId = stored ("on_load", "AAX_useLegacyPluginID") == "1";

    const auto& holdBack = processor.latencyHoldBack;
    // A waiting latency, when there is one, takes precedence over the told one: with 512 waiting
    // and 0 told, the text is built from 512.
    const int latency = holdBack.waitingLatency().value_or (holdBack.toldLatency());
    const auto wrapper = processor.getHostInfo().wrapperType();
    state.processingText = SettingsTexts::latencyText (latency, processor.getSampleRate());
    state.aboutText = SettingsTexts::aboutText (VeltmoorEditor::buildVersion, wrapper);
    return state;
}

void SettingsOverlay::setInitialState (const InitialState& state)
{
    const auto set = [] (juce::Button& button, bool ticked) { button.setToggleState (ticked, juce::dontSendNotification); };

    // A mode other than 0 or 1 ticks neither button.
    set (linearButton, state.sliderMode == 1);
    set (velocityButton, state.sliderMode == 0);
    // Comparing floats exactly works because 1, 1.25 and 1.5 have exact binary forms; a scale such
    // as 1.1 leaves the three buttons unticked.
    set (scale100Button, state.uiScale == 1.0f);
    set (scale125Button, state.uiScale == 1.25f);
    set (scale150Button, state.uiScale == 1.5f);
    set (mousePicture, state.incrementMode == 0);
    set (invertButtonsBox, state.incrementMode != 0);
    // The slider limits the value to its range of 1 to 200, so a stored 0 shows as 1.
    sensitivitySlider.setValue (state.mouseSensitivity, juce::dontSendNotification);
    set (checkDailyBox, state.checkForUpdate);
    set (highestQualityBox, state.highestQualityRendering);
    set (forceOldStepBox, state.aaxForceOldStepMode);
    set (forceLegacyIdBox, state.aaxLegacyPluginId);
    processingText.setText (state.processingText, false);
    aboutText.setText (state.aboutText, false);
}

std::unique_ptr<SettingsOverlay> SettingsOverlay::open (VeltmoorAudioProcessor& processor, float uiScale,
                                                        std::function<bool()> compareVersion,
                                                        platform::DesktopServices& desktop)
{
    // The constructor leaves defaults and empty texts; the next two calls fill them in before the
    // caller, who owns the panel, receives it.
    auto panel = std::make_unique<SettingsOverlay> ("SETTINGS", processor.getHostInfo().wrapperType(),
                                                    &processor.controller, std::move (compareVersion), desktop);
    panel->setInitialState (InitialState::read (processor, uiScale));
    panel->refreshUpdateStatusText ({});
    return panel;
}

//==============================================================================
void SettingsOverlay::showSection (int index)
{
    // An index out of range lands on the nearest section, for example -1 on 0, so the page lookup
    // below stays within bounds.
    index = juce::jlimit (0, numSections - 1, index);

    for (int i = 0; i < numSections; ++i)
        tabs[(size_t) i].setToggleState (i == index, juce::dontSendNotification);

    // Counts down because each removal shifts the children behind it. The pages are members, so
    // taking them out of pageArea does not delete them.
    for (int i = pageArea.getNumChildComponents(); --i >= 0;)
        pageArea.removeChildComponent (i);

    pageArea.addAndMakeVisible (pages[(size_t) index]);
    lastShownSection = index;
}

void SettingsOverlay::refreshUpdateStatusText (const juce::String& errorText)
{
    const auto status = UpdateStatus::describe (errorText, readSetting ("last_update_check", "version", {}),
                                                readSetting ("last_update_check", "time", {}),
                                                compareUpdateVersion != nullptr && compareUpdateVersion(),
                                                juce::Time::currentTimeMillis());
    // An empty optional leaves the button as it is; the star reads the contained value, so a
    // contained false does disable it.
    if (status.checkEnabled)
        checkNowButton.setEnabled (*status.checkEnabled);
    if (status.downloadEnabled)
        downloadButton.setEnabled (*status.downloadEnabled);

    updateStatusText.setText (status.text, false);
    // Asked again here because the answer may have changed since the panel was built, for instance
    // after a finished check.
    updateMarker.setVisible (compareUpdateVersion != nullptr && compareUpdateVersion());
}

void SettingsOverlay::checkDataFolderOwner (const DataFolderCheck::Access& access)
{
    // With an empty file name, the result is used as the data folder itself.
    const juce::File folder (getLocalDataFile (productInfo(), {}));
    const auto report = DataFolderCheck::inspect (folder, access);

    if (report.isFine())
        return;

    desktop.showNotice (productName, DataFolderCheck::describe (folder, report));
    desktop.revealFolder (folder);
}

ProductInfo SettingsOverlay::productInfo() const
{
    // Without a controller the built-in product and maker names are used, so the data folder can
    // still be worked out.
    return controller != nullptr ? controller->settingsFile.product : ProductInfo { productName, "Veltmoor" };
}

//==============================================================================
juce::String SettingsOverlay::readSetting (const juce::String& section, const juce::String& key,
                                           const juce::String& fallback)
{
    // Starts as the fallback, which is what the caller gets when there is no controller.
    juce::String value (fallback);
    if (controller != nullptr)
        SettingsStore::shared().getGlobalSetting (controller->settingsFile, section, key, {}, value);
    return value;
}

void SettingsOverlay::writeSetting (const juce::String& section, const juce::String& key, const juce::String& value)
{
    // Without a controller the value is dropped silently; the caller gets no sign of it.
    if (controller != nullptr)
        SettingsStore::shared().setGlobalSetting (controller->settingsFile, section, key, value);
}
