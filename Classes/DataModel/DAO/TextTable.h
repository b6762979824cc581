#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DataModel/DAO/Record.h"

// Rows of texts in column order, as a package carries them, without a string of their own for
// each text: a cell views the package's text where its value needed no decoding, else a copy the
// table keeps. A big package holds a million texts, and allocating and freeing each of them cost
// more than storing them. Copies share what their cells view; rows are only ever added.
class TextTable {
public:
    using Row = std::span<const std::string_view>;

    TextTable() = default;
    // Copies of the texts: for rows written out in code rather than read from a package.
    TextTable(const TextRows& rows);  // NOLINT(google-explicit-constructor)
    TextTable(std::initializer_list<std::vector<std::string>> rows);

    // Keeps alive, as long as the table or a copy of it, the text that cells added later view.
    void keep(std::shared_ptr<const void> text);
    // A copy of the text, kept as long as the table or a copy of it.
    std::string_view own(std::string_view text);
    // A row is added a cell at a time and then ended, or cancelled with the cells added since the
    // last row ended. The cells must view kept text or texts of own().
    void addCell(std::string_view cell) { cells.push_back(cell); }
    void endRow() { ends.push_back(cells.size()); }
    void cancelRow() { cells.resize(ends.empty() ? 0 : ends.back()); }
    // A row of copies of the texts.
    void addCopiedRow(const std::vector<std::string>& texts);

    std::size_t size() const { return ends.size(); }
    bool empty() const { return ends.empty(); }
    Row operator[](std::size_t row) const;
    TextRows toRows() const;

    friend bool operator==(const TextTable& a, const TextTable& b);

private:
    struct Storage {
        std::vector<std::shared_ptr<const void>> kept;
        std::vector<std::unique_ptr<char[]>> blocks;
        char* next = nullptr;  // the free end of the last block
        std::size_t free = 0;
    };
    Storage& storage();

    std::shared_ptr<Storage> shared;
    std::vector<std::string_view> cells;
    std::vector<std::size_t> ends;  // one past each row's last cell
};
