#pragma once

#include <string>
#include <string_view>

#include <juce_core/juce_core.h>

// How the tool shows a value it was given or read (an argument, a name kept in a state, a
// program's label) inside a message: every value it quotes back goes through here.
namespace QuotedText
{
// The text in double quotes, as readable shows it; one longer than mostCharacters is cut
// there, "..." marks the cut and its size follows, so that a value of a megabyte still
// leaves a message of one readable line: "abc..." (1048576 bytes).
juce::String of (std::string_view text);
juce::String of (const juce::String& text);
inline juce::String of (const std::string& text) { return of (std::string_view (text)); }

constexpr int mostCharacters = 64;

// UTF-8 as it stands, or '?' for every byte beyond ASCII where the text is no strict UTF-8
// (JUCE reads a broken sequence past its end, and passes a surrogate on to the terminal);
// a control character as its \uXXXX escape, so that a NUL cannot cut the text short nor a
// line end split the message, nor a terminal take the rest as commands.
juce::String readable (std::string_view text);
} // namespace QuotedText
