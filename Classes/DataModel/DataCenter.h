#pragma once

#include <optional>
#include <vector>

#include "DataModel/DAO/sqliteDAO.h"
#include "DataModel/ParseCenter.h"

// Puts parsed master packages into storage; one specialisation per kind of table object.
template <class Table>
class DataCenter;

template <>
class DataCenter<sqliteDAO*> {
public:
    // Replaces every table of the registry with its structure and rows from the spec map, all in
    // one transaction: the package lands whole or not at all, so tables that belong together
    // ("talk" and "talk_detail") never disagree. False when any table failed and nothing changed.
    static bool dataRegister(const ParseCenter::Registry& tables, ParseCenter::SpecMap specs);
    // Every table of the registry with its structure and rows taken from the spec map; nothing when
    // the map lacks either for a table.
    static std::optional<std::vector<sqliteDAO::TableReplacement>> replacementsOf(
        const ParseCenter::Registry& tables, ParseCenter::SpecMap& specs);
};
