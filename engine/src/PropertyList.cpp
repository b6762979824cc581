/*
 * Turns property list XML into a tree of PropertyList values and reads typed values back out of
 * it. Loading fetches the file's text, parses it with pugixml and converts the elements
 * recursively; one malformed element rejects the whole document, which then becomes a logged null
 * value. The accessors do not fail: a missing key or a wrong type gives a null value, an empty
 * container or a fallback.
 */
#include "engine/PropertyList.h"

#include <pugixml.hpp>

#include <cctype>
#include <cstdlib>
#include <optional>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Deep nesting only comes from broken or hostile files.
constexpr int kMaxDepth = 64;

// The number must fill the text apart from surrounding whitespace: "12 " gives 12, while "12px"
// gives nothing.
std::optional<double> number(const char* text) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    while (end && *end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (end == text || (end && *end))
        return std::nullopt;
    return value;
}

// The element children of a node, in order; false when the node also holds text, which no
// container of a property list may.
bool elementChildren(const pugi::xml_node& node, std::vector<pugi::xml_node>& out) {
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element)
            return false;
        out.push_back(child);
    }
    return true;
}

// A text element: nothing but text inside, which may come in pieces (character data sections).
std::optional<std::string> textOf(const pugi::xml_node& node) {
    std::string text;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata)
            return std::nullopt;
        text += child.value();
    }
    return text;
}

// Converts one element and, through recursion, what it contains. The outermost value has depth 0,
// so a value at depth 64 is still read and one at depth 65 fails the document.
std::optional<PropertyList> valueOf(const pugi::xml_node& node, int depth) {
    if (depth > kMaxDepth)
        return std::nullopt;
    const std::string tag = node.name();
    if (tag == "true" || tag == "false") {
        if (node.first_child())
            return std::nullopt;
        return PropertyList(tag == "true");
    }
    // Data and dates stay as the text in the file; nothing is decoded here.
    if (tag == "string" || tag == "key" || tag == "data" || tag == "date") {
        auto text = textOf(node);
        if (!text)
            return std::nullopt;
        return PropertyList(std::move(*text));
    }
    // Both kinds are stored as double, so integers are exact only up to 2^53.
    if (tag == "integer" || tag == "real") {
        const auto text = textOf(node);
        const auto parsed = text ? number(text->c_str()) : std::nullopt;
        if (!parsed)
            return std::nullopt;
        return PropertyList(*parsed);
    }
    std::vector<pugi::xml_node> children;
    if (!elementChildren(node, children))
        return std::nullopt;
    if (tag == "array") {
        PropertyList::Array items;
        for (const pugi::xml_node& child : children) {
            auto item = valueOf(child, depth + 1);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        }
        return PropertyList(std::move(items));
    }
    if (tag == "dict") {
        // Keys and values alternate.
        if (children.size() % 2 != 0)
            return std::nullopt;
        PropertyList::Dictionary entries;
        for (size_t i = 0; i < children.size(); i += 2) {
            if (std::string(children[i].name()) != "key")
                return std::nullopt;
            auto key = textOf(children[i]);
            auto item = valueOf(children[i + 1], depth + 1);
            if (!key || !item)
                return std::nullopt;
            // Duplicate keys are kept in file order; lookup by key then finds the first, while
            // asDictionary shows them all.
            entries.emplace_back(std::move(*key), std::move(*item));
        }
        return PropertyList(std::move(entries));
    }
    return std::nullopt;
}

// The one value inside "plist", or a bare value as the document element; an empty "plist" is null.
std::optional<PropertyList> documentValue(const std::string& text) {
    pugi::xml_document document;
    // The default options drop comments and text made only of whitespace, so indentation between
    // elements does not trip the check in elementChildren.
    if (!document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
        return std::nullopt;
    const pugi::xml_node root = document.document_element();
    if (!root)
        return std::nullopt;
    if (std::string(root.name()) != "plist")
        return valueOf(root, 0);
    std::vector<pugi::xml_node> children;
    if (!elementChildren(root, children) || children.size() > 1)
        return std::nullopt;
    if (children.empty())
        return PropertyList();
    return valueOf(children.front(), 0);
}

// One shared null that lives as long as the process, so that a failed lookup can return a
// reference.
const PropertyList& nullValue() {
    static const PropertyList value;
    return value;
}

}  // namespace

// Invalid text gives the same null value as an empty "plist"; only the log tells them apart.
PropertyList PropertyList::parse(const std::string& text, const std::string& sourceName) {
    auto result = documentValue(text);
    if (!result) {
        logError("PropertyList: %s is not a valid property list", sourceName.c_str());
        return {};
    }
    return std::move(*result);
}

PropertyList PropertyList::load(const std::string& filename) {
    const std::string text = FileUtils::getInstance()->getStringFromFile(filename);
    // An empty file is reported the same way as an unreadable one.
    if (text.empty()) {
        logError("PropertyList: cannot read %s", filename.c_str());
        return {};
    }
    return parse(text, filename);
}

// Searches linearly in file order. On anything but a dictionary it returns the shared null, so
// lookups can be chained, as in list["a"]["b"], without checking each step. The reference to a
// found value lasts only as long as this list.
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

// Flags count as 1 or 0. Text is converted only if the number reaches its very end: "3.5" gives
// 3.5, but "3.5 " gives the fallback, which is stricter than the parsing of number elements.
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

// Numbers and flags are not formatted as text; they give an empty string.
std::string PropertyList::asString() const {
    if (const auto* text = std::get_if<std::string>(&_value))
        return *text;
    return {};
}

}  // namespace engine
