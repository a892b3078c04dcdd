/*
 * Follows a help text from its sources to the tip on screen. The first tests build HelpTables from
 * XML and JSON strings, the embedded resources or an override file and compare what lookup
 * returns. The HelpOverlayTest cases then hand mouse states to DynamicHelpOverlay::track one look
 * at a time, so the delay, hiding and return of a tip depend on the number and order of looks, not
 * on a clock. The rest switch help on in a whole editor, or put an overlay into a window at a
 * known place on the desktop and check where the tip lands.
 */
#include <sys/stat.h>

#include "EditorFixture.h"

#include "framework/core/ExternalJson.h"
#include "framework/editor/DynamicHelpOverlay.h"

using Text = HelpTables::Text;

// Stays outside the anonymous namespace: EXPECT_EQ compares inside GoogleTest's own namespace and
// finds this operator by argument-dependent lookup, which would not look into an anonymous one.
inline bool operator== (const Text& a, const Text& b)
{
    return a.title == b.title && a.description == b.description;
}

// Lets a failed EXPECT_EQ print both texts instead of raw bytes; it is found the same way as the
// comparison above.
inline std::ostream& operator<< (std::ostream& os, const Text& t)
{
    return os << "'" << t.title << "' / '" << t.description << "'";
}

namespace
{

// Pastes both arguments in unescaped: entry must already be a JSON value and key must hold no
// quotes. The key "knob" with the entry {"title": "Mine"} gives {"help": {"knob": {"title":
// "Mine"}}}.
juce::String jsonTable (const juce::String& key, const juce::String& entry)
{
    return "{\"help\": {\"" + key + "\": " + entry + "}}";
}

// Each source that has a key replaces what the sources before it gave.
TEST (HelpTablesTest, SourcesAreConsultedInOrderAndTheLastWins)
{
    const juce::String productXml ("<helpResources><Knob title=\"P xml\">p xml text</Knob><Bare>no title</Bare></helpResources>");
    const juce::String frameworkXml ("<helpResources><knob title=\"F xml\"><![CDATA[f xml text]]></knob></helpResources>");
    const auto productJson = jsonTable ("knob", "{\"title\": \"P json\", \"description\": \"p json\"}");
    // One table serves several rows: "untitled" and "undescribed" each lack one field, so lookup
    // has to fill in a placeholder for just that field, while "panel" has an empty description
    // that is present and so stays empty.
    const auto frameworkJson = "{\"help\": {\"knob\": {\"title\": \"F json\", \"description\": \"f json\"},"
                               " \"untitled\": {\"description\": \"d\"}, \"undescribed\": {\"title\": \"t\"},"
                               " \"panel\": {\"title\": \"*BLIND*\", \"description\": \"\"}}}";

    const struct
    {
        juce::String product, framework, overrideJson, key;
        Text expected;
    } cases[] {
        { productXml, {}, {}, "knob", { "P xml", "p xml text" } }, // XML names ignore case
        { productXml, frameworkXml, {}, "knob", { "F xml", "f xml text" } },
        { productXml, frameworkXml, productJson, "knob", { "P json", "p json" } },
        { productJson, frameworkJson, {}, "knob", { "F json", "f json" } },
        { productJson, frameworkJson, jsonTable ("knob", "{\"title\": \"Mine\", \"description\": \"m\"}"), "knob", { "Mine", "m" } },
        { {}, frameworkJson, jsonTable ("Knob", "{\"title\": \"Mine\"}"), "knob", { "F json", "f json" } }, // JSON keys exact
        { productXml, {}, {}, "bare", { "Warning: Missing headline", "no title" } },
        { {}, frameworkJson, {}, "untitled", { "Error: title", "d" } },
        { {}, frameworkJson, {}, "undescribed", { "t", "Error: description" } },
        { {}, frameworkJson, {}, "panel", { "*BLIND*", "" } },
        { "not xml", "{broken", {}, "nothing", { "", "" } },
    };

    for (const auto& c : cases)
    {
        // The constructor takes product XML, framework XML, product JSON and framework JSON, in
        // that order. The first character of a row's text picks the slot, '<' for XML and '{' for
        // JSON, and the other slot gets an empty string.
        HelpTables tables (c.product.startsWith ("<") ? c.product : juce::String(), c.framework.startsWith ("<") ? c.framework : juce::String(),
                           c.product.startsWith ("{") ? c.product : juce::String(), c.framework.startsWith ("{") ? c.framework : juce::String());
        juce::String error;

        // Rows without an override look at the tables just as they were constructed.
        if (c.overrideJson.isNotEmpty())
            tables.setOverrideText (c.overrideJson.toStdString(), error);

        // The key and the override are printed on failure because the loop gives every row the
        // same source line.
        EXPECT_EQ (tables.lookup (c.key), c.expected) << c.key << " " << c.overrideJson;
    }
}

TEST (HelpTablesTest, TheFrameworkTableIsEmbedded)
{
    // The texts built into the binary, with no strings supplied by the test.
    const auto tables = HelpTables::fromEmbeddedResources();
    EXPECT_EQ (tables->lookup ("settings"),
               (Text { "Preferences", "The preferences dialog offers access to various preferences, data import/export, "
                                      "version info, and more." }));
    EXPECT_EQ (tables->lookup ("undoRedo").title, "Undo/Redo");
    EXPECT_TRUE (tables->lookup ("help").description.contains ("\n\rHover the mouse cursor"));

    // A key that no source has looks up as two empty strings, so this notices a dropped or renamed
    // entry without fixing its wording. Together with the three keys above, these are the ones the
    // editor's toolbar regions ask for.
    for (const auto* key : { "abStates", "presetManagement" })
        EXPECT_TRUE (tables->lookup (key).title.isNotEmpty() && tables->lookup (key).description.isNotEmpty()) << key;
}

// Hostile and careless override texts: each is refused with a reason and leaves the
// embedded text in place, or reads as JSON; none crashes.
TEST (HelpTablesTest, OverrideTextsFromOutsideAreParsedOrRefused)
{
    // Gives that many opening brackets followed by as many closing ones: depth (2) is "[[]]". The
    // rows with 64 and 65 pin the limit from both sides. The depth (60) inside the "n" list passes
    // because the outer object and the list add two levels, 62 in all.
    const auto depth = [] (int levels) { return std::string ((size_t) levels, '[') + std::string ((size_t) levels, ']'); };
    // Takes the title as raw JSON, its quotes included, so that a row can supply a malformed
    // string or a bare number.
    const auto titled = [] (const std::string& title) { return "{\"help\": {\"help\": {\"title\": " + title + "}}}"; };

    const struct
    {
        std::string text;
        const char* title; // empty: refused, the embedded "T" stays
        // Compared only when it is not empty; the other refused rows just need some reason to be
        // given.
        const char* error = "";
    } cases[] {
        { titled ("\"[[[[{{{{\\\"\""), "[[[[{{{{\"" }, // brackets inside strings are text
        { "\xef\xbb\xbf" + titled ("\"BOM\""), "BOM" },
        { titled ("\"\\u00e9t\\u00e9 \xe2\x80\xa2\""), "\xc3\xa9t\xc3\xa9 \xe2\x80\xa2" },
        { "{\"help\": {\"help\": {\"title\": \"x\"}}, \"n\": [12345678901234567890, 1e300, -9223372036854775808, " + depth (60) + "]}", "x" },
        { " \n ", "T" }, // nothing to read is no error
        { "['\"'," + std::string (100000, '['), "", "" }, // a single-quoted string hid this nesting once
        { depth (64), "T" },
        { depth (65), "", "The file is nested too deeply." },
        { std::string (900000, '['), "", "The file is nested too deeply." },
        { titled ("'single'"), "" },
        { titled ("\"a\xc0\xaf" "b\""), "" }, // overlong '/'
        { titled ("\"a\xe2\x80\""), "" }, // a lead byte that swallows the closing quote
        { titled ("\"\\ud800\""), "" },
        { titled ("\"a\\u0000b\""), "" },
        { "{\"\": 1}", "" },
        { titled ("1e400"), "" },
        { "42", "" },
        { titled ("\"x\"") + "}", "" },
        { "{\"help\": ", "" },
    };

    for (const auto& c : cases)
    {
        // Each row gets fresh tables, or a title accepted in one row would still be there in the
        // next and hide a refusal.
        HelpTables tables ({}, {}, {}, jsonTable ("help", "{\"title\": \"T\", \"description\": \"D\"}"));
        juce::String error;
        tables.setOverrideText (c.text, error);
        // An empty title marks a refusal. " \n " and depth (64) expect "T" instead: they are
        // accepted without error, but bring no entry for "help", so the embedded title shows
        // through.
        const auto refused = *c.title == 0;
        // Some rows are up to 900000 characters long; the start is enough to recognise one in a
        // failure message.
        const auto shown = c.text.substr (0, 80);

        // Checked in both directions: a refused text must give a reason, and an accepted one must
        // leave the error empty.
        EXPECT_EQ (error.isNotEmpty(), refused) << shown << " " << error;
        if (refused)
        {
            EXPECT_EQ (tables.lookup ("help").title, "T") << shown;
            if (*c.error != 0)
            {
                EXPECT_EQ (error, c.error);
            }
        }
        else
            EXPECT_EQ (tables.lookup ("help").title, juce::String::fromUTF8 (c.title)) << shown;
    }
}

// The reader gives the tree JUCE's parser gives for the same valid text.
TEST (HelpTablesTest, AValidOverrideReadsAsJuceReadsIt)
{
    // Covers the escapes \n, \" and \/, a key given twice in one object, and each kind of JSON
    // value, with empty containers and an empty string among them.
    const auto text = juce::String ("{\"help\": {\"b\": {\"title\": \"B\", \"description\": \"line\\nnext \\\"q\\\" \\/\"},"
                                    " \"a\": {\"title\": \"A\", \"title\": \"A2\"}},"
                                    " \"list\": [1, -2, 3000000000, 2.5, -0.125e2, true, false, null, [], {}, \"\"]}");
    HelpTables tables ({}, {}, {}, {});
    juce::String error;
    tables.setOverrideText (text.toStdString(), error);
    ASSERT_EQ (error, "");

    juce::var ours;
    // Parsed once more into a bare tree, since the tables give out only titles and descriptions;
    // 64 is the nesting limit.
    ASSERT_TRUE (ExternalJson::parse (text.toStdString(), 64, ours).wasOk());
    // Compared as printed text because two juce::var objects are equal only when they refer to the
    // same DynamicObject, which two separate parses never do.
    EXPECT_EQ (juce::JSON::toString (ours), juce::JSON::toString (juce::JSON::parse (text)));
    // 3000000000 is above the 32-bit maximum of 2147483647, so it has to be kept as a 64-bit
    // integer.
    EXPECT_TRUE (ours["list"][2].isInt64());
    // Of two equal keys in one object the later one counts.
    EXPECT_EQ (tables.lookup ("a").title, "A2");
    EXPECT_EQ (tables.lookup ("b").description, "line\nnext \"q\" /");
}

// The user's file is read only up to 1 MiB; a file that does not parse reports the parser's error.
TEST (HelpTablesTest, OverrideFileIsCappedAndItsErrorsReported)
{
    // Picks a name that is not taken yet, so files left by an earlier run cannot interfere. It
    // only picks the name; the folder is created in the next step.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("help", "");
    folder.createDirectory();
    HelpTables tables ({}, {}, {}, jsonTable ("help", "{\"title\": \"T\", \"description\": \"D\"}"));

    const auto big = folder.getChildFile ("big.json");
    // The description alone fills 1 MiB, so the JSON around it takes the file over the cap. The
    // text is valid otherwise, which leaves its size as the only ground for refusal.
    big.replaceWithText (jsonTable ("help", "{\"title\": \"Big\", \"description\": \"" + juce::String::repeatedString ("x", 1024 * 1024) + "\"}"));
    EXPECT_TRUE (tables.loadOverride (big).contains ("1 MiB"));
    EXPECT_EQ (tables.lookup ("help").title, "T");

    const auto broken = folder.getChildFile ("broken.json");
    broken.replaceWithText ("{\"help\": ");
    // The object is never closed. The embedded title must survive this just as it survives the
    // oversized file.
    EXPECT_TRUE (tables.loadOverride (broken).isNotEmpty());
    EXPECT_EQ (tables.lookup ("help").title, "T");

    // Having no override file is the normal case and gives no error.
    EXPECT_EQ (tables.loadOverride (folder.getChildFile ("missing.json")), "");
    EXPECT_EQ (tables.loadOverride (folder), ""); // a folder is not read
    const auto pipe = folder.getChildFile ("pipe.json");
    // Opening a pipe for reading waits until something opens it for writing, and nothing does
    // here. A loader that opened it would hang the test instead of failing it.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (tables.loadOverride (pipe), "") << "a pipe would block the message thread";
    folder.deleteRecursively();
}

// The overlay is driven only through look, so a test decides exactly how many looks pass. clicks
// and focused persist between looks; the button counts as released unless a look says otherwise.
class HelpOverlayTest : public testing::Test
{
protected:
    HelpOverlayTest()
    {
        overlay.setBounds (0, 0, 800, 400);
        // The order of these calls sets the index that getHovered and getShown report: "a" is 0
        // and "b" is 1. The point (50, 20) lies in both "a" and "covered", and the region added
        // first is taken.
        overlay.addHelpRegion ({ 10, 10, 100, 30 }, "a", HelpRegion::below);
        overlay.addHelpRegion ({ 110, 10, 100, 30 }, "b", HelpRegion::below);
        overlay.addHelpRegion ({ 10, 10, 300, 30 }, "covered", HelpRegion::below); // "a" and "b" win
    }

    // One look at the mouse at (x, y).
    void look (int x, int y, bool buttonDown = false)
    {
        DynamicHelpOverlay::MouseState mouse;
        mouse.position = { x, y };
        mouse.clickCount = clicks;
        mouse.buttonDown = buttonDown;
        mouse.windowFocused = focused;
        overlay.track (mouse);
    }

    // "a" has no description, so its tip shows the placeholder text. "b" carries the "*BLIND*"
    // title, which takes part in the tracking without becoming visible.
    DynamicHelpOverlay overlay { std::make_unique<HelpTables> (juce::String(), juce::String(), juce::String(),
                                                               "{\"help\": {\"a\": {\"title\": \"A\"}, \"b\": {\"title\": \"*BLIND*\"}}}") };
    // A running total, not a flag: raising it by one between two looks tells the overlay that a
    // click took place.
    int clicks = 0;
    bool focused = true;
};
} // namespace

TEST_F (HelpOverlayTest, ATipComesUpOnTheSeventhLookAtANewRegion)
{
    // Three looks outside are enough to end the short time after a hidden tip in which the next
    // one would show at once. Without them the first look at "a" would bring its tip up, as the
    // next test shows.
    for (int i = 0; i < 3; ++i)
        look (400 + i, 300); // away from every region: the last tip is long gone

    // The mouse rests on one point, so these looks differ only in number: six must not be enough.
    for (int tick = 1; tick <= 6; ++tick)
    {
        look (50, 20);
        EXPECT_FALSE (overlay.isTipShowing()) << tick;
    }

    look (50, 20);
    EXPECT_TRUE (overlay.isTipShowing());
    EXPECT_EQ (overlay.tip.title, "A");
    EXPECT_EQ (overlay.tip.textBox.getText(), "Error: description");

    // Straight into the neighbour: at once; "*BLIND*" counts as shown but draws nothing.
    look (150, 20);
    // The index of "b". The region counts as shown even though its tip stays invisible, which is
    // why isTipShowing and the alpha value are checked separately.
    EXPECT_EQ (overlay.getShown(), 1);
    EXPECT_TRUE (overlay.isTipShowing());
    EXPECT_EQ (overlay.tip.getAlpha(), 0.0f);

    // A click hides it; it stays hidden while the mouse stays in that region.
    ++clicks;
    // One pixel further on but still inside "b", so that the hiding comes from the click and not
    // from leaving the region.
    look (151, 20);
    EXPECT_FALSE (overlay.isTipShowing());

    // Ten looks are more than the seven a new region needs, and x alternates between 152 and 153
    // so that the mouse keeps moving. Neither waiting nor moving may bring the tip back.
    for (int tick = 0; tick < 10; ++tick)
        look (152 + tick % 2, 21);

    EXPECT_FALSE (overlay.isTipShowing());
}

TEST_F (HelpOverlayTest, RightAfterATipWasHiddenTheNextRegionShowsAtOnce)
{
    look (50, 20); // help just switched on over a region: hidden ticks start at 0
    EXPECT_TRUE (overlay.isTipShowing());

    // The first look outside hides the tip and the second lets one more pass. The next look, at
    // "b", still falls within the short time in which no delay applies.
    look (500, 300); // out: hidden
    look (501, 300);
    EXPECT_FALSE (overlay.isTipShowing());
    look (150, 20); // within two looks of hiding
    EXPECT_TRUE (overlay.isTipShowing());
    EXPECT_EQ (overlay.getShown(), 1);
}

TEST_F (HelpOverlayTest, AHeldButtonOrALostFocusShowsNothing)
{
    // While a button is held no region counts as hovered, although the point lies in "a"; -1
    // stands for none.
    look (50, 20, true);
    EXPECT_EQ (overlay.getHovered(), -1);
    EXPECT_FALSE (overlay.isTipShowing());

    // With the button released the tip comes at once: too few looks have passed for the delay to
    // apply.
    look (51, 20);
    EXPECT_TRUE (overlay.isTipShowing());
    focused = false;
    // The same point as before, so the lost focus is the only change that can hide the tip.
    look (51, 20);
    EXPECT_FALSE (overlay.isTipShowing());
    EXPECT_EQ (overlay.getShown(), -1);
}

TEST_F (HelpOverlayTest, TheTipWidthFollowsTheOverlayWidth)
{
    // Naming std::pair on the first element fixes the type for the whole list. The widths go up
    // and then down again, so a maximum that could only grow would fail at 800.
    for (const auto& [width, maximum] : { std::pair { 600, 250 }, { 1200, 360 }, { 800, 333 } })
    {
        // The new maximum must be in place as soon as the size is set, with no look in between.
        overlay.setSize (width, 400);
        EXPECT_EQ (overlay.tip.maximumWidth, maximum) << width;
    }
}

namespace
{
using HelpModeTest = EditorFixture;

// An alert window's component name is its title. Gives the first match on the desktop, or nullptr
// while there is none, so it can also serve as a condition to wait for.
juce::Component* findAlert (const juce::String& title)
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
            if (alert->getName() == title)
                return alert;

    return nullptr;
}
} // namespace

// The user's help file does not parse: each switch-on says so; the framework's texts still show.
TEST_F (HelpModeTest, ABrokenHelpFileIsReportedInABox)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                          .getChildFile ("TestMaker/Test Product_help.json");
    // Creates the missing parent folders as well, which the write that follows relies on.
    ASSERT_TRUE (file.create().wasOk());
    file.replaceWithText ("{\"help\": {");

    auto editor = makeEditor();
    editor->addToDesktop (0);
    editor->setVisible (true);
    // The state is set silently and the handler called by hand, so the switch-on is handled
    // exactly once and before the next statement.
    editor->helpButton.setToggleState (true, juce::dontSendNotification);
    editor->buttonClicked (&editor->helpButton);
    pumpUntil ([] { return findAlert ("Help.json Error") != nullptr; });
    // Looked up again because the wait may also end without a box; the assertion then stops the
    // test before the pointer is used.
    auto* alert = dynamic_cast<juce::AlertWindow*> (findAlert ("Help.json Error"));
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getNumButtons(), 1);
    alert->exitModalState (0);
    // Closing a modal box finishes through the message loop, so the loop runs here while the
    // editor still exists.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

TEST_F (HelpModeTest, TheToolbarRegionsAndATipBesideSettings)
{
    auto editor = makeEditor();
    // Set before help is switched on, so the regions below are compared with button bounds at a
    // scale other than 1.
    editor->setUIScale (1.25f);
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->helpButton.setToggleState (true, juce::dontSendNotification);
    editor->buttonClicked (&editor->helpButton);

    // The cast also proves that the full-size overlay is the help overlay and not some other one.
    auto* help = dynamic_cast<DynamicHelpOverlay*> (editor->fullSizeOverlay.get());
    ASSERT_NE (help, nullptr);
    ASSERT_TRUE (editor->tooltipWindow.has_value());
    EXPECT_FALSE (editor->tooltipWindow->isEnabled());
    // The tooltip window made again when the host shows the window once more stays off too.
    editor->setOutOfSight (true);
    // Hiding and showing once more replaces the tooltip window, so it has to be fetched from the
    // editor again instead of being kept in a reference.
    editor->setOutOfSight (false);
    ASSERT_TRUE (editor->tooltipWindow.has_value());
    EXPECT_FALSE (editor->tooltipWindow->isEnabled());
    EXPECT_EQ (help->getBounds(), editor->getLocalBounds());

    const auto& regions = help->getRegions();
    // An assertion, not an expectation: the loop below indexes five regions.
    ASSERT_EQ (regions.size(), 5);
    // Compared by index, so the order matters. The first three areas are unions, which makes each
    // group of buttons, gaps included, a single region.
    const std::pair<const char*, juce::Rectangle<int>> expected[] {
        { "undoRedo", editor->undoButton.getBounds().getUnion (editor->redoButton.getBounds()) },
        { "presetManagement", editor->presetBox.getBounds().getUnion (editor->nextPresetButton.getBounds())
                                  .getUnion (editor->previousPresetButton.getBounds()) },
        { "abStates", editor->copyAToBButton.getBounds().getUnion (editor->stateAButton.getBounds()) },
        { "settings", editor->settingsButton.getBounds() },
        { "help", editor->helpButton.getBounds() },
    };

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (regions[i].helpKey, expected[i].first);
        EXPECT_EQ (regions[i].area, expected[i].second) << expected[i].first;
        EXPECT_EQ (regions[i].placement, HelpRegion::below);
    }

    DynamicHelpOverlay::MouseState mouse;
    mouse.position = editor->settingsButton.getBounds().getCentre();
    // A single look is enough because help has only just been switched on.
    help->track (mouse);

    ASSERT_TRUE (help->isTipShowing());
    EXPECT_TRUE (help->tip.isOnDesktop());
    EXPECT_EQ (help->tip.title, "Preferences");
    EXPECT_TRUE (help->tip.textBox.getText().startsWith ("The preferences dialog"));
    const auto button = editor->settingsButton.getScreenBounds();
    const auto tip = help->tip.getScreenBounds();
    // The tip's window is larger than the drawn tip by windowMargin on each side, so adding the
    // margin gives the top edge that is seen.
    EXPECT_GT (tip.getY() + help->tip.windowMargin(), button.getBottom()); // below it
    EXPECT_TRUE (tip.getX() < button.getCentreX() && button.getCentreX() < tip.getRight());

    editor->helpButton.setToggleState (false, juce::dontSendNotification);
    // Switching off destroys the overlay, so help must not be used from here on.
    editor->buttonClicked (&editor->helpButton);
    EXPECT_EQ (editor->fullSizeOverlay, nullptr);
    EXPECT_TRUE (editor->tooltipWindow->isEnabled());
}

// The Standalone case: the editor sits inside a larger window, off its origin. The
// region at the editor's left edge lies in the window's middle third, in its upper
// half: the automatic tip goes above it, not to its left.
TEST (HelpTipPlacementTest, AutomaticPlacementMeasuresTheWindowInTheOverlaysCoordinates)
{
    // In the window's coordinates the region covers x 510 to 570 and y 100 to 130: the middle
    // third runs from about 333 to 667, and the upper half ends at 400. Measured in the overlay's
    // own 400 pixels, x 10 to 70 would fall into the left third and give a different side.
    juce::Component window;
    window.setBounds (0, 400, 1000, 800);
    // With empty tables the tip has no text but still comes up, and its placement is all that
    // matters here.
    DynamicHelpOverlay overlay { std::make_unique<HelpTables> (juce::String(), juce::String(), juce::String(), juce::String()) };
    overlay.setBounds (500, 0, 400, 300);
    window.addAndMakeVisible (overlay);
    window.addToDesktop (0);
    overlay.addHelpRegion ({ 10, 100, 60, 30 }, "knob", HelpRegion::automatic);

    DynamicHelpOverlay::MouseState mouse;
    mouse.position = { 20, 110 };
    overlay.track (mouse);

    ASSERT_TRUE (overlay.isTipShowing());
    EXPECT_EQ (overlay.tip.placement, HelpRegion::above);
    // The drawn bottom edge, without the margin, must end above the region's top at y 100 of the
    // overlay.
    EXPECT_LT (overlay.tip.getScreenBounds().getBottom() - overlay.tip.windowMargin(),
               overlay.localPointToGlobal (juce::Point<int> (0, 100)).y);
    window.removeFromDesktop();
}

TEST (HelpTipPlacementTest, TipsFlipAwayFromTheScreenEdges)
{
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    juce::Component window;
    // Puts the window into the bottom right corner of the screen, so that its right and bottom
    // edges are the screen's edges too.
    window.setBounds (screen.getRight() - 300, screen.getBottom() - 200, 300, 200);
    DynamicHelpOverlay overlay { std::make_unique<HelpTables> (juce::String(), juce::String(), juce::String(), juce::String()) };
    overlay.setBounds (0, 0, 300, 200);
    window.addAndMakeVisible (overlay);
    window.addToDesktop (0);
    // Ends at x 290 of 300, which leaves 10 pixels to the screen's right edge: too few for a tip
    // on the side asked for.
    overlay.addHelpRegion ({ 250, 20, 40, 20 }, "edge", HelpRegion::right);
    // Ends at y 190 of 200, so below it there are again only 10 pixels.
    overlay.addHelpRegion ({ 100, 170, 40, 20 }, "floor", HelpRegion::below);

    DynamicHelpOverlay::MouseState mouse;
    mouse.position = { 260, 30 };
    overlay.track (mouse);
    ASSERT_TRUE (overlay.isTipShowing());
    EXPECT_EQ (overlay.tip.placement, HelpRegion::left);
    // The drawn tip must end at or before the region's left edge at x 250, so that it does not
    // cover what it explains.
    EXPECT_LE (overlay.tip.getScreenBounds().getRight() - overlay.tip.windowMargin(), overlay.localPointToGlobal (juce::Point<int> (250, 0)).x);

    mouse.position = { 110, 180 };
    // Goes straight from one region to the other, so this tip shows on the first look as well.
    overlay.track (mouse);
    ASSERT_TRUE (overlay.isTipShowing());
    EXPECT_EQ (overlay.tip.placement, HelpRegion::above);
    EXPECT_LE (overlay.tip.getScreenBounds().getBottom() - overlay.tip.windowMargin(), screen.getBottom());
    window.removeFromDesktop();
}
