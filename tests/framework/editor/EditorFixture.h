/*
 * Gives the editor tests a processor with a fake host and an editor that records requests instead
 * of carrying them out. A test creates the editor with makeEditor, drives it with calls or the
 * message loop, and then reads the counters or the settings. Settings go through the shared store
 * to the processor's own settings file.
 */
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/SettingsStore.h"
#include "framework/core/TestProcessor.h"
#include "framework/editor/VeltmoorEditor.h"
#include "support/FakeHostInfo.h"

// An editor that records what the shell asks of its derived class.
class RecordingEditor : public VeltmoorEditor
{
public:
    explicit RecordingEditor (VeltmoorAudioProcessor& p) : VeltmoorEditor (p)
    {
        setUIScale (uiScale);
    }

    void editorTick() override
    {
        VeltmoorEditor::editorTick();
        // Sampled after the base class's tick, so each entry is what that tick left behind.
        curtainAlpha.push_back (curtain.getParentComponent() != nullptr ? curtain.getAlpha() : -1.0f);
    }

    // Stores the tick count, so a test can tell when a check was asked for as well as how often.
    void startUpdateCheck() override { updateChecks.push_back (getTickCount()); }
    void copyStateToClipboard() override { ++copies; }
    void pasteStateFromClipboard() override { ++pastes; }
    void showContextMenu (const juce::MouseEvent&, juce::PopupMenu&) override { ++menus; }
    juce::int64 wallClockMillis() const override { return now; }
    void openProductPage() override { ++productPages; }

    std::vector<float> curtainAlpha; // per tick; -1 once the curtain is gone
    std::vector<int> updateChecks;
    int copies = 0, pastes = 0, menus = 0, productPages = 0;
    // The editor's wall clock stands still unless a test changes this.
    juce::int64 now = 1700000000000;
};

class EditorFixture : public testing::Test
{
protected:
    EditorFixture()
    {
        auto info = std::make_unique<testsupport::FakeHostInfo>();
        // Kept before ownership moves to the processor, so that tests can still adjust the host.
        host = info.get();
        processor.setHostInfo (std::move (info));
    }

    void writeSetting (const juce::String& section, const juce::String& key, const juce::String& value)
    {
        SettingsStore::shared().setGlobalSetting (processor.controller.settingsFile, section, key, value);
    }

    juce::String readSetting (const juce::String& section, const juce::String& key)
    {
        juce::String value;
        SettingsStore::shared().getGlobalSetting (processor.controller.settingsFile, section, key, {}, value);
        return value;
    }

    std::unique_ptr<RecordingEditor> makeEditor() { return std::make_unique<RecordingEditor> (processor); }

    // Gives up after 500 rounds of 10 ms, about five seconds, without reporting it; callers must
    // check the condition themselves afterwards.
    static void pumpUntil (const std::function<bool()>& done)
    {
        for (int i = 0; i < 500 && ! done(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    testprocessor::TestProcessor processor;
    testsupport::FakeHostInfo* host = nullptr;
};
