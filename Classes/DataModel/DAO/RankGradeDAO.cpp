/*
 * Turns a rankGrade row into an entity through RecordReader. The check for missing columns comes
 * before the first assignment, so a false result means the entity was left untouched.
 */
#include "DataModel/DAO/RankGradeDAO.h"

#include "DataModel/DAO/RecordReader.h"

namespace {
const __FieldName kColumns("id, rank, title, image, light, description");
}

bool RankGradeDAO::covertToEntity(const Record& record, RankGradeEntity& entity) const {
    const RecordReader reader(record, kColumns, "rankGrade");
    if (!reader.isComplete())
        return false;
    entity.id = reader.intAt("id");
    entity.rank = reader.intAt("rank");
    entity.title = reader.textAt("title");
    entity.image = reader.textAt("image");
    entity.light = reader.textAt("light");
    entity.description = reader.textAt("description");
    return true;
}
