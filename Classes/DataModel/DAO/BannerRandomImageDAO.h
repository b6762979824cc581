#pragma once

#include "DataModel/DAO/BannerRandomImageEntity.h"
#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/sqliteDAO.h"

// Imported with the setting package; the game itself reads no banner row.
class BannerRandomImageDAO : public sqliteDAO {
public:
    static BannerRandomImageDAO* getInstance() { return ProcessSingleton<BannerRandomImageDAO>::get(); }

    bool covertToEntity(const Record& record, BannerRandomImageEntity& entity) const;

private:
    friend class ProcessSingleton<BannerRandomImageDAO>;
    BannerRandomImageDAO() : sqliteDAO("bannerRandomImage", "id") {}
};
