#pragma once

#include <string>
#include <vector>

#include "Data/TalkDetailDTO.h"
#include "DataModel/DAO/sqliteDAO.h"

// The line reader shared by the three script tables.
class TalkDetailBaseDAO : public sqliteDAO {
public:
    // Appends every line of the route: the route's own row and every row whose id begins with the
    // route id and a full stop.
    void getTalkDetailDataList(const std::string& routeId, TalkDetailDTO::kTalkScene scene,
                               std::vector<TalkDetailDTO>& lines);
    bool covertToEntity(const Record& record, TalkDetailDTO& line) const;

protected:
    TalkDetailBaseDAO(const std::string& table, const std::string& keyColumnName)
        : sqliteDAO(table, keyColumnName) {}
};
