/*
 * Walks JSON text down to the rows of one named table and notes the offset and length of each
 * cell, without building values. The reader keeps one position that successful calls move forward,
 * so calls must follow the order of the text: member lookups lead from the root to the rows, then
 * brackets, cells and commas are taken in turn. Unexpected text ends the lookup with nothing.
 */
#include "JsonSpans.h"

#include <cstring>

namespace {

// A forward reader over JSON text that skips values and reads object members; the text has been
// parsed whole before, so this only has to find its way, and stops at anything unexpected.
class Reader {
public:
    explicit Reader(const std::string& text) : text(text) {}

    void space() {
        while (at < text.size() && std::strchr(" \t\r\n", text[at]))
            ++at;
    }
    bool take(char c) {
        space();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool peek(char c) {
        space();
        return at < text.size() && text[at] == c;
    }
    // A string's raw text, escapes as they stand.
    std::optional<std::string> string() {
        if (!take('"'))
            return std::nullopt;
        const size_t begin = at;
        while (at < text.size() && text[at] != '"')
            at += text[at] == '\\' ? 2 : 1;
        if (at >= text.size())
            return std::nullopt;
        // The length uses the position of the closing quote, and the increment then steps past it:
        // for "ab" at offset 0, begin is 1, the length 2 and the next position 4.
        return text.substr(begin, at++ - begin);
    }
    bool skipValue() {
        space();
        if (at >= text.size())
            return false;
        const char c = text[at];
        if (c == '"')
            return string().has_value();
        if (c == '[' || c == '{') {
            const char close = c == '[' ? ']' : '}';
            ++at;
            if (take(close))
                return true;
            do {
                if (c == '{' && (!string() || !take(':')))
                    return false;
                if (!skipValue())
                    return false;
            } while (take(','));
            return take(close);
        }
        const size_t begin = at;
        while (at < text.size() && !std::strchr(",]} \t\r\n", text[at]))
            ++at;
        // A bare value must have at least one character, so a missing one, as in [1,,2], is
        // refused.
        return at > begin;
    }
    // Inside an object, up to the value of member `name`.
    bool member(const std::string& name) {
        if (!take('{'))
            return false;
        if (peek('}'))
            return false;
        do {
            const auto key = string();
            if (!key || !take(':'))
                return false;
            // Stops right before the value, so another member call can go on into a nested object.
            // Names are compared with their escapes as they stand.
            if (*key == name)
                return true;
            if (!skipValue())
                return false;
        } while (take(','));
        return false;
    }

    const std::string& text;
    size_t at = 0;
};

}  // namespace

std::optional<std::vector<std::vector<JsonSpans::Span>>> JsonSpans::rowCells(const std::string& text,
                                                                             const std::string& table) {
    Reader reader(text);
    if (!reader.member("tables") || !reader.member(table) || !reader.member("rows") || !reader.take('['))
        return std::nullopt;
    std::vector<std::vector<Span>> rows;
    // A table without rows gives an empty list, unlike a missing table, which gives nothing.
    if (reader.take(']'))
        return rows;
    do {
        if (!reader.take('['))
            return std::nullopt;
        std::vector<Span>& cells = rows.emplace_back();
        if (!reader.take(']')) {
            do {
                // Steps over the blanks first so that the span holds the value alone: in "[ 12,
                // 3.5]" the spans are offset 2, length 2 and offset 6, length 3. A string's span
                // includes its quotes.
                reader.space();
                const size_t begin = reader.at;
                if (!reader.skipValue())
                    return std::nullopt;
                cells.push_back({begin, reader.at - begin});
            } while (reader.take(','));
            if (!reader.take(']'))
                return std::nullopt;
        }
    } while (reader.take(','));
    if (!reader.take(']'))
        return std::nullopt;
    return rows;
}
