/*
 * Finds one talk by routeId, converting the first row that matches it.
 */
#include "DataModel/DAO/TalkDAO.h"

bool TalkDAO::getEntityDataById(const std::string& routeId, TalkEntity& entity) {
    const RecordList rows = getDataByCondition({{"routeId", routeId}});
    return !rows.empty() && covertToEntity(rows.front(), entity);
}
