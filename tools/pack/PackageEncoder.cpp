/*
 * Writes a package as JSON text, masks the bytes and puts them in a zip archive. The braces,
 * commas and keys are appended by hand, while names and values go through picojson, which quotes
 * and escapes them. Both forms of seal end in the same masking and zipping, so packages and the
 * campaign file share one delivery format.
 */
#include "PackageEncoder.h"

#include "Utils/PackageMask.h"

#include <picojson.h>

#include "ZipWriter.h"

namespace {

void appendScalar(std::string& out, const picojson::value& value) {
    value.serialize(std::back_inserter(out));
}

void appendKey(std::string& out, std::size_t index) {
    out += "\"key_";
    out += std::to_string(index);
    out += "\":";
}

// A names or types object: {"num": n, "key_0": ..., "key_(n-1)": ...}.
template <typename Field>
void appendSpec(std::string& out, const std::vector<PackageColumn>& columns, Field field) {
    // Appending by hand keeps the keys in column order; a picojson object sorts its keys and would
    // put key_10 before key_2. No columns give {"num":0}.
    out += "{\"num\":";
    out += std::to_string(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        out += ',';
        appendKey(out, i);
        appendScalar(out, picojson::value(field(columns[i])));
    }
    out += '}';
}

void appendRow(std::string& out, const PackageRow& row) {
    out += '{';
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0)
            out += ',';
        appendKey(out, i);
        if (const auto* text = std::get_if<std::string>(&row[i])) {
            appendScalar(out, picojson::value(*text));
        } else {
            // A cell that is not a string has to be a double, the only other type of the variant.
            appendScalar(out, picojson::value(std::get<double>(row[i])));
        }
    }
    out += '}';
}

}  // namespace

// A table "base" with one column "id" of type "INTEGER" and one row holding 1 gives
// {"gameMaster":{"base":[{"num":1,"key_0":"id"},{"num":1,"key_0":"INTEGER"},{"key_0":1}]}}. Names
// and types always come first, so each row can start with a comma.
std::string PackageEncoder::json(const MasterPackage& package) {
    std::string out = "{\"gameMaster\":{";
    for (std::size_t t = 0; t < package.tables.size(); ++t) {
        const PackageTable& table = package.tables[t];
        if (t > 0)
            out += ',';
        appendScalar(out, picojson::value(table.name));
        out += ":[";
        appendSpec(out, table.columns, [](const PackageColumn& column) { return column.name; });
        out += ',';
        appendSpec(out, table.columns, [](const PackageColumn& column) { return column.type; });
        for (const auto& row : table.rows) {
            out += ',';
            appendRow(out, row);
        }
        out += ']';
    }
    out += "}}";
    return out;
}

std::optional<std::vector<std::uint8_t>> PackageEncoder::seal(const std::string& entryName,
                                                              const std::string& text, std::uint8_t mask) {
    ZipEntry entry{entryName, std::vector<std::uint8_t>(text.begin(), text.end())};
    // The mask is applied to the copy in the entry and before zipping, so the caller's text is
    // unchanged and the archive structure itself is not masked.
    PackageMask::apply(entry.bytes, mask);
    return ZipWriter::build({entry});
}

std::optional<std::vector<std::uint8_t>> PackageEncoder::seal(const MasterPackage& package,
                                                              std::uint8_t mask) {
    return seal(package.name + ".json", json(package), mask);
}
