/*
 * Converts rows of the eventInfo table into EventInfoEntity values for the cached base class; an
 * incomplete row returns false and leaves the entity untouched.
 */
#include "DataModel/DAO/EventInfoDAO.h"

#include "DataModel/DAO/RecordReader.h"

namespace {
const __FieldName kColumns("id, title, description, endDate, iOSVersion, androidVersion");
}

bool EventInfoDAO::covertToEntity(const Record& record, EventInfoEntity& entity) const {
    const RecordReader reader(record, kColumns, "eventInfo");
    if (!reader.isComplete())
        return false;
    entity.id = reader.intAt("id");
    entity.title = reader.textAt("title");
    entity.description = reader.textAt("description");
    // The end date and both versions are passed on as text, unparsed.
    entity.endDate = reader.textAt("endDate");
    entity.iOSVersion = reader.textAt("iOSVersion");
    entity.androidVersion = reader.textAt("androidVersion");
    return true;
}
