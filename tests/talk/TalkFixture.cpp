/*
 * Rebuilds master tables for the talk tests, either from hand-written cells or from the rows of a
 * sample content package. Both ways take column names and types from the packages, turn each row
 * into text in column order and end in importRows(), which recreates the table and inserts the
 * rows. The packages are read once and shared by the tests that run in the same process.
 */
#include "TalkFixture.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "Packer.h"

namespace {

// Searches the kinds for a matching name, which relies on the enum values running from 0 to
// kTableCount - 1 without gaps. An unknown name gives nullopt, which importRows() turns into
// false.
std::optional<sqliteDAO::kTable> kindOf(const std::string& table) {
    for (int kind = 0; kind < sqliteDAO::kTableCount; ++kind) {
        if (table == sqliteDAO::tableNameOf(static_cast<sqliteDAO::kTable>(kind)))
            return static_cast<sqliteDAO::kTable>(kind);
    }
    return std::nullopt;
}

std::string cellText(const PackageValue& cell) {
    if (const auto* text = std::get_if<std::string>(&cell))
        return *text;
    const double number = std::get<double>(cell);
    // Whole numbers are written without a fraction, so 3.0 becomes "3" while 0.25 stays "0.25".
    if (number == std::floor(number))
        return std::to_string(static_cast<long long>(number));
    char buffer[32];
    // to_chars adds no terminating zero, so the string's end comes from the returned pointer. The
    // shortest form of a double fits well within 32 characters.
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, number).ptr);
}

// The result points into the given packages and is valid only while they live unchanged. The first
// table of that name wins; null means that none has it.
const PackageTable* contentTable(const std::vector<MasterPackage>& packages, const std::string& name) {
    for (const auto& package : packages) {
        for (const auto& table : package.tables) {
            if (table.name == name)
                return &table;
        }
    }
    return nullptr;
}

bool importRows(const PackageTable& layout, const TextRows& rows) {
    const auto kind = kindOf(layout.name);
    if (!kind)
        return false;
    // The two lists run in parallel: names[i] and types[i] describe the same column.
    std::vector<std::string> names, types;
    for (const auto& column : layout.columns) {
        names.push_back(column.name);
        types.push_back(column.type);
    }
    sqliteDAO* table = sqliteDAO::getInstance(*kind);
    table->initParam(layout.name, {names, types});
    // Zero means success, and the chain stops at the first failure, so rows are never inserted
    // into a table that could not be dropped and created again.
    return table->dropTable() == 0 && table->createTable() == 0 && table->insertParseData(rows) == 0;
}

}  // namespace

void TalkFixture::SetUp() {
    PersistenceFixture::SetUp();
    createPlayerTables();
}

const std::vector<MasterPackage>& TalkFixture::contentPackages() {
    // A failed read leaves an empty list here, and the failure surfaces later as a missing table
    // or package.
    static const std::vector<MasterPackage> packages =
        Packer::readPackages(SPARVO_CONTENT_DIR).value_or(std::vector<MasterPackage>{});
    return packages;
}

void TalkFixture::fill(const std::string& table, const std::vector<Cells>& rows) {
    const PackageTable* layout = contentTable(contentPackages(), table);
    // A fatal assertion leaves only this function; the calling test records the failure and runs
    // on.
    ASSERT_NE(layout, nullptr) << "the sample content has no table " << table;
    TextRows texts;
    for (const auto& cells : rows) {
        std::vector<std::string> row;
        for (const auto& column : layout->columns) {
            const auto cell = cells.find(column.name);
            // Looking cells up by layout column puts them in the table's order, whatever order the
            // map keeps them in.
            row.push_back(cell == cells.end() ? "0" : cell->second);
        }
        texts.push_back(std::move(row));
    }
    ASSERT_TRUE(importRows(*layout, texts)) << table;
}

void TalkFixture::importContentPackage(const std::string& package) {
    for (const auto& candidate : contentPackages()) {
        if (candidate.name != package)
            continue;
        for (const auto& table : candidate.tables) {
            TextRows texts;
            for (const auto& row : table.rows) {
                std::vector<std::string> text;
                for (const auto& cell : row)
                    text.push_back(cellText(cell));
                texts.push_back(std::move(text));
            }
            ASSERT_TRUE(importRows(table, texts)) << table.name;
        }
        // Stops at the first package of that name, so the failure below is reached only when none
        // matches.
        return;
    }
    FAIL() << "the sample content has no package " << package;
}
