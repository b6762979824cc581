#pragma once

#include <string>
#include <string_view>

namespace engine {

// Texts from outside (addresses, names, master data, host answers) as a log or a terminal shows
// them: a control character would start a forged line or send the terminal an escape sequence, so
// each is written as an escape ("\n", "\x1b"); the rest of the text, UTF-8 included, stays as it is.
class PrintableText {
public:
    static std::string of(std::string_view text);
    // An address also shows its bidirectional formatting characters (U+202A to U+202E, U+2066 to
    // U+2069) as "\u202e" escapes, as they could make it read as another address.
    static std::string ofUrl(std::string_view url);
};

}  // namespace engine
