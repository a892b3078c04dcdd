#include "framework/core/SettingsXml.h"

#include <cstring>

namespace SettingsXml
{
namespace
{
// Moves past the next occurrence of terminator, or to the end of the text.
const char* skipPast (const char* p, const char* terminator)
{
    const char* found = std::strstr (p, terminator);
    return found != nullptr ? found + std::strlen (terminator) : p + std::strlen (p);
}

// Moves past the end of the tag that starts at p, noting whether it closes itself.
const char* skipTag (const char* p, bool& selfClosing)
{
    char quote = 0;
    for (; *p != 0; ++p)
    {
        if (quote != 0)
            quote = *p == quote ? 0 : quote;
        else if (*p == '"' || *p == '\'')
            quote = *p;
        else if (*p == '>')
        {
            selfClosing = p[-1] == '/';
            return p + 1;
        }
    }
    return p;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxFileBytes)
        return nullptr;
    const auto text = file.loadFileAsString();
    if (nestingDepth (text.toRawUTF8()) > maxNesting)
        return nullptr;
    return juce::parseXML (text);
}

int nestingDepth (const char* p)
{
    int depth = 0, deepest = 0;
    while ((p = std::strchr (p, '<')) != nullptr)
    {
        if (std::strncmp (p, "<!--", 4) == 0)
            p = skipPast (p, "-->");
        else if (std::strncmp (p, "<![CDATA[", 9) == 0)
            p = skipPast (p, "]]>");
        else if (std::strncmp (p, "<?", 2) == 0)
            p = skipPast (p, "?>");
        else if (p[1] == '/')
        {
            depth = std::max (0, depth - 1);
            p = skipPast (p, ">");
        }
        else
        {
            bool selfClosing = false;
            p = skipTag (p + 1, selfClosing);
            deepest = std::max (deepest, depth + 1);
            if (! selfClosing)
                ++depth;
        }
    }
    return deepest;
}

bool hasTagIgnoringCase (const juce::XmlElement& element, const juce::String& tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (! child->isTextElement() && hasTagIgnoringCase (*child, tag))
            return child;
    return nullptr;
}

bool findSettingAttribute (const juce::XmlElement& root, const juce::String& section, const juce::String& key,
                           const juce::String& alternativeKey, juce::String& out)
{
    const auto* element = findChildIgnoringCase (root, section);
    if (element == nullptr)
        return false;

    for (const auto& name : { key, alternativeKey })
    {
        if (name.isNotEmpty() && element->hasAttribute (name))
        {
            out = element->getStringAttribute (name);
            return true;
        }
    }
    return false;
}
} // namespace SettingsXml
