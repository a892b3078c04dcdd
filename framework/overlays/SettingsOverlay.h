#pragma once

#include <array>
#include <functional>

#include <juce_audio_processors/juce_audio_processors.h>

#include "framework/editor/SettingsPanelControls.h"
#include "framework/overlays/DataFolderCheck.h"
#include "framework/overlays/LocalDataPackageCommands.h"
#include "framework/overlays/MenuMarker.h"
#include "framework/overlays/MouseToggleButton.h"
#include "framework/overlays/WindowOverlay.h"
#include "platform/DesktopServices.h"
#include "ui/lookandfeel/LfTextEditor.h"
#include "ui/lookandfeel/LookAndFeelOverlayCheckbox.h"
#include "ui/lookandfeel/LookAndFeelOverlaySymbol.h"

class ParamController;
class VeltmoorAudioProcessor;

// The preferences panel: a column of tabs and one page per section ("Sliders",
// "Graphics", "Processing", "AAX Config", "Local Data", "Updates", "Help", "About").
// It writes the frame rate itself and the AAX flags; every other change reaches the
// editor as an action message (OverlayMessages.h), after which the editor reads the
// panel's controls through the accessors below and stores the setting.
class SettingsOverlay : public WindowOverlay, public juce::Slider::Listener, public SettingsPanelControls
{
public:
    enum Section { sliders, graphics, processing, aaxConfig, localData, updates, help, about, numSections };
    static const std::array<juce::String, numSections> sectionNames;

    // compareUpdateVersion: runs the editor's version comparison and returns whether an
    // update is available.
    SettingsOverlay (const juce::String& title, juce::AudioProcessor::WrapperType wrapperType,
                     ParamController* controller, std::function<bool()> compareUpdateVersion,
                     platform::DesktopServices& desktop = platform::DesktopServices::system());

    // What the editor knows when it opens the panel; set without notifications.
    struct InitialState
    {
        int sliderMode = 0;
        int mouseSensitivity = 100;
        int incrementMode = 0; // "sliderIncrement"/"mode": 0 unless the buttons are inverted
        float uiScale = 1.0f;
        bool checkForUpdate = false;
        bool highestQualityRendering = false;
        bool aaxForceOldStepMode = false;
        bool aaxLegacyPluginId = false;
        juce::String processingText, aboutText;

        // Everything from the processor, its settings files and the editor's scale.
        static InitialState read (VeltmoorAudioProcessor& processor, float uiScale);
    };
    void setInitialState (const InitialState& state);

    // The panel as the editor's settings button opens it: built, filled, the update
    // status refreshed and the update marker set.
    static std::unique_ptr<SettingsOverlay> open (VeltmoorAudioProcessor& processor, float uiScale,
                                                  std::function<bool()> compareUpdateVersion,
                                                  platform::DesktopServices& desktop = platform::DesktopServices::system());

    //==============================================================================
    void paint (juce::Graphics& g) override { paintWindowFrame (g, title); }
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void setScale (float newScale) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;

    void showSection (int index);
    static int lastShownSection;

    // errorText: why the last update query failed; empty after a successful one. The
    // update marker follows the editor's comparison.
    void refreshUpdateStatusText (const juce::String& errorText) override;

    // Reports a data folder the current user cannot write, and shows it in the file
    // manager; changes nothing.
    void checkDataFolderOwner (const DataFolderCheck::Access& access = DataFolderCheck::Access::system());

    //==============================================================================
    // What the editor reads when a message arrives.
    bool isScale125On() const override { return scale125Button.getToggleState(); }
    bool isScale150On() const override { return scale150Button.getToggleState(); }
    bool isFirstSliderModeOn() const override { return linearButton.getToggleState(); }
    // The mouse picture is ticked unless the buttons are inverted.
    bool isFirstIncrementModeOn() const override { return mousePicture.getToggleState(); }
    double getMouseSensitivityValue() const override { return sensitivitySlider.getValue(); }
    double getFrameRateValue() const override { return frameRateSlider.getValue(); }
    bool isCheckForUpdateOn() const override { return checkDailyBox.getToggleState(); }
    bool isHighestQualityRenderingOn() const override { return highestQualityBox.getToggleState(); }

    //==============================================================================
    // The local data package; until it is built each reports that it is not available.
    void exportLocalDataPackage();
    void importLocalDataPackage();
    void deleteLocalData();
    void showLocalDataFolder();
    void showLocalDataBusy (bool busy);

private:
    LfTextEditor textLookAndFeel;
    LookAndFeelOverlayCheckbox checkboxLookAndFeel;
    LookAndFeelOverlaySymbol glyphLookAndFeel;

public:
    // The controls, section by section; named by their captions.
    juce::Label continuousDragHeading, mouseConfigurationHeading, dragSensitivityHeading;
    juce::ToggleButton invertButtonsBox, linearButton, velocityButton;
    MouseToggleButton mousePicture;
    juce::Slider sensitivitySlider;

    juce::Label scaleHeading, framerateHeading;
    juce::ToggleButton scale100Button, scale125Button, scale150Button;
    juce::Slider frameRateSlider;

    juce::Label helpHeading;
    juce::TextButton manualButton, tutorialButton, bugReportButton, supportButton;

    juce::Label updatesHeading, automaticLookupsHeading;
    juce::TextEditor updateStatusText;
    juce::TextButton downloadButton, checkNowButton;
    juce::ToggleButton checkDailyBox;

    juce::Label localDataHeading, importHeading, exportHeading;
    juce::TextEditor localDataIntro, importText, exportText;
    juce::TextButton importButton, exportButton, trashButton, folderButton;

    juce::Label aaxHeading;
    juce::TextEditor aaxNotice, aaxStepText, aaxIdText;
    juce::ToggleButton forceOldStepBox, forceLegacyIdBox;

    juce::Label processingHeading;
    juce::TextEditor processingText;
    juce::ToggleButton highestQualityBox;

    juce::Label productNameLabel;
    juce::ShapeButton logoButton;
    juce::TextButton websiteButton, facebookButton, twitterButton;
    juce::TextEditor aboutText;

    juce::Component pageArea;
    std::array<juce::Component, numSections> pages;
    std::array<juce::ToggleButton, numSections> tabs;
    MenuMarker updateMarker;

private:
    juce::AudioProcessor::WrapperType wrapperType;
    ParamController* controller;
    std::function<bool()> compareUpdateVersion;
    platform::DesktopServices& desktop;
    LocalDataPackageCommands localDataCommands;
    juce::Slider* draggedSlider = nullptr;
    bool dragChangedValue = false;

    void buildSliders();
    void buildGraphics();
    void buildProcessing();
    void buildAaxConfig();
    void buildHelp();
    void buildUpdates();
    void buildLocalData();
    void buildAbout();
    void buildTabs();
    void readStoredFrameRate();

    void layOutSliders (int w);
    void layOutGraphics (int w);
    void layOutProcessing (int w);
    void layOutAaxConfig (int w);
    void layOutHelp (int w);
    void layOutUpdates (int w);
    void layOutLocalData (int w);
    void layOutAbout (int w, int h);
    void applyTextFont (juce::TextEditor& editor);

    // The frame rate is stored, the sensitivity reported: once per finished change.
    void commitSlider (juce::Slider& slider);
    void setAaxFlag (juce::ToggleButton& box, const char* key, const juce::String& notice);
    // The controller's product; a panel without a controller stands for this product.
    ProductInfo productInfo() const;
    bool dispatchPageButton (juce::Button* button);
    juce::String readSetting (const juce::String& section, const juce::String& key, const juce::String& fallback);
    void writeSetting (const juce::String& section, const juce::String& key, const juce::String& value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsOverlay)
};
