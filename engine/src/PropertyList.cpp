#include "engine/PropertyList.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Deep nesting only comes from broken or hostile files.
constexpr int kMaxDepth = 64;

// A small reader for the XML subset property lists use: elements, text, the five entities,
// and the prolog, doctype and comments, which are skipped.
class PlistParser {
public:
    explicit PlistParser(const std::string& text) : _text(text) {}

    std::optional<PropertyList> document() {
        skipMisc();
        std::string tag;
        bool empty = false;
        if (!openTag(tag, empty))
            return std::nullopt;
        if (tag != "plist")
            return value(tag, empty, 0);
        if (empty)
            return PropertyList();
        skipMisc();
        std::string inner;
        if (!openTag(inner, empty))
            return std::nullopt;
        auto result = value(inner, empty, 0);
        if (!result || !closeTag("plist"))
            return std::nullopt;
        return result;
    }

private:
    void skipSpace() {
        while (_pos < _text.size() && std::isspace(static_cast<unsigned char>(_text[_pos])))
            ++_pos;
    }
    bool startsWith(const char* prefix) const {
        return _text.compare(_pos, std::strlen(prefix), prefix) == 0;
    }
    bool skipPast(const char* terminator) {
        size_t end = _text.find(terminator, _pos);
        if (end == std::string::npos)
            return false;
        _pos = end + std::strlen(terminator);
        return true;
    }
    void skipMisc() {
        for (;;) {
            skipSpace();
            if (startsWith("<?")) {
                if (!skipPast("?>"))
                    return;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->"))
                    return;
            } else if (startsWith("<!")) {
                if (!skipPast(">"))
                    return;
            } else {
                return;
            }
        }
    }
    bool openTag(std::string& name, bool& empty) {
        skipMisc();
        if (_pos >= _text.size() || _text[_pos] != '<' || startsWith("</"))
            return false;
        size_t end = _text.find('>', _pos);
        if (end == std::string::npos)
            return false;
        std::string inside = _text.substr(_pos + 1, end - _pos - 1);
        _pos = end + 1;
        empty = !inside.empty() && inside.back() == '/';
        if (empty)
            inside.pop_back();
        size_t nameEnd = inside.find_first_of(" \t\r\n");
        name = inside.substr(0, nameEnd);
        return !name.empty();
    }
    bool closeTag(const std::string& name) {
        skipMisc();
        const std::string expected = "</" + name;
        if (!startsWith(expected.c_str()))
            return false;
        _pos += expected.size();
        skipSpace();
        if (_pos >= _text.size() || _text[_pos] != '>')
            return false;
        ++_pos;
        return true;
    }
    std::optional<std::string> textUntilClose(const std::string& name) {
        size_t end = _text.find('<', _pos);
        if (end == std::string::npos)
            return std::nullopt;
        std::string raw = _text.substr(_pos, end - _pos);
        _pos = end;
        if (!closeTag(name))
            return std::nullopt;
        return decodeEntities(raw);
    }
    static std::string decodeEntities(const std::string& raw) {
        static const std::pair<const char*, char> entities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        std::string out;
        for (size_t i = 0; i < raw.size(); ++i) {
            bool replaced = false;
            if (raw[i] == '&') {
                for (const auto& [entity, character] : entities) {
                    if (raw.compare(i, std::strlen(entity), entity) == 0) {
                        out += character;
                        i += std::strlen(entity) - 1;
                        replaced = true;
                        break;
                    }
                }
            }
            if (!replaced)
                out += raw[i];
        }
        return out;
    }
    static std::optional<double> number(const std::string& text) {
        const char* begin = text.c_str();
        char* end = nullptr;
        double value = std::strtod(begin, &end);
        while (end && *end && std::isspace(static_cast<unsigned char>(*end)))
            ++end;
        if (end == begin || (end && *end))
            return std::nullopt;
        return value;
    }

    std::optional<PropertyList> element(int depth) {
        std::string tag;
        bool empty = false;
        if (!openTag(tag, empty))
            return std::nullopt;
        return value(tag, empty, depth);
    }

    std::optional<PropertyList> value(const std::string& tag, bool empty, int depth) {
        if (depth > kMaxDepth)
            return std::nullopt;
        if (tag == "true" || tag == "false") {
            if (!empty && !closeTag(tag))
                return std::nullopt;
            return PropertyList(tag == "true");
        }
        if (tag == "string" || tag == "key" || tag == "data" || tag == "date") {
            if (empty)
                return PropertyList(std::string());
            auto text = textUntilClose(tag);
            if (!text)
                return std::nullopt;
            return PropertyList(std::move(*text));
        }
        if (tag == "integer" || tag == "real") {
            if (empty)
                return std::nullopt;
            auto text = textUntilClose(tag);
            auto parsed = text ? number(*text) : std::nullopt;
            if (!parsed)
                return std::nullopt;
            return PropertyList(*parsed);
        }
        if (tag == "array") {
            PropertyList::Array items;
            if (!empty) {
                for (;;) {
                    skipMisc();
                    if (startsWith("</"))
                        break;
                    auto item = element(depth + 1);
                    if (!item)
                        return std::nullopt;
                    items.push_back(std::move(*item));
                }
                if (!closeTag(tag))
                    return std::nullopt;
            }
            return PropertyList(std::move(items));
        }
        if (tag == "dict") {
            PropertyList::Dictionary entries;
            if (!empty) {
                for (;;) {
                    skipMisc();
                    if (startsWith("</"))
                        break;
                    std::string keyTag;
                    bool keyEmpty = false;
                    if (!openTag(keyTag, keyEmpty) || keyTag != "key")
                        return std::nullopt;
                    std::string key;
                    if (!keyEmpty) {
                        auto text = textUntilClose("key");
                        if (!text)
                            return std::nullopt;
                        key = std::move(*text);
                    }
                    auto item = element(depth + 1);
                    if (!item)
                        return std::nullopt;
                    entries.emplace_back(std::move(key), std::move(*item));
                }
                if (!closeTag(tag))
                    return std::nullopt;
            }
            return PropertyList(std::move(entries));
        }
        return std::nullopt;
    }

    const std::string& _text;
    size_t _pos = 0;
};

const PropertyList& nullValue() {
    static const PropertyList value;
    return value;
}

}  // namespace

PropertyList PropertyList::parse(const std::string& text, const std::string& sourceName) {
    auto result = PlistParser(text).document();
    if (!result) {
        logError("PropertyList: %s is not a valid property list", sourceName.c_str());
        return {};
    }
    return std::move(*result);
}

PropertyList PropertyList::load(const std::string& filename) {
    const std::string text = FileUtils::getInstance()->getStringFromFile(filename);
    if (text.empty()) {
        logError("PropertyList: cannot read %s", filename.c_str());
        return {};
    }
    return parse(text, filename);
}

const PropertyList& PropertyList::operator[](const std::string& key) const {
    if (const auto* entries = std::get_if<Dictionary>(&_value)) {
        for (const auto& [name, value] : *entries) {
            if (name == key)
                return value;
        }
    }
    return nullValue();
}

const PropertyList::Dictionary& PropertyList::asDictionary() const {
    static const Dictionary empty;
    const auto* entries = std::get_if<Dictionary>(&_value);
    return entries ? *entries : empty;
}

const PropertyList::Array& PropertyList::asArray() const {
    static const Array empty;
    const auto* items = std::get_if<Array>(&_value);
    return items ? *items : empty;
}

double PropertyList::asDouble(double fallback) const {
    if (const auto* number = std::get_if<double>(&_value))
        return *number;
    if (const auto* flag = std::get_if<bool>(&_value))
        return *flag ? 1 : 0;
    if (const auto* text = std::get_if<std::string>(&_value)) {
        char* end = nullptr;
        double parsed = std::strtod(text->c_str(), &end);
        if (end != text->c_str() && *end == '\0')
            return parsed;
    }
    return fallback;
}

std::string PropertyList::asString() const {
    if (const auto* text = std::get_if<std::string>(&_value))
        return *text;
    return {};
}

}  // namespace engine
