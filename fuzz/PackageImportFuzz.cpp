// Any package text that parses, however hostile its column names, type clauses and values, is
// imported into the tables without a crash, and a refused import leaves every table object with
// the columns it had.
#include <cstdint>
#include <cstdlib>

#include "DataModel/DAO/sqliteDAO.h"
#include "DataModel/DataCenter.h"
#include "DataModel/ParseCenter.h"
#include "QuietLog.h"

// The first byte picks the package, the rest is its JSON text. Every table lives in a database of
// its own connection in memory, so that inputs share no file and leave nothing behind.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    if (size == 0)
        return 0;
    ParseCenter center(static_cast<kMasterType>(data[0] % kMasterTypeCount));
    if (!center.dataParse(reinterpret_cast<const char*>(data + 1), size - 1))
        return 0;
    std::vector<std::vector<std::string>> columnsBefore;
    for (const auto& [name, table] : center.getRegistry()) {
        table->setDBPath(":memory:");
        columnsBefore.push_back(table->getColumnNames());
    }
    if (DataCenter<sqliteDAO*>::dataRegister(center.getRegistry(), center.takeSpecMap()))
        return 0;
    size_t index = 0;
    for (const auto& [name, table] : center.getRegistry()) {
        if (table->getColumnNames() != columnsBefore[index++])
            std::abort();
    }
    return 0;
}
