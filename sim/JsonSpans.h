#pragma once

#include <optional>
#include <string>
#include <vector>

// Where the cells of a master source's table stand in its text, so that a number can be changed in
// place and the rest of the file, its layout included, stays as the designer wrote it.
class JsonSpans {
public:
    struct Span {
        size_t offset = 0;
        size_t length = 0;
    };
    // The cells of each row of tables.TABLE.rows; nothing when the text holds no such table.
    static std::optional<std::vector<std::vector<Span>>> rowCells(const std::string& text,
                                                                  const std::string& table);
};
