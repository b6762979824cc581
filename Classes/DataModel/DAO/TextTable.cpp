/*
 * Stores all cells in one flat list and the end of each row in another, so a row is a slice
 * between two neighbouring ends. Copied texts are packed into blocks that stay where they are when
 * further blocks are added, so the views into them hold as long as the shared storage does.
 */
#include "DataModel/DAO/TextTable.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kBlockSize = 64 * 1024;
}  // namespace

TextTable::TextTable(const TextRows& rows) {
    for (const auto& texts : rows)
        addCopiedRow(texts);
}

TextTable::TextTable(std::initializer_list<std::vector<std::string>> rows) : TextTable(TextRows(rows)) {}

TextTable::Storage& TextTable::storage() {
    if (!shared)
        shared = std::make_shared<Storage>();
    return *shared;
}

void TextTable::addCopiedRow(const std::vector<std::string>& texts) {
    for (const auto& text : texts)
        addCell(own(text));
    endRow();
}

void TextTable::keep(std::shared_ptr<const void> text) {
    storage().kept.push_back(std::move(text));
}

std::string_view TextTable::own(std::string_view text) {
    if (text.empty())
        return {};
    Storage& kept = storage();
    // The rest of the old block is given up; a text longer than kBlockSize gets a block of its own
    // size.
    if (kept.free < text.size()) {
        const std::size_t size = std::max(kBlockSize, text.size());
        kept.next = kept.blocks.emplace_back(std::make_unique<char[]>(size)).get();
        kept.free = size;
    }
    char* const at = kept.next;
    std::memcpy(at, text.data(), text.size());
    kept.next += text.size();
    kept.free -= text.size();
    return {at, text.size()};
}

TextTable::Row TextTable::operator[](std::size_t row) const {
    // With ends {2, 5}, row 1 starts at cell 2 and has 3 cells.
    const std::size_t first = row == 0 ? 0 : ends[row - 1];
    return Row(cells).subspan(first, ends[row] - first);
}

TextRows TextTable::toRows() const {
    TextRows rows;
    rows.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) {
        const Row row = (*this)[i];
        rows.emplace_back(row.begin(), row.end());
    }
    return rows;
}

bool operator==(const TextTable& a, const TextTable& b) {
    return a.ends == b.ends && std::equal(a.cells.begin(), a.cells.end(), b.cells.begin(), b.cells.end());
}
