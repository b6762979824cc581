/*
 * Exercises the DAO layer on real database files, from importing a table by its column clauses to
 * reading, updating and replacing it. Most tests first import a small application table, then act
 * through the shared DAO instance and check both return values and rows. Writes report 0 for
 * success, and a failed import or replacement must leave the former rows readable. Column names
 * and type clauses become part of SQL text, so they are checked before use, while values are
 * bound. Some tests open a second connection to see the file apart from the DAO.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <functional>
#include <string>

#include "DataModel/DAO/ColumnClause.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/SqliteStatement.h"
#include "PersistenceFixture.h"

namespace {

class SqliteDAOTest : public PersistenceFixture {
protected:
    // getInstance hands out the DAO for the application table, so calls within a test work on the
    // same table name, path and layout.
    sqliteDAO* table() const { return sqliteDAO::getInstance(sqliteDAO::kTableApplication); }

    // An empty rows argument still creates the table, which gives the insert tests an empty one to
    // start from.
    bool importPlain(const TextRows& rows) {
        return importTable(sqliteDAO::kTableApplication, {"id", "name"},
                           {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL"}, rows);
    }
};

TEST_F(SqliteDAOTest, ImportBindsEachValueByItsColumnsTypeClause) {
    // The same kind of text is treated differently by column: "12.000000" becomes 12 under INTEGER
    // NOT NULL, while "3.000000" stays as written under TEXT NOT NULL. The row has six cells for
    // five columns, and the sixth is dropped.
    ASSERT_TRUE(importTable(
        sqliteDAO::kTableApplication, {"id", "count", "label", "rate", "loose"},
        {"INTEGER PRIMARY KEY NOT NULL", "INTEGER NOT NULL", "TEXT NOT NULL", "REAL NOT NULL", "INTEGER"},
        {{"1", "12.000000", "3.000000", "2.5", "7", "beyond the columns"}}));
    const Record row = table()->getDataById(1);
    EXPECT_EQ(row.at("count"), "12");
    EXPECT_EQ(row.at("label"), "3.000000");
    EXPECT_EQ(row.at("rate"), "2.5");
    EXPECT_EQ(row.at("loose"), "");  // a type outside the four bound ones arrives as NULL
    EXPECT_EQ(row.size(), 5u);
}

TEST_F(SqliteDAOTest, FailedImportRollsBackAndReleasesTheWriteLock) {
    ASSERT_TRUE(importPlain({}));
    // The third row repeats id 1, so the import fails after two rows were accepted. Both must
    // vanish again.
    EXPECT_EQ(table()->insertParseData({{"1", "first"}, {"2", "second"}, {"1", "duplicate key"}}), 1);
    EXPECT_TRUE(logged("SQL実行失敗"));
    EXPECT_TRUE(table()->getAllData().empty());
    // A transaction left open would hold the lock and fail this write.
    EXPECT_EQ(table()->insertDataBySentence({"id", "name"}, {"5", "after"}), 0);
    EXPECT_EQ(table()->countAlldata(), 1);
}

TEST_F(SqliteDAOTest, QuotesAndApostrophesAreStoredAndComparedAsTheyAre) {
    ASSERT_TRUE(importPlain({}));
    // Mixes single, double and doubled quotes with a semicolon and a comment start. Joined into
    // the SQL text instead of bound, it would end the literal early.
    const std::string awkward = "it's \"quoted\" '' \"\" ; --";
    ASSERT_EQ(table()->insertDataBySentence({"id", "name"}, {"1", awkward}), 0);
    // A second row shows that the conditions below select by value and don't touch everything.
    ASSERT_EQ(table()->insertDataBySentence({"id", "name"}, {"2", "plain"}), 0);

    const RecordList found = table()->getDataByCondition({{"name", awkward}});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].at("id"), "1");

    const std::string replacement = "O'Brien said \"hi\"";
    ASSERT_EQ(table()->updateBySentence({{"name", replacement}}, {{"name", awkward}}), 0);
    EXPECT_EQ(table()->getOneDataById(1, "name"), replacement);
    EXPECT_EQ(table()->getOneDataById(2, "name"), "plain");
    // The last argument limits the number of rows, and 0 means no limit.
    EXPECT_EQ(table()->getDataBySentence("\"name\" = ?", {replacement}, 0).size(), 1u);
}

TEST_F(SqliteDAOTest, ReadsThatMatchNothingAreEmpty) {
    ASSERT_TRUE(importPlain({{"1", "one"}, {"2", "two"}, {"3", "three"}}));
    // An empty condition matches nothing, although the table holds three rows. A caller can't use
    // it to fetch the whole table.
    EXPECT_TRUE(table()->getDataByCondition({}).empty());
    EXPECT_TRUE(table()->getDataById(9).empty());
    // An unknown column reads as an empty string, so the result does not tell it apart from an
    // empty cell.
    EXPECT_EQ(table()->getOneDataById(1, "missing"), "");
    // Ids 2 and 3 match. A limit of 1 cuts that to one row, and 0 returns both.
    EXPECT_EQ(table()->getDataBySentence("\"id\" > ?", {"1"}, 1).size(), 1u);
    EXPECT_EQ(table()->getDataBySentence("\"id\" > ?", {"1"}, 0).size(), 2u);
}

TEST_F(SqliteDAOTest, ColumnNamesAreWrittenAsQuotedIdentifiers) {
    // select is an SQL keyword and 2nd_Value starts with a digit, so both names would be syntax
    // errors without quotes.
    ASSERT_TRUE(importTable(sqliteDAO::kTableApplication, {"id", "select", "2nd_Value"},
                            {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL", "TEXT NOT NULL"},
                            {{"1", "a", "b"}}));
    const Record row = table()->getDataById(1);
    EXPECT_EQ(row.at("select"), "a");
    EXPECT_EQ(row.at("2nd_Value"), "b");
}

struct TypeClauseCase {
    const char* type;
    bool plain;
};

// The clause's words and numbers joined by underscores.
std::string clauseName(const std::string& clause) {
    // GoogleTest accepts only letters, digits and underscores in these names and needs them to be
    // unique. TEXT DEFAULT 'it''s' becomes TEXT_DEFAULT_it_s. Two clauses that differ only in
    // punctuation would get the same name, so a new case must differ in a word or number.
    std::string name;
    bool inWord = false;
    for (const char c : clause) {
        // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
        const bool wordChar = std::isalnum(static_cast<unsigned char>(c)) != 0;
        // The underscore is added when a later word starts, not when one ends, so a name has none
        // at its ends and no doubled ones.
        if (wordChar && !inWord && !name.empty())
            name += '_';
        if (wordChar)
            name += c;
        inWord = wordChar;
    }
    return name.empty() ? "Empty" : name;
}

class TypeClauseTest : public ::testing::TestWithParam<TypeClauseCase> {};

TEST_P(TypeClauseTest, OnlyPlainClausesAreAccepted) {
    EXPECT_EQ(ColumnClause::isPlainTypeClause(GetParam().type), GetParam().plain) << GetParam().type;
}

// The accepted form is narrower than SQL: no parentheses, no trailing space, no line break, and
// the type has to come first. Keywords may be lower case. NOT NULL may follow DEFAULT 0, but not
// DEFAULT 1.5.
INSTANTIATE_TEST_SUITE_P(
    Clauses, TypeClauseTest,
    ::testing::Values(
        TypeClauseCase{"INTEGER PRIMARY KEY NOT NULL", true}, TypeClauseCase{"REAL NOT NULL", true},
        TypeClauseCase{"INTEGER NOT NULL DEFAULT 0", true}, TypeClauseCase{"INTEGER DEFAULT -12", true},
        TypeClauseCase{"REAL DEFAULT 1.5", true}, TypeClauseCase{"TEXT NOT NULL DEFAULT ''", true},
        TypeClauseCase{"TEXT DEFAULT 'it''s'", true}, TypeClauseCase{"", false},
        TypeClauseCase{"TEXT, evil TEXT", false}, TypeClauseCase{"TEXT); DROP TABLE player; --", false},
        TypeClauseCase{"INTEGER DEFAULT (1)", false}, TypeClauseCase{"TEXT CHECK(length(x) > 0)", false},
        TypeClauseCase{"TEXT DEFAULT 'a' ; x", false}, TypeClauseCase{"TEXT DEFAULT 'unclosed", false},
        TypeClauseCase{"TEXT -- comment", false}, TypeClauseCase{"TEXT\nNOT NULL", false},
        TypeClauseCase{"TEXT ", false}, TypeClauseCase{"DEFAULT -1", false},
        TypeClauseCase{"INTEGER DEFAULT 0 NOT NULL", true}, TypeClauseCase{"REAL DEFAULT 1.", false},
        TypeClauseCase{"REAL DEFAULT 1.5 NOT NULL", false}, TypeClauseCase{"TEXT default 'a b'", true}),
    [](const auto& info) { return clauseName(info.param.type); });

// A clause as long as a package likes once exhausted the stack of a backtracking matcher.
TEST(TypeClauseLengthTest, LongClausesAreRefusedWithoutExhaustingTheStack) {
    const std::string plain = "TEXT NOT NULL DEFAULT '";
    // The padding leaves room for the opening text and the closing quote, so the clause is exactly
    // kMaxTypeClauseLength long and must still pass.
    const std::string longest =
        plain + std::string(ColumnClause::kMaxTypeClauseLength - plain.size() - 1, 'a') + "'";
    EXPECT_TRUE(ColumnClause::isPlainTypeClause(longest));
    EXPECT_FALSE(ColumnClause::isPlainTypeClause(longest + " "));
    // Two shapes are tried at each length, one long quoted string and one long run of words, since
    // a matcher may repeat over either.
    for (const std::size_t length : {12000u, 200000u}) {
        EXPECT_FALSE(ColumnClause::isPlainTypeClause(plain + std::string(length, 'a') + "'")) << length;
        std::string words = "TEXT";
        while (words.size() < length)
            words += " NOT";
        EXPECT_FALSE(ColumnClause::isPlainTypeClause(words)) << length;
    }
}

TEST_F(SqliteDAOTest, RefusedColumnsFailTheImportAndKeepTheOldTable) {
    ASSERT_TRUE(importPlain({{"1", "kept"}}));
    struct BadColumns {
        std::vector<std::string> names;
        std::vector<std::string> types;
    };
    // In turn: SQL smuggled into a type, fewer types than names, an empty name, an overlong
    // default, and names with a quote, a semicolon, a space and a non-ASCII letter. The overlong
    // clause is otherwise well formed, so its 324 characters are what rules it out.
    const BadColumns layouts[] = {
        {{"id", "name"}, {"INTEGER PRIMARY KEY NOT NULL", "TEXT); DROP TABLE application; --"}},
        {{"id", "name"}, {"INTEGER PRIMARY KEY NOT NULL"}},
        {{"id", ""}, {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL"}},
        {{"id", "name"},
         {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL DEFAULT '" + std::string(300, 'x') + "'"}},
        {{"id", "we\"ird"}, {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL"}},
        {{"id", "a;b"}, {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL"}},
        {{"id", "two words"}, {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL"}},
        {{"id", "naïve"}, {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL"}},
    };
    for (const auto& layout : layouts) {
        EXPECT_FALSE(importTable(sqliteDAO::kTableApplication, layout.names, layout.types, {{"2", "new"}}))
            << layout.names.back() << " " << layout.types.back();
    }
    EXPECT_TRUE(logged("ColumnClause: application refused"));
    // Gives the DAO the layout of the table on disk again before reading, as the attempts above
    // passed it others.
    table()->initParam("application", {{"id", "name"}, {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL"}});
    const RecordList rows = table()->getAllData();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("name"), "kept");
}

TEST_F(SqliteDAOTest, StatementTextRunsAsExactlyOneStatement) {
    ASSERT_TRUE(importPlain({{"1", "one"}}));
    // Row 1 would match the first statement, yet the result is empty: text with a second statement
    // is refused as a whole, not run up to the semicolon.
    EXPECT_TRUE(table()->getDataBySentence("\"id\" = ?; DROP TABLE application", {"1"}, 0).empty());
    EXPECT_TRUE(logged("more than one statement"));
    // A connection of its own confirms in the file that the table was not dropped.
    SqliteConnection connection;
    ASSERT_EQ(connection.open(dbPath()), 0);
    EXPECT_TRUE(table()->existTable(connection));
}

// A save sets the whole row every few seconds, mostly to the values it already holds.
TEST_F(SqliteDAOTest, AnUpdateSettingWhatItSetLastIsSkippedUntilAnythingElseWrites) {
    ASSERT_TRUE(importPlain({{"1", "one"}, {"2", "two"}}));
    const sqliteDAO::Assignments named = {{"name", "first"}};
    ASSERT_EQ(table()->updateBySentence(named, {{"id", "1"}}), 0);
    // The counter is read after the first update, so an unchanged value below proves that the
    // repeated update never reached the database, though it still reports success.
    const unsigned long writes = SqliteConnection::writesInProcess();
    EXPECT_EQ(table()->updateBySentence(named, {{"id", "1"}}), 0);
    EXPECT_EQ(SqliteConnection::writesInProcess(), writes);

    // Lets another write change the row, repeats the remembered update and tells whether the name
    // is "first" again. If the update were still skipped, the other write's value would remain.
    // The writes are void functions because ASSERT macros can only return from those, while this
    // lambda returns a bool and so uses EXPECT.
    const auto rewrittenBy = [&](const std::function<void()>& otherWrite) {
        otherWrite();
        EXPECT_EQ(table()->updateBySentence(named, {{"id", "1"}}), 0);
        return table()->getOneDataById(1, "name") == "first";
    };
    EXPECT_TRUE(rewrittenBy([&] {
        // Writes past the DAO on a separate connection, so what the DAO remembers can't depend on
        // its own methods alone.
        SqliteConnection connection;
        ASSERT_EQ(connection.open(dbPath()), 0);
        ASSERT_EQ(connection.execute("UPDATE application SET name = 'elsewhere';"), 0);
    }));
    // The same DAO method with other arguments also ends the skipping. Only row 1 is named "first"
    // at this point.
    EXPECT_TRUE(rewrittenBy([&] { table()->updateBySentence({{"name", "by name"}}, {{"name", "first"}}); }));
    EXPECT_TRUE(rewrittenBy([&] { ASSERT_TRUE(importPlain({{"1", "imported"}})); }));
}

TEST_F(SqliteDAOTest, PackageReplacementIsAllOrNothing) {
    ASSERT_TRUE(importPlain({{"1", "old application"}}));
    ASSERT_TRUE(importTable(sqliteDAO::kTableBase, {"id", "targetVer"},
                            {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL"}, {{"1", "old base"}}));
    sqliteDAO* base = sqliteDAO::getInstance(sqliteDAO::kTableBase);
    const TextRows newStructure = {{"key", "title", "extra"},
                                   {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL", "TEXT NOT NULL"}};

    // The application rows are valid and come first. The repeated key 1 in base must undo them as
    // well, or the two tables would come from different packages.
    const int failed =
        sqliteDAO::replaceTables({{table(), "application", newStructure, {{"1", "new", "x"}}},
                                  {base, "base", newStructure, {{"1", "a", "b"}, {"1", "dup", "key"}}}});
    EXPECT_NE(failed, 0);
    EXPECT_EQ(table()->getOneDataById(1, "name"), "old application");
    EXPECT_EQ(base->getOneDataById(1, "targetVer"), "old base");
    // The column list must go back with the rows, since the new layout has three columns and the
    // old one two.
    EXPECT_EQ(base->getColumnNames(), (std::vector<std::string>{"id", "targetVer"}));

    ASSERT_EQ(sqliteDAO::replaceTables({{table(), "application", newStructure, {{"1", "new", "x"}}},
                                        {base, "base", newStructure, {{"7", "a", "b"}}}}),
              0);
    EXPECT_EQ(table()->getOneDataById(1, "title"), "new");
    // The key column is called "key" in this layout, so lookup by id does not depend on a column
    // named id.
    EXPECT_EQ(base->getOneDataById(7, "extra"), "b");
    EXPECT_TRUE(logged("DROP TABLE base"));
}

// A package replaced a few rows a step: the old rows are read until the last step swaps the new
// ones in; a failure half way, or a replacement never finished, leaves nothing of its rows behind.
TEST_F(SqliteDAOTest, AReplacementInStepsShowsNothingOfItselfUntilItsLastStep) {
    ASSERT_TRUE(importPlain({{"1", "old application"}}));
    const TextRows structure = {{"id", "name"}, {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL"}};
    // Counts schema entries with "staged" in their name through a separate connection, so it sees
    // what is stored in the file. Tables and indexes both count.
    const auto stagedTables = [&] {
        SqliteConnection connection;
        EXPECT_EQ(connection.open(table()->getDBPath()), 0);
        SqliteStatement count;
        EXPECT_EQ(count.prepare(connection, "SELECT count(*) FROM sqlite_master WHERE name LIKE '%staged%';"),
                  0);
        EXPECT_EQ(count.step(), SQLITE_ROW);
        return count.columnInt64(0);
    };

    sqliteDAO::StagedReplacement replacement(
        {{table(), "application", structure, {{"1", "a"}, {"2", "b"}, {"3", "c"}}}});
    bool done = false;
    int steps = 0;
    while (!done) {
        // The first argument is the number of rows a step may insert. One row a step makes each
        // intermediate state observable.
        ASSERT_EQ(replacement.step(1, done), 0);
        ++steps;
        if (!done) {
            EXPECT_EQ(table()->getOneDataById(1, "name"), "old application");
            EXPECT_EQ(table()->getAllData().size(), 1u);
        }
    }
    // One step creates the table, three insert rows, one builds the index and one swaps: 1 + 3 + 1
    // + 1 = 6.
    EXPECT_EQ(steps, 6) << "the staged table, a row a step, its index, the swap";
    EXPECT_EQ(table()->getAllData().size(), 3u);
    EXPECT_EQ(stagedTables(), 0);

    sqliteDAO::StagedReplacement failing(
        {{table(), "application", structure, {{"7", "x"}, {"7", "duplicate"}}}});
    // The first step makes the staged table, the second inserts key 7, and the third meets the
    // duplicate.
    ASSERT_EQ(failing.step(1, done), 0);
    ASSERT_EQ(failing.step(1, done), 0);
    const int failed = failing.step(1, done);
    EXPECT_NE(failed, 0);
    // A failed replacement stays failed: another step returns the same code and does not resume.
    EXPECT_EQ(failing.step(1, done), failed);
    // done was still true from the finished loop above, so this also shows that step resets it.
    EXPECT_FALSE(done);
    EXPECT_EQ(table()->getAllData().size(), 3u);
    EXPECT_EQ(stagedTables(), 0);

    {
        sqliteDAO::StagedReplacement stopped(
            {{table(), "application", structure, {{"8", "left"}, {"9", "over"}}}});
        // Creates the staged table and inserts one of two rows. The object then goes out of scope,
        // and its destruction does not remove the table.
        ASSERT_EQ(stopped.step(1, done), 0);
        ASSERT_EQ(stopped.step(1, done), 0);
    }
    EXPECT_EQ(stagedTables(), 1) << "as a process stopped half way leaves it";
    // The next replacement of the same table must cope with the leftover: its own row 4 arrives
    // alone and nothing staged remains.
    ASSERT_EQ(sqliteDAO::replaceTables({{table(), "application", structure, {{"4", "new"}}}}), 0);
    EXPECT_EQ(table()->getAllData().size(), 1u);
    EXPECT_EQ(table()->getOneDataById(4, "name"), "new");
    EXPECT_EQ(stagedTables(), 0);
}

TEST_F(SqliteDAOTest, UnopenableDatabaseGivesNeutralResults) {
    // SQLite can create a missing database file but not a missing folder, so opening this path
    // fails.
    table()->setDBPath(writableDir + "missing-folder/" + sqliteDAO::databaseFileName());
    table()->setTableName("application");
    // -1 keeps a failed count apart from an empty table's 0, whereas the row reads below give an
    // empty result in both cases.
    EXPECT_EQ(table()->countAlldata(), -1);
    EXPECT_TRUE(logged("DBopen失敗"));
    EXPECT_TRUE(table()->getDataById(1).empty());
    EXPECT_TRUE(table()->getAllData().empty());
    EXPECT_NE(table()->insertDataBySentence({"id"}, {"1"}), 0);
    EXPECT_TRUE(logged("OPEN WRONG"));
}

}  // namespace
