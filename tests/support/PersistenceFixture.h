#pragma once

#include <string>
#include <vector>

#include "DataModel/DAO/sqliteDAO.h"
#include "EngineFixture.h"

// A fresh writable folder with the database file in it; tables are filled through the generic
// table objects, as the master import fills them.
class PersistenceFixture : public EngineFixture {
protected:
    std::string dbPath() const { return writableDir + sqliteDAO::databaseFileName(); }
    std::string fileBytes() const;

    // Drops, creates and fills one master table; true when every step succeeded.
    bool importTable(sqliteDAO::kTable kind, const std::vector<std::string>& names,
                     const std::vector<std::string>& types, const TextRows& rows);
    // Creates the player tables as a launch does.
    void createPlayerTables();
};
