/*
 * Copies the unlock columns of a row into the shared base part of an entity. ItemDAO calls it
 * after its own fields, with a reader that has already passed isComplete and whose column list
 * names all ten columns.
 */
#include "DataModel/DAO/CommonUnlockEntity.h"

#include "DataModel/DAO/RecordReader.h"

void CommonUnlockEntity::readUnlockColumns(const RecordReader& reader) {
    unlock_totalCarePoint = reader.int64At("unlock_totalCarePoint");
    unlock_totalCareCount = reader.int64At("unlock_totalCareCount");
    unlock_STime = reader.textAt("unlock_STime");
    unlock_ETime = reader.textAt("unlock_ETime");
    unlock_SDate = reader.textAt("unlock_SDate");
    unlock_EDate = reader.textAt("unlock_EDate");
    unlock_DOW = reader.textAt("unlock_DOW");
    unlock_appId = reader.textAt("unlock_appId");
    ios_ver = reader.textAt("ios_ver");
    android_ver = reader.textAt("android_ver");
}
