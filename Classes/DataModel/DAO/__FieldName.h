#pragma once

#include <string>
#include <vector>

// A fixed column list written as one comma-separated text. Pieces are trimmed and kept in order,
// including the empty last piece of a text that ends with ",".
class __FieldName {
public:
    explicit __FieldName(const std::string& commaSeparated);

    const std::vector<std::string>& names() const { return _names; }
    const std::string& operator[](size_t index) const { return _names[index]; }
    size_t size() const { return _names.size(); }

private:
    std::vector<std::string> _names;
};
