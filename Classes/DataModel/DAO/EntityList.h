#pragma once

#include <vector>

#include "DataModel/DAO/Record.h"

// Converts every row that the converter accepts, in row order.
template <class Entity, class Converter>
std::vector<Entity> convertRows(const RecordList& rows, Converter&& convert) {
    std::vector<Entity> entities;
    entities.reserve(rows.size());
    for (const auto& row : rows) {
        Entity entity;
        if (convert(row, entity))
            entities.push_back(std::move(entity));
    }
    return entities;
}
