#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <engine/ZipReader.h>

#include "Data/kMasterType.h"
#include "DataModel/DAO/sqliteDAO.h"
#include "DataModel/ParseCenter.h"

// One downloaded package imported in steps, so that a big package does not hold one frame for
// the whole of its import: the first steps inflate the body a piece each and unmask it, every step
// parses a slice of its text or stores a batch of its rows, and the last puts all its tables in
// place at once (sqliteDAO::StagedReplacement). A small package is imported whole by its first step.
class PackageImporter {
public:
    // What one step may do: as many bytes of text parsed, a stored row counting kRowWork.
    static constexpr std::size_t kWorkPerStep = 2'000'000;
    static constexpr std::size_t kRowWork = 600;
    // Bytes of the body inflated for one of work: inflating is that much cheaper than parsing.
    static constexpr std::size_t kInflatedPerWork = 4;

    PackageImporter(kMasterType type, std::vector<char> body);

    // True once the import has ended, imported or not.
    bool step();
    bool isImported() const { return imported; }
    // Why the package was not imported.
    const std::string& getError() const { return error; }
    // Over every table of the package, once parsed.
    std::size_t getRowCount() const { return rows; }

private:
    // Inflates the body as far as `work` goes, taking what it spends; true once its text is
    // unmasked and ready to parse. False, with the import ended, when the body is no package.
    bool decode(std::size_t& work);
    // False when the parse left a table without its structure or rows.
    bool startReplacement();
    // Ends the import; true, for step().
    bool fail(std::string why);

    std::vector<char> body;
    std::unique_ptr<engine::ZipReader::EntryStream> entry;
    ParseCenter center;
    bool decoded = false;
    std::unique_ptr<sqliteDAO::StagedReplacement> replacement;
    std::size_t rows = 0;
    bool imported = false;
    bool ended = false;
    std::string error;
};
