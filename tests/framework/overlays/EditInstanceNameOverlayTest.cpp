/*
 * Drives the rename dialog of one processor while a second one is alive, so that a name can
 * already be taken. Text goes in through the dialog's editor, pump() lets the resulting messages
 * arrive, and the tests then compare the button's state, the processor's name and the logged
 * messages in their order.
 */
#include <gtest/gtest.h>

#include "framework/core/TestProcessor.h"
#include "framework/overlays/EditInstanceNameOverlay.h"
#include "OverlayTestSupport.h"

using overlaytest::click;
using overlaytest::MessageLog;
using overlaytest::pump;
using Entries = std::vector<std::string>;

namespace
{
class EditInstanceName : public testing::Test
{
protected:
    // Declared before the dialog, which is given a pointer to self, so both processors outlive it.
    testprocessor::TestProcessor self, other;
    EditInstanceNameOverlay dialog { "RENAME INSTANCE", &self };
    MessageLog log;

    EditInstanceName()
    {
        log.listenTo (dialog);
        pump();
    }

    void type (const juce::String& text)
    {
        // The text editor reports changes through a posted message, so the button's state is
        // settled only after pump().
        dialog.nameEditor.clear();
        dialog.nameEditor.insertTextAtCaret (text);
        pump();
    }
};
} // namespace

TEST_F (EditInstanceName, OpensWithThePresentNameAndEnablesOnlyANameNoInstanceHas)
{
    ASSERT_TRUE (self.instanceName.isNotEmpty());
    EXPECT_EQ (dialog.nameEditor.getText(), self.instanceName);
    EXPECT_FALSE (dialog.confirmButton.isEnabled());
    EXPECT_EQ (dialog.confirmButton.getButtonText(), "Rename Instance");
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 360, 140));

    // Names are compared with regard to case: the other instance's name in capitals counts as
    // free.
    const struct { juce::String typed; bool enabled; } cases[] = {
        { other.instanceName, false },
        { other.instanceName.toUpperCase(), true },
        { "Lacquer A", true },
        { "", false },
    };

    for (const auto& c : cases)
    {
        type (c.typed);
        EXPECT_EQ (dialog.confirmButton.isEnabled(), c.enabled) << '"' << c.typed << '"';
    }
    EXPECT_TRUE (log.entries.empty());
}

TEST_F (EditInstanceName, RenamingSetsTheTrimmedNameItselfThenReportsIt)
{
    type ("  Lacquer A  ");
    click (dialog.confirmButton);
    EXPECT_EQ (self.instanceName, "Lacquer A");
    // The action comes before the change message, and the name is already set without anything
    // outside the dialog handling the action.
    EXPECT_EQ (log.entries, (Entries { "action:editInstanceNamerOverlay_rename", "change" }));
}

TEST_F (EditInstanceName, ReturnRenamesAnyTextThatIsNotEmpty)
{
    // Spaces only: the empty name, which stands for the product name.
    type ("   ");
    // Return acts on the text before trimming: three spaces are not empty, so the rename goes
    // ahead and stores what is left, an empty name. With no text at all, as below, nothing is
    // sent.
    dialog.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pump();
    EXPECT_TRUE (self.instanceName.isEmpty());
    EXPECT_EQ (log.entries, (Entries { "action:editInstanceNamerOverlay_rename", "change" }));

    log.entries.clear();
    type ("");
    dialog.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pump();
    EXPECT_TRUE (log.entries.empty());
}

TEST_F (EditInstanceName, CancelChangesNoName)
{
    const auto before = self.instanceName;
    type ("Lacquer A");
    click (dialog.cancelButton);
    EXPECT_EQ (self.instanceName, before);
    // Cancelling sends the closing message alone, without a rename action before it.
    EXPECT_EQ (log.entries, Entries { "change" });
}
