#include "engine/Json.h"

#include <iterator>
#include <stdexcept>

namespace engine {

namespace {

// picojson bounds the nesting of arrays only; objects nested deeply enough overflow the stack.
// Brackets inside strings do not count.
bool nestsTooDeeply(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > picojson::DEFAULT_MAX_DEPTHS)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

}  // namespace

std::string parseJson(picojson::value& out, std::string_view text) {
    out = picojson::value();
    if (nestsTooDeeply(text))
        return "unreadable JSON: nested too deeply";
    std::string error;
    try {
        picojson::parse(out, text.begin(), text.end(), &error);
    } catch (const std::overflow_error&) {
        out = picojson::value();
        error = "unreadable JSON: a number beyond the range of double";
    } catch (const std::exception& exception) {
        out = picojson::value();
        error = std::string("unreadable JSON: ") + exception.what();
    }
    return error;
}

std::string parseJson(picojson::value& out, std::istream& in) {
    out = picojson::value();
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception& exception) {
        // A file stream throws on a failing read (a folder, an I/O error) whatever its exception mask.
        return std::string("unreadable: ") + exception.what();
    }
    return parseJson(out, text);
}

}  // namespace engine
