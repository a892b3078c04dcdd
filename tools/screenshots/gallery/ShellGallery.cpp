// The editor shell: its toolbar alone and in states, and the whole shell over the
// generic parameter list.

#include "Gallery.h"
#include "framework/editor/DynamicHelpOverlay.h"
#include "framework/editor/GenericShellEditor.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
// The shell at scale, past its start-up curtain, after prepare changes the state.
juce::Image shell (float scale, bool toolbarOnly, const std::function<void (VmrGravoraVeAudioProcessor&)>& prepare)
{
    VmrGravoraVeAudioProcessor processor;
    GenericShellEditor editor (processor);
    editor.setUIScale (scale);

    if (prepare)
        prepare (processor);

    for (int tick = 0; tick < 4; ++tick)
        editor.editorTick();
    // The generic list lays itself out anew at the scale in a message of its own.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    auto image = gallery::snapshot (editor);
    return toolbarOnly ? image.getClippedImage ({ 0, 0, image.getWidth(), editor.toolbarHeight }) : image;
}

// An edit to undo, state B active and unlinked, a later factory preset selected.
void edited (VmrGravoraVeAudioProcessor& processor)
{
    processor.controller.selectPreset (2);
    processor.setParameterValue (3, 0.25f);
    auto& manager = processor.controller.getManager();
    const juce::ScopedLock lock (processor.controller.getLock());
    manager.abLinked = false;
    manager.bActive = true;
}

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// The shell in a window of its own on the display, past its start-up curtain.
struct ShellWindow
{
    explicit ShellWindow (float scale)
    {
        processor.setInstanceName ("Side A Master", false);
        editor.setUIScale (scale);
        editor.setTopLeftPosition (40, 40);
        editor.addToDesktop (0);
        editor.setVisible (true);

        for (int tick = 0; tick < 4; ++tick)
            editor.editorTick();
    }

    VmrGravoraVeAudioProcessor processor;
    GenericShellEditor editor { processor };
};

// The right-click menu as the user opens it over the shell.
juce::Image contextMenu (float scale)
{
    ShellWindow window (scale);
    auto& editor = window.editor;
    editor.toFront (true);
    pump (100);
    const auto click = editor.getScreenPosition() + juce::Point<int> (editor.getWidth() / 3, editor.getHeight() / 3);
    editor.makeContextMenu ({}).showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ click.x, click.y, 0, 0 }));
    pump (300);

    juce::Component* menu = nullptr;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* c = juce::Desktop::getInstance().getComponent (i); c->getName() == "menu" && c->isShowing())
            menu = c;

    jassert (menu != nullptr);
    auto image = menu != nullptr ? gallery::onScreen (editor, { menu }) : gallery::snapshot (editor);
    juce::PopupMenu::dismissAllActiveMenus();
    pump (100);
    return image;
}

// Help mode with the mouse resting on the settings button: the tip below it.
juce::Image helpTip (float scale)
{
    ShellWindow window (scale);
    auto& editor = window.editor;
    editor.helpButton.setToggleState (true, juce::dontSendNotification);
    editor.buttonClicked (&editor.helpButton);
    auto* help = dynamic_cast<DynamicHelpOverlay*> (editor.fullSizeOverlay.get());
    DynamicHelpOverlay::MouseState mouse;
    mouse.position = editor.settingsButton.getBounds().getCentre();
    help->track (mouse);
    pump (100);
    return gallery::onScreen (editor, { &help->tip });
}

const GalleryRegistration menu ("shell_contextMenu", contextMenu);
const GalleryRegistration tip ("shell_helpTip_settings", helpTip);
const GalleryRegistration toolbar ("shell_toolbar", [] (float scale) { return shell (scale, true, {}); });
const GalleryRegistration toolbarEdited ("shell_toolbar_edited", [] (float scale) { return shell (scale, true, edited); });
const GalleryRegistration whole ("shell_editor", [] (float scale) { return shell (scale, false, {}); });
} // namespace
