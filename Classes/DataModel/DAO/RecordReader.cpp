/*
 * Checks a row against a list of expected columns, then converts its texts on demand. The numeric
 * reads all go through textAt, so a missing column or an empty text gives 0.
 */
#include "DataModel/DAO/RecordReader.h"

#include <engine/Log.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

RecordReader::RecordReader(const Record& record, const __FieldName& columns, const char* table)
    : _record(record) {
    for (const auto& column : columns.names()) {
        // Only presence counts: a column with an empty value still leaves the row complete.
        if (!column.empty() && !record.count(column)) {
            engine::logError("RecordReader: a row of %s has no column %s", table, column.c_str());
            _complete = false;
            return;
        }
    }
}

const std::string& RecordReader::textAt(const std::string& column) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string empty;
    const auto it = _record.find(column);
    return it == _record.end() ? empty : it->second;
}

int RecordReader::intAt(const std::string& column) const {
    // Parsing wide and then clamping keeps large values from wrapping: "3000000000" gives
    // 2147483647. Parsing stops at the first character that is no digit, so "12.7" gives 12.
    const long long value = std::strtoll(textAt(column).c_str(), nullptr, 10);
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int64_t RecordReader::int64At(const std::string& column) const {
    return std::strtoll(textAt(column).c_str(), nullptr, 10);
}

double RecordReader::doubleAt(const std::string& column) const {
    return std::strtod(textAt(column).c_str(), nullptr);
}
