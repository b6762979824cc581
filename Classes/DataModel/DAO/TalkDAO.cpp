#include "DataModel/DAO/TalkDAO.h"

void TalkDAO::getEntityDataById(const std::string& routeId, TalkEntity& entity) {
    const RecordList rows = getDataByCondition({{"routeId", routeId}});
    if (!rows.empty())
        covertToEntity(rows.front(), entity);
}
