// The one reader of outside XML, on raw bytes. Whatever it accepts must be the tree
// JUCE's own parser gives for the same text: it accepts no DTD, and on such texts the
// two agree.
#include "FuzzSupport.h"
#include "framework/core/ExternalXml.h"

#include <string_view>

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
    if (! juceReadsInBoundedTime (text))
        return 0;
    const auto juceTree = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
    fuzzsupport::require (juceTree != nullptr && juceTree->isEquivalentTo (result.root.get(), false),
                          "an accepted text gives the tree JUCE's parser gives");
    return 0;
}
