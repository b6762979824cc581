#pragma once

#include <cstdint>
#include <string>

#include "DataModel/DAO/Record.h"
#include "DataModel/DAO/__FieldName.h"

// Typed reads of one row. A row must carry every column of the reader's list: a row that lacks
// one is a data error, logged once, and the caller leaves its record untouched.
class RecordReader {
public:
    RecordReader(const Record& record, const __FieldName& columns, const char* table);

    bool isComplete() const { return _complete; }

    int intAt(const std::string& column) const;
    int64_t int64At(const std::string& column) const;
    double doubleAt(const std::string& column) const;
    bool boolAt(const std::string& column) const { return intAt(column) != 0; }
    const std::string& textAt(const std::string& column) const;

private:
    const Record& _record;
    bool _complete = true;
};
