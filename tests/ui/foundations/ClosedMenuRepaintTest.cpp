#include <gtest/gtest.h>

#include "support/RepaintRecorder.h"
#include "ui/foundations/ScalableLookAndFeel.h"

namespace
{
// A window on the (virtual) display, recording what it is asked to repaint.
struct WindowBeneath
{
    WindowBeneath()
    {
        window.setBounds (0, 0, 400, 300);
        window.addToDesktop (0);
        window.setVisible (true);
    }
    ~WindowBeneath() { window.removeFromDesktop(); }

    juce::Component window;
    testsupport::RepaintRecorder& repaints = testsupport::RepaintRecorder::attachTo (window);

    bool repainted (juce::Rectangle<int> screenArea) const
    {
        const auto wanted = window.getLocalArea (nullptr, screenArea);
        for (const auto& area : repaints.areas)
            if (area.contains (wanted))
                return true;
        return false;
    }
};
// The menu windows on the display (JUCE names them "menu").
int openMenus()
{
    auto& desktop = juce::Desktop::getInstance();
    int menus = 0;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        menus += desktop.getComponent (i)->getName() == "menu" ? 1 : 0;
    return menus;
}
} // namespace

// A menu that closes over a window repaints what it covered there, whether it hides or
// goes at once: the window system's expose may come late.
TEST (ClosedMenuRepaint, AClosingMenuRepaintsWhatItCoveredBeneath)
{
    for (const bool hidden : { true, false })
    {
        WindowBeneath beneath;
        auto menu = std::make_unique<juce::Component>();
        menu->setBounds (120, 90, 80, 60);
        menu->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        menu->setVisible (true);
        ClosedMenuRepaint::watch (*menu);
        const auto covered = menu->getScreenBounds();
        beneath.repaints.clear();

        if (hidden)
            menu->setVisible (false);
        else
            menu.reset();
        EXPECT_TRUE (beneath.repainted (covered)) << hidden;
        EXPECT_FALSE (beneath.repainted (beneath.window.getScreenBounds())) << "only what the menu covered";
    }
}

// Every menu the product's look-and-feels show is watched.
TEST (ClosedMenuRepaint, MenusOfTheProductsLookAndFeelsAreWatched)
{
    WindowBeneath beneath;
    juce::ScalableLookAndFeel look;
    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);
    for (int item = 1; item <= 5; ++item)
        menu.addItem (item, "Item " + juce::String (item));
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 100, 80, 1, 1 }));
    ASSERT_EQ (openMenus(), 1);
    beneath.repaints.clear();

    juce::PopupMenu::dismissAllActiveMenus();
    // Bounded wait for the menu window to go.
    for (int i = 0; i < 500 && openMenus() > 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    ASSERT_EQ (openMenus(), 0);
    EXPECT_FALSE (beneath.repaints.areas.empty());
    EXPECT_TRUE (beneath.repainted ({ 101, 82, 10, 10 }));
}
