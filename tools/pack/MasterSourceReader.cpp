/*
 * Turns one package's JSON source into a MasterPackage, stopping at the first thing that cannot be
 * accepted. The public read loads and parses the text, takes the versions if the package has a row
 * in "subMaster", then checks the tables against the catalog's list. In each table the columns are
 * read before the rows, because the column types decide which cells are accepted. The helpers
 * share one SourceError, which logs the complaint, and hand false upward; read turns that into an
 * empty result, so a partly filled package never reaches the caller.
 */
#include "MasterSourceReader.h"

#include <engine/Json.h>
#include <engine/Log.h>
#include <engine/WholeFile.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <regex>
#include <set>

#include "DataModel/DAO/ColumnClause.h"

namespace {

using Binding = ColumnClause::Binding;

// Names the source file in every complaint; fail always returns false so callers can return it.
class SourceError {
public:
    explicit SourceError(std::string path) : _path(std::move(path)) {}
    // The attribute counts the hidden this as argument 1, so the format string is 2 and the
    // variadic arguments start at 3.
    bool fail(const char* format, ...) const __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        say(engine::LogLevel::Error, format, args);
        va_end(args);
        return false;
    }
    void warn(const char* format, ...) const __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        say(engine::LogLevel::Warning, format, args);
        va_end(args);
    }

private:
    void say(engine::LogLevel level, const char* format, va_list args) const {
        // vsnprintf cuts a longer message to 511 characters and a terminator, so long names taken
        // from the source cannot overrun the buffer.
        char message[512];
        std::vsnprintf(message, sizeof message, format, args);
        engine::log(level, "%s: %s", _path.c_str(), message);
    }

    std::string _path;
};

// Appends to table.columns in source order, which is also the order of the cells in every row.
bool readColumns(const picojson::value& value, PackageTable& table, const SourceError& error) {
    if (!value.is<picojson::array>() || value.get<picojson::array>().empty()) {
        return error.fail("table \"%s\": \"columns\" must be a non-empty array", table.name.c_str());
    }
    std::set<std::string> names;
    for (const auto& column : value.get<picojson::array>()) {
        // The size test stands before the two index accesses, so a short array is refused rather
        // than read past its end.
        const bool pair = column.is<picojson::array>() && column.get<picojson::array>().size() == 2 &&
                          column.get<picojson::array>()[0].is<std::string>() &&
                          column.get<picojson::array>()[1].is<std::string>();
        if (!pair)
            return error.fail("table \"%s\": each column is [name, type]", table.name.c_str());
        PackageColumn parsed{column.get<picojson::array>()[0].get<std::string>(),
                             column.get<picojson::array>()[1].get<std::string>()};
        if (parsed.name.empty() || !names.insert(parsed.name).second) {
            return error.fail("table \"%s\": empty or repeated column name \"%s\"", table.name.c_str(),
                              parsed.name.c_str());
        }
        // The game refuses the whole package for either of these.
        if (!ColumnClause::isPlainName(parsed.name)) {
            return error.fail("table \"%s\": column name \"%s\" is not made of letters, digits and \"_\"",
                              table.name.c_str(), parsed.name.c_str());
        }
        if (!ColumnClause::isPlainTypeClause(parsed.type)) {
            return error.fail(
                "table \"%s\": column \"%s\" has type \"%s\", which is not a plain type clause "
                "of at most %zu characters",
                table.name.c_str(), parsed.name.c_str(), parsed.type.c_str(),
                ColumnClause::kMaxTypeClauseLength);
        }
        // Only a warning: the column is kept, and readCell takes strings as well as numbers for
        // it.
        if (ColumnClause::bindingOf(parsed.type) == Binding::Null) {
            error.warn(
                "table \"%s\": column \"%s\" has type \"%s\", which the import does not bind: its values "
                "arrive as NULL",
                table.name.c_str(), parsed.name.c_str(), parsed.type.c_str());
        }
        table.columns.push_back(std::move(parsed));
    }
    return true;
}

// The column's binding decides which JSON kind fits, and nothing is converted. Text takes strings,
// Null takes strings or numbers, and the rest take numbers, which must be whole for Integer. In an
// Integer column 5 passes, 2.5 fails because trunc gives 2, and the string "5" fails. out is
// written only on success.
bool readCell(const picojson::value& cell, const PackageColumn& column, PackageValue& out) {
    const Binding binding = ColumnClause::bindingOf(column.type);
    if (cell.is<std::string>() && (binding == Binding::Text || binding == Binding::Null)) {
        out = cell.get<std::string>();
        return true;
    }
    if (!cell.is<double>() || binding == Binding::Text)
        return false;
    const double number = cell.get<double>();
    if (binding == Binding::Integer && number != std::trunc(number))
        return false;
    out = number;
    return true;
}

// Needs table.columns filled first, for the width check and the cell types. Row numbers in the
// complaints count from 0.
bool readRows(const picojson::value& value, PackageTable& table, const SourceError& error) {
    if (!value.is<picojson::array>())
        return error.fail("table \"%s\": \"rows\" must be an array", table.name.c_str());
    const auto& rows = value.get<picojson::array>();
    // One set of seen keys for each column, at the column's index; the sets of columns that are
    // not primary keys stay empty.
    std::vector<std::set<double>> keys(table.columns.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].is<picojson::array>() || rows[r].get<picojson::array>().size() != table.columns.size()) {
            return error.fail("table \"%s\": row %zu must be an array of %zu cells", table.name.c_str(), r,
                              table.columns.size());
        }
        const auto& cells = rows[r].get<picojson::array>();
        PackageRow row(cells.size());
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const PackageColumn& column = table.columns[c];
            if (!readCell(cells[c], column, row[c])) {
                return error.fail("table \"%s\": row %zu, column \"%s\" (%s) has a value of the wrong kind",
                                  table.name.c_str(), r, column.name.c_str(), column.type.c_str());
            }
            // The clause is compared as exact text. With the keys 1, 2, 1 the third insert fails
            // and the complaint names row 2. This has to follow readCell, which fills the cell;
            // std::get throws if the cell holds a string.
            if (column.type == "INTEGER PRIMARY KEY NOT NULL" &&
                !keys[c].insert(std::get<double>(row[c])).second) {
                return error.fail("table \"%s\": row %zu repeats the key %.0f", table.name.c_str(), r,
                                  std::get<double>(row[c]));
            }
        }
        table.rows.push_back(std::move(row));
    }
    return true;
}

bool readVersions(const picojson::object& root, MasterPackage& package, const SourceError& error) {
    auto version = root.find("version");
    // The tests run left to right, so the number is read only once it is known to be there and to
    // be one. 3 passes; 0, 2.5 and the string "3" do not.
    if (version == root.end() || !version->second.is<double>() || version->second.get<double>() < 1 ||
        version->second.get<double>() != std::trunc(version->second.get<double>())) {
        return error.fail("\"version\" must be a whole number of at least 1");
    }
    package.version = static_cast<int>(version->second.get<double>());
    auto appVersion = root.find("appVersion");
    // regex_match must cover the whole text, so "1.0.0" passes while "1.0" and "1.0.0b" fail.
    static const std::regex versionPattern("[0-9]+\\.[0-9]+\\.[0-9]+");
    if (appVersion == root.end() || !appVersion->second.is<std::string>() ||
        !std::regex_match(appVersion->second.get<std::string>(), versionPattern)) {
        return error.fail("\"appVersion\" must be a text of the form major.minor.patch");
    }
    package.appVersion = appVersion->second.get<std::string>();
    return true;
}

}  // namespace

std::optional<MasterPackage> MasterSourceReader::read(const std::string& path, const PackageInfo& info) {
    const SourceError error(path);
    std::string why;
    const std::optional<std::string> text = engine::WholeFile::read(path, engine::WholeFile::kMaxBytes, why);
    if (!text) {
        error.fail("cannot read the file: %s", why.c_str());
        return std::nullopt;
    }
    picojson::value document;
    const std::string syntax = engine::parseJson(document, *text);
    if (!syntax.empty()) {
        error.fail("%s", syntax.c_str());
        return std::nullopt;
    }
    if (!document.is<picojson::object>()) {
        error.fail("the source must be a JSON object");
        return std::nullopt;
    }
    const auto& root = document.get<picojson::object>();
    MasterPackage package;
    package.name = info.name;
    // Without a subMaster name the version keys are not looked at, and the package keeps version 0
    // and an empty appVersion.
    if (!info.subMasterName.empty() && !readVersions(root, package, error))
        return std::nullopt;

    auto tables = root.find("tables");
    if (tables == root.end() || !tables->second.is<picojson::object>()) {
        error.fail("\"tables\" must be an object");
        return std::nullopt;
    }
    const auto& byName = tables->second.get<picojson::object>();
    // Refuses foreign tables up front, since the loop below looks up only the expected names and
    // would pass over an extra one in silence.
    for (const auto& [name, value] : byName) {
        if (std::find(info.tables.begin(), info.tables.end(), name) == info.tables.end()) {
            error.fail("table \"%s\" does not belong to the package \"%s\"", name.c_str(), info.name.c_str());
            return std::nullopt;
        }
    }
    // Walking the catalog's list instead of the source gives the tables the catalog's order and
    // finds the missing ones.
    for (const auto& name : info.tables) {
        auto table = byName.find(name);
        if (table == byName.end() || !table->second.is<picojson::object>()) {
            error.fail("table \"%s\" is missing", name.c_str());
            return std::nullopt;
        }
        const auto& spec = table->second.get<picojson::object>();
        PackageTable parsed;
        parsed.name = name;
        auto columns = spec.find("columns");
        // A missing "columns" key is passed on as a JSON null, which readColumns refuses with the
        // same complaint as any other value that is not an array.
        if (!readColumns(columns == spec.end() ? picojson::value() : columns->second, parsed, error)) {
            return std::nullopt;
        }
        // Rows may be left out, which gives an empty table; fillSubMaster in the packer relies on
        // that for "subMaster". A "rows" key that is present must hold an array.
        auto rows = spec.find("rows");
        if (rows != spec.end() && !readRows(rows->second, parsed, error))
            return std::nullopt;
        package.tables.push_back(std::move(parsed));
    }
    return package;
}
