#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "Data/kMasterType.h"
#include "DataModel/DAO/Record.h"
#include "DataModel/DAO/sqliteDAO.h"

// Reads the JSON text of one master package into the column structure and the rows of each
// table of that package. A package is taken whole or not at all: on any fault the spec map stays
// empty, so that no table of the package is touched.
class ParseCenter {
public:
    // Table name to its table object, in the ascending name order of the import.
    using Registry = std::map<std::string, sqliteDAO*>;
    // "<table>Structure" (names, types) and "<table>Detail" (the rows as texts).
    using SpecMap = std::map<std::string, TextRows>;

    static std::string structureName(const std::string& table) { return table + "Structure"; }
    static std::string detailName(const std::string& table) { return table + "Detail"; }

    // The tables a package fills; none for another type.
    static std::vector<sqliteDAO::kTable> tablesOf(kMasterType type);

    // Registers the tables of the package; another type registers none.
    explicit ParseCenter(kMasterType type);

    // False, with the reason in getError(), on a syntax error or on any text not of the package's
    // shape, a package lacking one of its tables included.
    bool dataParse(const char* text, std::size_t length);

    const Registry& getRegistry() const { return registry; }
    const SpecMap& getSpecMap() const { return specs; }
    SpecMap takeSpecMap() { return std::move(specs); }
    const std::string& getError() const { return error; }

private:
    Registry registry;
    SpecMap specs;
    std::string error;
};
