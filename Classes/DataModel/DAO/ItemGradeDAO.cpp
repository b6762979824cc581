/*
 * Converts itemGrade rows into ItemGradeEntity values for the cached base class, and refuses an
 * incomplete row before any field is written.
 */
#include "DataModel/DAO/ItemGradeDAO.h"

#include "DataModel/DAO/RecordReader.h"

namespace {
const __FieldName kColumns("id, type, count, title");
}

bool ItemGradeDAO::covertToEntity(const Record& record, ItemGradeEntity& entity) const {
    const RecordReader reader(record, kColumns, "itemGrade");
    if (!reader.isComplete())
        return false;
    entity.id = reader.intAt("id");
    entity.type = reader.intAt("type");
    entity.count = reader.intAt("count");
    entity.title = reader.textAt("title");
    return true;
}
