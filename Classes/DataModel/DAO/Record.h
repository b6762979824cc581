#pragma once

#include <map>
#include <string>
#include <vector>

// One database row: column name to the column's value as text (NULL reads as empty text).
using Record = std::map<std::string, std::string>;
using RecordList = std::vector<Record>;
// Rows of plain texts in column order, as a package carries them.
using TextRows = std::vector<std::vector<std::string>>;
