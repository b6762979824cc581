#pragma once

#include <string>
#include <variant>
#include <vector>

// One master package as the packer holds it between reading its source and encoding it.

struct PackageColumn {
    std::string name;
    std::string type;  // SQL type clause, for example "INTEGER NOT NULL"
};

// A cell is written to the package as a JSON string or a JSON number.
using PackageValue = std::variant<std::string, double>;
using PackageRow = std::vector<PackageValue>;

struct PackageTable {
    std::string name;
    std::vector<PackageColumn> columns;
    std::vector<PackageRow> rows;  // each as wide as columns
};

struct MasterPackage {
    std::string name;                  // "master", "app", "setting", "word", "talk", "story"
    int version = 0;                   // announced in "subMaster"; unused for "master"
    std::string appVersion;            // the app version tied to the package, "major.minor.patch"
    std::vector<PackageTable> tables;  // in ascending name order

    PackageTable* findTable(const std::string& tableName);
};
