/*
 * Makes text fit for a single line of output by replacing control characters with visible escapes.
 * Both entry points share one pass over the bytes; ofUrl() also escapes the controls that reorder
 * text on screen, which of() leaves as they are.
 */
#include "engine/PrintableText.h"

#include <cstdio>

namespace engine {

namespace {

// The UTF-8 forms of U+202A to U+202E and U+2066 to U+2069: E2 80 AA-AE and E2 81 A6-A9.
bool isBidiControl(std::string_view text, size_t at) {
    // A sequence cut off by the end of the text does not count.
    if (at + 2 >= text.size() || static_cast<unsigned char>(text[at]) != 0xE2)
        return false;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    const auto third = static_cast<unsigned char>(text[at + 2]);
    return (second == 0x80 && third >= 0xAA && third <= 0xAE) ||
           (second == 0x81 && third >= 0xA6 && third <= 0xA9);
}

std::string escaped(std::string_view text, bool url) {
    std::string shown;
    shown.reserve(text.size());
    char escape[12];
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (url && isBidiControl(text, i)) {
            // Joins the low six bits of the last two bytes: E2 80 AE gives 0x202E, E2 81 A6 gives
            // 0x2066.
            const unsigned code = 0x2000 + ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) +
                                  (static_cast<unsigned char>(text[i + 2]) & 0x3F);
            std::snprintf(escape, sizeof escape, "\\u%04x", code);
            shown += escape;
            // The loop's own step skips the third byte.
            i += 2;
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // U+0080 to U+009F, which some terminals take as controls too.
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(text[++i]));
            shown += escape;
        } else if (c < 0x20 || c == 0x7F) {
            // An escape byte becomes \x1b.
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            shown += escape;
        } else {
            // Bytes from 0x80 up pass through, so other UTF-8 stays whole.
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

}  // namespace

std::string PrintableText::of(std::string_view text) {
    return escaped(text, false);
}

std::string PrintableText::ofUrl(std::string_view url) {
    return escaped(url, true);
}

}  // namespace engine
