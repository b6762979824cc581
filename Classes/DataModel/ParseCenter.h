#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Data/kMasterType.h"
#include "DataModel/DAO/TextTable.h"
#include "DataModel/DAO/sqliteDAO.h"

// Reads the JSON text of one master package into the column structure and the rows of each
// table of that package. A package is taken whole or not at all: on any fault the spec map stays
// empty, so that no table of the package is touched.
class ParseCenter {
public:
    // Table name to its table object, in the ascending name order of the import.
    using Registry = std::map<std::string, sqliteDAO*>;
    // "<table>Structure" (names, types) and "<table>Detail" (the rows as texts).
    using SpecMap = std::map<std::string, TextTable>;
    // A package's text, shared with the rows that view it.
    using Text = std::shared_ptr<const std::vector<std::uint8_t>>;

    static std::string structureName(const std::string& table) { return table + "Structure"; }
    static std::string detailName(const std::string& table) { return table + "Detail"; }

    // The tables a package fills; none for another type.
    static std::vector<sqliteDAO::kTable> tablesOf(kMasterType type);

    // Registers the tables of the package; another type registers none.
    explicit ParseCenter(kMasterType type);

    // False, with the reason in getError(), on a syntax error or on any text not of the package's
    // shape, a package lacking one of its tables included.
    bool dataParse(Text text);
    // The same parse of a copy of the text.
    bool dataParse(const char* text, std::size_t length);

    // The same parse in steps, for a package too big to read in one frame: beginParse() takes the
    // text, every parseStep() reads at least
    // `bytes` more of it unless the text ends, and the last step returns true. The outcome is then
    // what dataParse() gives: the spec map, or the error and an empty map.
    void beginParse(Text text);
    bool parseStep(std::size_t bytes);

    ~ParseCenter();
    ParseCenter(ParseCenter&&) noexcept;
    ParseCenter& operator=(ParseCenter&&) noexcept;

    const Registry& getRegistry() const { return registry; }
    const SpecMap& getSpecMap() const { return specs; }
    SpecMap takeSpecMap() { return std::move(specs); }
    const std::string& getError() const { return error; }

private:
    struct Steps;
    bool finish(const std::string& fault, const std::string& syntax, bool hasGameMaster,
                const std::set<std::string>& found);

    Registry registry;
    std::unique_ptr<Steps> steps;
    SpecMap specs;
    std::string error;
};
