/*
 * Declares the reader of the chara table, whose instance is handed out through ProcessSingleton.
 */
#pragma once

#include <vector>

#include "DataModel/DAO/CharaEntity.h"
#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/sqliteDAO.h"

class CharaDAO : public sqliteDAO {
public:
    static CharaDAO* getInstance() { return ProcessSingleton<CharaDAO>::get(); }

    void getEntityDataById(int charaId, CharaEntity& entity);
    std::vector<CharaEntity> getAllEntityDataList();
    bool covertToEntity(const Record& record, CharaEntity& entity) const;

private:
    /* The constructor is private, so ProcessSingleton needs this to build the instance. */
    friend class ProcessSingleton<CharaDAO>;
    CharaDAO() : sqliteDAO("chara", "charaId") {}
};
