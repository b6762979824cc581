/*
 * Reads the database file back as raw bytes and sets up tables through the same generic table
 * objects the tests query.
 */
#include "PersistenceFixture.h"

#include <fstream>
#include <iterator>

#include "AppDelegate.h"

std::string PersistenceFixture::fileBytes() const {
    std::ifstream in(dbPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool PersistenceFixture::importTable(sqliteDAO::kTable kind, const std::vector<std::string>& names,
                                     const std::vector<std::string>& types, const TextRows& rows) {
    sqliteDAO* table = sqliteDAO::getInstance(kind);
    table->initParam(sqliteDAO::tableNameOf(kind), {names, types});
    // The chain stops at the first step returning non-zero, so rows go only into a table just
    // created.
    return table->dropTable() == 0 && table->createTable() == 0 && table->insertParseData(rows) == 0;
}

void PersistenceFixture::createPlayerTables() {
    AppDelegate::initSqlite();
}
