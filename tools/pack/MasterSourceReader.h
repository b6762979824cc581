#pragma once

#include <optional>
#include <string>

#include "MasterPackage.h"
#include "PackageCatalog.h"

// Reads the readable source of one package:
//   {"version": 3, "appVersion": "1.0.0",
//    "tables": {"chara": {"columns": [["charaId", "INTEGER PRIMARY KEY NOT NULL"], ...],
//                         "rows": [[1, ...], ...]}, ...}}
// and checks it against what the game's import needs: exactly the package's tables, type clauses
// the import binds, rows as wide as the columns, text cells for TEXT columns, whole numbers for
// INTEGER columns and unique primary keys. "version" and "appVersion" are not used for "master".
class MasterSourceReader {
public:
    // Nothing (and a log line naming the file and the place) when the source is not usable.
    static std::optional<MasterPackage> read(const std::string& path, const PackageInfo& info);
};
