/*
 * Checks the lookup of embedded resources by name and the content of the text and font entries. A
 * name is hashed to a 32-bit key, yet a lookup must also compare the full name, which the tests
 * prove with colliding names. A hit returns the table's own pointer and sets the size, and a miss
 * returns null and sets the size to 0. The remaining tests look up real entries and inspect their
 * bytes.
 */
#include <cstring>
#include <set>

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include "BinaryData.h"
#include "resources/EmbeddedResources.h"

namespace
{
TEST (EmbeddedResourcesTest, NameHashesAreSigned32BitSums)
{
    // Each step multiplies the sum by 31 and adds the next character. The last case gives -128 *
    // 31 + 97 = -3871, and its literal is split so that the letter a is not read as part of the
    // hex escape. A negative hash of a plain ASCII name comes from 32-bit wrapping.
    const struct
    {
        const char* name;
        std::int32_t hash;
    } cases[] = {
        { "help_json", 1297102630 },
        { "defaultHelp_json", -1186661915 },
        { "authors_txt", 731028985 },
        { "\xff", -1 },            // bytes above 0x7f count as negative
        { "\x80" "a", -128 * 31 + 'a' },
    };
    for (const auto& c : cases)
        EXPECT_EQ (hashResourceName (c.name), c.hash) << c.name;
}

TEST (EmbeddedResourcesTest, EveryEntryIsFoundByItsNameWithAZeroByteAfterIt)
{
    for (const auto& entry : getEmbeddedResources())
    {
        // No entry can have size -1, so a lookup that leaves the size untouched is noticed.
        int size = -1;
        EXPECT_EQ (findEmbeddedResource (entry.name, size), entry.data) << entry.name;
        EXPECT_EQ (size, entry.size) << entry.name;
        EXPECT_GT (size, 0) << entry.name;
        // The zero byte lies just past the counted size, so text entries can be used as C strings
        // while the size excludes it.
        EXPECT_EQ (entry.data[entry.size], 0) << entry.name;
    }
}

TEST (EmbeddedResourcesTest, KeysDifferFromEachOtherAndFromTheNamesLookedUpLater)
{
    // Seeding the set with a name that is not in the table makes an entry clashing with it fail
    // just like two clashing entries.
    std::set<std::int32_t> keys { hashResourceName ("help_json") };
    for (const auto& entry : getEmbeddedResources())
        EXPECT_TRUE (keys.insert (hashResourceName (entry.name)).second) << entry.name;
}

TEST (EmbeddedResourcesTest, ANameThatOnlySharesTheHashFindsNothing)
{
    // The array's address is compared below, so the lookup must return the stored pointer and not
    // a copy of the text.
    static const char credits[] = "Credits";
    const EmbeddedResourceTable table { { "authors_txt", credits, 7 } };
    // "tyU" weighs as much as "txt": 31 * 'y' + 'U' == 31 * 'x' + 't'.
    ASSERT_EQ (hashResourceName ("authors_tyU"), hashResourceName ("authors_txt"));

    int size = -1;
    EXPECT_EQ (findResourceIn (table, "authors_tyU", size), nullptr);
    EXPECT_EQ (size, 0);
    EXPECT_EQ (findResourceIn (table, "authors_txt", size), credits);
    EXPECT_EQ (size, 7);

    // The same collision in the real table: 31 * 'y' + 'N' and 31 * 'x' + 'm' are both 3829, and
    // the final letter is shared.
    ASSERT_EQ (hashResourceName ("factoryPresets_yNl"), hashResourceName ("factoryPresets_xml"));
    EXPECT_EQ (findEmbeddedResource ("factoryPresets_yNl", size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (EmbeddedResourcesTest, MissingNullAndEmptyNamesFindNothing)
{
    // The product's help table comes later; until then it is missing like any name.
    for (const char* name : { (const char*) nullptr, "", "factoryPresets.xml", "\xff\xfe", "help_json",
                              "FontAwesome_otf" })
    {
        // A nonzero start shows that a miss clears the size, even for a null name. The dotted
        // preset name must miss because the entry is spelled with an underscore.
        int size = 123;
        EXPECT_EQ (findEmbeddedResource (name, size), nullptr) << (name == nullptr ? "null" : name);
        EXPECT_EQ (size, 0);
    }
}

TEST (EmbeddedResourcesTest, FactoryPresetsAreTheBankText)
{
    int size = 0;
    const char* bank = findEmbeddedResource ("factoryPresets_xml", size);
    ASSERT_NE (bank, nullptr);
    // The declaration must be the very first bytes, so a byte order mark or blank before it would
    // fail.
    EXPECT_EQ (std::strncmp (bank, "<?xml", 5), 0);
    EXPECT_NE (juce::String::fromUTF8 (bank, size).indexOf ("<presets"), -1);
}

TEST (EmbeddedResourcesTest, FontsAreTheOpenSansFacesAndFontAwesome)
{
    // The first column is the lookup key. Family and style are what the loaded font reports about
    // itself, so a swapped font file is caught even if its key is right.
    const struct
    {
        const char* name;
        const char* family;
        const char* style;
    } faces[] = {
        { "OpenSansLight_ttf", "Open Sans", "Light" },
        { "OpenSansLightItalic_ttf", "Open Sans", "Light Italic" },
        { "OpenSansRegular_ttf", "Open Sans", "Regular" },
        { "OpenSansItalic_ttf", "Open Sans", "Italic" },
        { "OpenSansSemiBold_ttf", "Open Sans", "Semibold" },
        { "OpenSansSemiBoldItalic_ttf", "Open Sans", "Semibold Italic" },
        { "OpenSansBold_ttf", "Open Sans", "Bold" },
        { "OpenSansBoldItalic_ttf", "Open Sans", "Bold Italic" },
        { "OpenSansExtrabold_ttf", "Open Sans", "Extrabold" },
        { "OpenSansExtraboldItalic_ttf", "Open Sans", "Extrabold Italic" },
        { "FontAwesomeTrueType_ttf", "FontAwesome", "Regular" },
    };
    for (const auto& face : faces)
    {
        int size = 0;
        const char* data = findEmbeddedResource (face.name, size);
        ASSERT_NE (data, nullptr) << face.name;
        // The tag begins with a zero byte, so it needs memcmp with a length; a string comparison
        // would stop at once.
        EXPECT_EQ (std::memcmp (data, "\0\1\0\0", 4), 0) << face.name << " is TrueType";
        const auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        ASSERT_NE (typeface, nullptr) << face.name;
        EXPECT_EQ (typeface->getName(), face.family) << face.name;
        EXPECT_EQ (typeface->getStyle(), face.style) << face.name;
    }

    // The OpenType face the symbols are drawn with is embedded but kept out of the table.
    EXPECT_EQ (std::memcmp (BinaryData::FontAwesome_otf, "OTTO", 4), 0);
    int size = 0;
    // The face can be reached through its BinaryData symbol only. The table offers the TrueType
    // version under another name.
    EXPECT_EQ (findEmbeddedResource ("FontAwesome_otf", size), nullptr);
}
} // namespace

TEST (EmbeddedResourcesTest, CreditsAreAPlainTextThatNamesTheFontsUsed)
{
    int size = 0;
    const char* text = findEmbeddedResource ("authors_txt", size);
    ASSERT_NE (text, nullptr);

    const auto credits = juce::String::fromUTF8 (text, size);
    // Read at the size itself, this is the terminator after the last counted byte, not part of the
    // credits.
    EXPECT_EQ (text[size], 0);
    EXPECT_TRUE (credits.startsWith ("Credits"));
    EXPECT_TRUE (credits.contains ("Open Sans"));
    EXPECT_TRUE (credits.contains ("FontAwesome"));
}
