#pragma once

#include <string>
#include <vector>

#include "DataModel/DAO/TalkEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

// The talk reader shared by the quiz talks and the video talks.
class TalkBaseDAO : public sqliteDAO {
public:
    std::vector<TalkEntity> getAllEntityDataList();
    // The talks of the stage for this character and every earlier one, in table order.
    std::vector<TalkEntity> getEntityDataById(int charaId, int stageId);
    bool covertToEntity(const Record& record, TalkEntity& entity) const;

protected:
    explicit TalkBaseDAO(const std::string& table) : sqliteDAO(table, "talkId") {}
    std::vector<TalkEntity> convertAll(const RecordList& rows) const;
};
