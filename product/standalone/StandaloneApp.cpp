#include <cstdio>

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "framework/core/StandaloneSettingsFile.h"
#include "framework/core/StateChunk.h"

namespace
{
// The Standalone's application: JUCE's own window, title, settings file and quitting,
// with the settings file checked (StandaloneSettingsFile) before JUCE reads it, and
// written through a link. A file that stays at its place refused is neither read nor
// written: this run keeps its settings in memory.
class StandaloneApp final : public juce::JUCEApplication
{
public:
    StandaloneApp()
    {
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
        options.folderName = "~/.config";
    }

    const juce::String getApplicationName() override { return juce::CharPointer_UTF8 (JucePlugin_Name); }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        // Without a display (DISPLAY unset or naming none that opens) there is nowhere to
        // put the window: say so and end, as JUCE's window code needs a screen to place it.
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        {
            std::fprintf (stderr, "%s needs a display for its window: DISPLAY names none that opens.\n", JucePlugin_Name);
            setApplicationReturnValue (1);
            quit();
            return;
        }
        const auto background = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
        mainWindow = std::make_unique<juce::StandaloneFilterWindow> (getApplicationName(), background, settings(), false);
        mainWindow->setVisible (true);
    }

    void shutdown() override
    {
        mainWindow = nullptr;
        if (savedSettings != nullptr)
            savedSettings->saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        // A modal component closes first; the request is made again once it has.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, []
            {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
            return;
        }
        quit();
    }

private:
    juce::PropertySet* settings()
    {
        savedSettings = StandaloneSettingsFile::open (options, StateChunk::rootTagFor (getApplicationName()));
        if (savedSettings == nullptr)
            return &settingsOfThisRun;
        return savedSettings.get();
    }

    juce::PropertiesFile::Options options;
    std::unique_ptr<juce::PropertiesFile> savedSettings;
    juce::PropertySet settingsOfThisRun;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new StandaloneApp();
}
