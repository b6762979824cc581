/*
 * Finds a table by exact name; the pointer points into tables.
 */
#include "MasterPackage.h"

PackageTable* MasterPackage::findTable(const std::string& tableName) {
    for (auto& table : tables) {
        if (table.name == tableName)
            return &table;
    }
    return nullptr;
}
