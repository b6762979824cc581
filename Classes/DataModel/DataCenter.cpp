/*
 * Pairs each registered table with its structure and rows from a spec map and passes the full list
 * to one replacement, so nothing is written unless every table has both.
 */
#include "DataModel/DataCenter.h"

#include <engine/Log.h>
#include <sqlite3.h>

bool DataCenter<sqliteDAO*>::dataRegister(const ParseCenter::Registry& tables, ParseCenter::SpecMap specs) {
    auto replacements = replacementsOf(tables, specs);
    return replacements && sqliteDAO::replaceTables(std::move(*replacements)) == SQLITE_OK;
}

std::optional<std::vector<sqliteDAO::TableReplacement>> DataCenter<sqliteDAO*>::replacementsOf(
    const ParseCenter::Registry& tables, ParseCenter::SpecMap& specs) {
    std::vector<sqliteDAO::TableReplacement> replacements;
    replacements.reserve(tables.size());
    for (const auto& [name, table] : tables) {
        const auto structure = specs.find(ParseCenter::structureName(name));
        const auto rows = specs.find(ParseCenter::detailName(name));
        if (structure == specs.end() || rows == specs.end()) {
            ENGINE_ASSERT_LOG();
            return std::nullopt;
        }
        // The rows are moved out of the caller's map, which cannot supply them again, even if a
        // later table makes this return nothing.
        replacements.push_back({table, name, structure->second.toRows(), std::move(rows->second)});
    }
    return replacements;
}
