// The one reader of outside XML, on raw bytes. Whatever it accepts must be the tree
// JUCE's own parser gives for the same text, where XML leaves the two nothing to differ
// on: it accepts no DTD and no encoding but UTF-8, and on such texts the two agree, save
// for what XML itself says and JUCE's parser does not do (see juceReadsAlike).
#include "FuzzSupport.h"
#include "framework/core/ExternalXml.h"

#include <string>
#include <string_view>
#include <vector>

namespace
{
// JUCE's parser hangs on text after an instruction in an element: no "<?" after the root's start goes to it.
bool juceReadsInBoundedTime (std::string_view text)
{
    for (auto at = text.find ('<'); at != std::string_view::npos; at = text.find ('<', at + 1))
        if (at + 1 < text.size() && text[at + 1] != '?' && text[at + 1] != '!')
            return text.find ("<?", at) == std::string_view::npos;
    return true;
}

// JUCE's parser reads at most 12 decimal or 8 hexadecimal digits of a character
// reference and misreads longer ones (leading zeros are allowed): such texts are not
// compared.
bool hasLongCharacterReference (std::string_view text)
{
    for (auto at = text.find ("&#"); at != std::string_view::npos; at = text.find ("&#", at + 2))
    {
        const bool hex = at + 2 < text.size() && (text[at + 2] == 'x' || text[at + 2] == 'X');
        const auto digits = text.find (';', at) - (at + (hex ? 3 : 2));
        if (digits > (hex ? 8u : 12u))
            return true;
    }
    return false;
}

// XML reads a CR LF or a lone CR as LF everywhere; JUCE's parser does so in text alone,
// and keeps them in values and CDATA sections.
std::string withXmlLineEnds (std::string_view text)
{
    std::string out;
    out.reserve (text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\r')
            out += text[i];
        else if (i + 1 == text.size() || text[i + 1] != '\n')
            out += '\n';
    }
    return out;
}

// XML reads a literal tab or line end in an attribute value as a space, JUCE's parser as
// it stands; one written as a reference stays. Both trees have their values' tabs and line
// ends made spaces, so that only this difference is set aside.
void spaceOutValues (juce::XmlElement& root)
{
    std::vector<juce::XmlElement*> pending { &root };
    while (! pending.empty())
    {
        auto* element = pending.back();
        pending.pop_back();
        for (int i = 0; i < element->getNumAttributes(); ++i)
            element->setAttribute (element->getAttributeName (i),
                                   element->getAttributeValue (i).replaceCharacters ("\t\n", "  "));
        for (auto* child : element->getChildIterator())
            pending.push_back (child);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto result = ExternalXml::parse (data, size, { 1024 * 1024 });
    fuzzsupport::require ((result.root != nullptr) == (result.verdict == ExternalXml::Verdict::accepted),
                          "a root exactly when the text is accepted");
    if (result.root == nullptr)
        return 0;

    // The reader skips a byte-order mark, as editors save one; JUCE's parser reads none in a string.
    constexpr std::string_view mark = "\xef\xbb\xbf";
    auto text = std::string_view (reinterpret_cast<const char*> (data), size);
    if (text.substr (0, mark.size()) == mark)
        text.remove_prefix (mark.size());
    if (! juceReadsInBoundedTime (text) || hasLongCharacterReference (text))
        return 0;
    const auto lines = withXmlLineEnds (text);
    const auto juceTree = juce::parseXML (juce::String::fromUTF8 (lines.data(), (int) lines.size()));
    fuzzsupport::require (juceTree != nullptr, "an accepted text is read by JUCE's parser");
    spaceOutValues (*juceTree);
    spaceOutValues (*result.root);
    fuzzsupport::require (juceTree->isEquivalentTo (result.root.get(), false),
                          "an accepted text gives the tree JUCE's parser gives");
    return 0;
}
