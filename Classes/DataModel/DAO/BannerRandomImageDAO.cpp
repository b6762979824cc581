/*
 * Converts a banner row into an entity, reading it through a RecordReader that is given the
 * expected columns.
 */
#include "DataModel/DAO/BannerRandomImageDAO.h"

#include "DataModel/DAO/RecordReader.h"

namespace {
const __FieldName kColumns("id, image, url");
}

bool BannerRandomImageDAO::covertToEntity(const Record& record, BannerRandomImageEntity& entity) const {
    const RecordReader reader(record, kColumns, "bannerRandomImage");
    // Tested before the first assignment, so a rejected row leaves the entity untouched.
    if (!reader.isComplete())
        return false;
    entity.id = reader.intAt("id");
    entity.image = reader.textAt("image");
    entity.url = reader.textAt("url");
    return true;
}
