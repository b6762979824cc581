#pragma once

#include "DataModel/ParseCenter.h"

class sqliteDAO;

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
};
