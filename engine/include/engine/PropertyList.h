#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// One value of an XML property list: sprite sheets and particle files are property lists.
// Dictionaries keep their keys in file order.
class PropertyList {
public:
    using Array = std::vector<PropertyList>;
    using Dictionary = std::vector<std::pair<std::string, PropertyList>>;

    // Parsed from text; a null value (and a log line naming the source) when malformed.
    static PropertyList parse(const std::string& text, const std::string& sourceName);
    // Read through FileUtils::getStringFromFile.
    static PropertyList load(const std::string& filename);

    bool isNull() const { return std::holds_alternative<std::monostate>(_value); }
    bool isDictionary() const { return std::holds_alternative<Dictionary>(_value); }
    bool isArray() const { return std::holds_alternative<Array>(_value); }

    // Null when absent or when this is not a dictionary.
    const PropertyList& operator[](const std::string& key) const;
    const Dictionary& asDictionary() const;
    const Array& asArray() const;
    // Numbers, booleans and numeric strings convert; anything else gives the fallback.
    double asDouble(double fallback = 0) const;
    std::string asString() const;

    PropertyList() = default;
    explicit PropertyList(bool value) : _value(value) {}
    explicit PropertyList(double value) : _value(value) {}
    explicit PropertyList(std::string value) : _value(std::move(value)) {}
    explicit PropertyList(Array value) : _value(std::move(value)) {}
    explicit PropertyList(Dictionary value) : _value(std::move(value)) {}

private:
    std::variant<std::monostate, bool, double, std::string, Array, Dictionary> _value;
};

}  // namespace engine
