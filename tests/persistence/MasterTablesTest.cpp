/*
 * Fills master tables with rows of text through the fixture's importTable and
 * sqliteDAO::replaceTables, then reads them back through the DAOs. The checks cover how text
 * becomes typed fields, how long a loaded list is kept, which rows a lookup selects and what
 * happens when a column is absent. importItems and importTalks fix the column layouts, and itemRow
 * and talkRow build cells in the same order, so a test passes only the values it is about. ItemDAO
 * keeps its list between calls, so a test that imports again must ask for a reload to see the new
 * rows.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "DataModel/DAO/ItemDAO.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/SqliteStatement.h"
#include "DataModel/DAO/StoryDAO.h"
#include "DataModel/DAO/TalkDAO.h"
#include "DataModel/DAO/TalkDetailDAO.h"
#include "PersistenceFixture.h"

namespace {

const char* kInteger = "INTEGER NOT NULL";
const char* kText = "TEXT NOT NULL";

class MasterTablesTest : public PersistenceFixture {
protected:
    void SetUp() override {
        PersistenceFixture::SetUp();
        createPlayerTables();
    }

    // Names, types and the cells of itemRow() are matched by position, 21 of each, so a new column
    // has to be put at the same place in all three. baseRate and movable are TEXT columns: the DAO
    // receives cells such as "" or "true" as written and does the conversion itself.
    void importItems(const TextRows& rows) {
        ASSERT_TRUE(importTable(sqliteDAO::kTableItem,
                                {"itemId",
                                 "type",
                                 "isAlbum",
                                 "baseCarePoint",
                                 "rarity",
                                 "event_sparvo_chance_route_id",
                                 "baseRate",
                                 "albumOrder",
                                 "unlock_totalCarePoint",
                                 "unlock_totalCareCount",
                                 "unlock_STime",
                                 "unlock_ETime",
                                 "unlock_SDate",
                                 "unlock_EDate",
                                 "unlock_DOW",
                                 "unlock_appId",
                                 "movable",
                                 "image",
                                 "thumbnail",
                                 "ios_ver",
                                 "android_ver"},
                                {"INTEGER PRIMARY KEY NOT NULL",
                                 kInteger,
                                 kInteger,
                                 kInteger,
                                 kText,
                                 kText,
                                 kText,
                                 kInteger,
                                 kInteger,
                                 kInteger,
                                 kText,
                                 kText,
                                 kText,
                                 kText,
                                 kText,
                                 kText,
                                 kText,
                                 kText,
                                 kText,
                                 kText,
                                 kText},
                                rows));
    }

    // The fixed cells include values that are easy to spoil: 9000000000 does not fit in 32 bits,
    // and the weekday cell holds a comma and characters outside ASCII.
    static std::vector<std::string> itemRow(const std::string& id, const std::string& isAlbum,
                                            const std::string& baseRate, const std::string& movable) {
        return {id,  "1", isAlbum, "9000000000", "N", "0",     baseRate,   "3",         "10",    "2",    "0",
                "0", "0", "0",     "月,火",      "0", movable, "item.png", "thumb.png", "1.0.0", "1.2.0"};
    }

    void importTalks(const TextRows& rows) {
        std::vector<std::string> names = {"talkId",
                                          "stageId",
                                          "charaId",
                                          "routeId",
                                          "correctAnswer",
                                          "albumOrder",
                                          "title",
                                          "description",
                                          "listIcon",
                                          "thumbnail",
                                          "sparvo_image",
                                          "rarity",
                                          "earnedCount",
                                          "type",
                                          "stage",
                                          "unlock_totalCarePoint",
                                          "unlock_totalCareCount",
                                          "unlock_STime",
                                          "unlock_ETime",
                                          "unlock_SDate",
                                          "unlock_EDate",
                                          "unlock_DOW",
                                          "unlock_appId",
                                          "ios_ver",
                                          "android_ver"};
        // Every column starts as text and only the first three are changed, so talkId, stageId and
        // charaId must stay at the front of names.
        std::vector<std::string> types(names.size(), kText);
        types[0] = "INTEGER PRIMARY KEY NOT NULL";
        types[1] = types[2] = kInteger;
        ASSERT_TRUE(importTable(sqliteDAO::kTableTalk, names, types, rows));
    }

    static std::vector<std::string> talkRow(int talkId, int stageId, int charaId,
                                            const std::string& routeId) {
        std::vector<std::string> row = {std::to_string(talkId),
                                        std::to_string(stageId),
                                        std::to_string(charaId),
                                        routeId,
                                        "A",
                                        "1",
                                        "title",
                                        "it's \"the\" talk",
                                        "icon",
                                        "thumb",
                                        "image",
                                        "0.5",
                                        "120",
                                        "E"};
        // The first 14 cells are written out; the 11 from "stage" to "android_ver" are filled with
        // "0" to reach the 25 names of importTalks().
        row.resize(25, "0");
        return row;
    }
};

TEST_F(MasterTablesTest, ItemColumnsReadWithTheirTypes) {
    importItems(
        {itemRow("1", "1", "", "1"), itemRow("2", "0", "0.25", "true"), itemRow("3", "1", "1.5", "2")});
    const auto& items = ItemDAO::getInstance()->getAllEntityDataList(true);
    ASSERT_EQ(items.size(), 3u);
    // The empty cell of item 1 reads as 0, not as an error.
    EXPECT_EQ(items[0].baseRate, 0);
    // Only "1" counts as true for movable: the "true" of item 2 and the "2" of item 3 both read as
    // false.
    EXPECT_TRUE(items[0].movable);
    EXPECT_FALSE(items[1].movable);
    EXPECT_FALSE(items[2].movable);
    EXPECT_EQ(items[1].baseRate, 0.25);
    EXPECT_EQ(items[0].baseCarePoint, 9000000000LL);
    EXPECT_EQ(items[0].unlock_DOW, "月,火");
    EXPECT_EQ(items[0].android_ver, "1.2.0");

    const auto album = ItemDAO::getInstance()->getAlbumEntityDataList(false);
    ASSERT_EQ(album.size(), 2u);
    // The isAlbum cells are 1, 0 and 1, so the album holds items 1 and 3, and its second entry is
    // item 3.
    EXPECT_EQ(album[1].itemId, 3);
}

TEST_F(MasterTablesTest, CachedListStaysAsLoadedUntilAReload) {
    importItems({itemRow("1", "1", "1", "1")});
    ItemDAO* items = ItemDAO::getInstance();
    // The flag asks for a reload. With false the list is still loaded here, as none has been kept
    // yet.
    ASSERT_EQ(items->getAllEntityDataList(false).size(), 1u);
    importItems({itemRow("1", "1", "1", "1"), itemRow("2", "1", "1", "1")});
    // The second import changes the table but not the kept list, which still answers with one item
    // instead of two.
    EXPECT_EQ(items->getAllEntityDataList(false).size(), 1u);

    ItemEntity found;
    items->getEntityDataById(2, found, false);
    EXPECT_EQ(found.itemId, 0);  // not in the kept list
    // The flag works for a lookup too: the list is read again first, so item 2 is now found. In
    // the call before, the entity kept its initial id 0.
    items->getEntityDataById(2, found, true);
    EXPECT_EQ(found.itemId, 2);
    EXPECT_EQ(items->getAllEntityDataList(true).size(), 2u);
}

TEST_F(MasterTablesTest, TalkListOfACharacterHoldsTheEarlierCharactersOfTheStage) {
    importTalks({talkRow(1, 1, 1, "10"), talkRow(2, 1, 2, "20"), talkRow(3, 1, 3, "30"),
                 talkRow(4, 1, 4, "40"), talkRow(5, 2, 1, "50")});
    // The arguments are charaId 3 and stageId 1. Talks 1, 2 and 3 belong to characters 1 to 3 of
    // that stage; talk 4 belongs to a later character and talk 5 to another stage. The comparison
    // below also fixes their order.
    const auto talks = TalkDAO::getInstance()->getEntityDataById(3, 1);
    std::vector<int> ids;
    for (const auto& talk : talks)
        ids.push_back(talk.talkId);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));

    TalkEntity byRoute;
    // This overload takes a route id as text and fills a single entity: route "40" belongs to talk
    // 4.
    TalkDAO::getInstance()->getEntityDataById("40", byRoute);
    EXPECT_EQ(byRoute.talkId, 4);
    EXPECT_EQ(byRoute.description, "it's \"the\" talk");
    EXPECT_FLOAT_EQ(byRoute.rarity, 0.5f);
    EXPECT_EQ(byRoute.earnedCount, 120);
    TalkEntity untouched;
    // A value no row holds, so it shows whether a lookup without a match writes to the entity.
    untouched.talkId = 77;
    TalkDAO::getInstance()->getEntityDataById("99", untouched);
    EXPECT_EQ(untouched.talkId, 77);
}

// Lines are read through the route id's index: the table made by a test's import and the one a
// package replacement makes (built anew each time) hold it, and both answer the same lines.
TEST_F(MasterTablesTest, RouteLinesIncludeTheBranchesButNoOtherRoute) {
    std::vector<std::string> names = {"talkDetailId",  "routeId",      "word",      "gender",
                                      "speaker",       "bg_effect",    "in_effect", "out_effect",
                                      "screen_effect", "textbox_anim", "skip_tap",  "skip_tap_delay",
                                      "phase",         "choice_a",     "choice_b",  "choice_c",
                                      "image_talkBG",  "voice",        "voiceId",   "voiceName"};
    std::vector<std::string> types(names.size(), kText);
    types[0] = "INTEGER PRIMARY KEY NOT NULL";
    TextRows rows;
    int id = 1;
    // Route "12" must bring itself and whatever starts with "12.". "120", "12A", "12/" and "12-1"
    // share the first two characters only, and "3.12.1" has them in the middle. In ASCII '-' comes
    // just before '.' and '/' just after it, so "12-1" and "12/" lie right outside the wanted
    // range.
    for (const char* route : {"12", "12.1", "12.1.A", "12.1.B.1", "120", "1", "12A", "3.12.1", "12/", "12-1",
                              "12.", "12.1.A.1.1.1.1.1.1"}) {
        std::vector<std::string> row(names.size(), "0");
        row[0] = std::to_string(id++);
        row[1] = route;
        row[2] = std::string("line ") + route;
        // Cell 11 is skip_tap_delay, read back below as the float 1.5.
        row[11] = "1.5";
        rows.push_back(row);
    }
    // Run after each way of making the table. The trace adds the import's name to a failure, which
    // would otherwise look the same for all three runs.
    const auto expectLines = [&](const char* import) {
        SCOPED_TRACE(import);
        SqliteConnection connection;
        ASSERT_EQ(connection.open(sqliteDAO::getInstance(sqliteDAO::kTableTalkDetail)->getDBPath()), 0);
        SqliteStatement index;
        // sqlite_master keeps the text of each CREATE INDEX, so the index is found by its column,
        // whatever its name. Exactly one is expected: a replacement may neither lose it nor add a
        // second.
        ASSERT_EQ(index.prepare(connection,
                                "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                                "tbl_name = 'talk_detail' AND sql LIKE '%(\"routeId\")%';"),
                  0);
        ASSERT_EQ(index.step(), SQLITE_ROW);
        EXPECT_EQ(index.columnInt64(0), 1);

        std::vector<TalkDetailDTO> lines(1);  // lines are appended to what the vector holds
        TalkDetailDAO::getInstance()->getTalkDetailDataList("12", TalkDetailDTO::kTalkSceneStory, lines);
        std::vector<std::string> routes;
        // Starts at 1 to pass over the line that was in the vector before the call.
        for (size_t i = 1; i < lines.size(); ++i)
            routes.push_back(lines[i].routeId);
        // Sorted because the order in which the lines arrive is not what is tested. In byte order
        // "12." comes before "12.1".
        std::sort(routes.begin(), routes.end());
        EXPECT_EQ(routes, (std::vector<std::string>{"12", "12.", "12.1", "12.1.A", "12.1.A.1.1.1.1.1.1",
                                                    "12.1.B.1"}));
        const auto first = std::find_if(lines.begin() + 1, lines.end(),
                                        [](const TalkDetailDTO& line) { return line.routeId == "12"; });
        ASSERT_NE(first, lines.end());
        EXPECT_EQ(first->word, "line 12");
        EXPECT_FLOAT_EQ(first->skip_tap_delay, 1.5f);
        EXPECT_EQ(first->talkScene, TalkDetailDTO::kTalkSceneStory);
    };
    ASSERT_TRUE(importTable(sqliteDAO::kTableTalkDetail, names, types, rows));
    expectLines("a table created and filled");
    // Done twice because the second replacement meets a table that was itself made by a
    // replacement, not by importTable().
    for (const char* import : {"a package replacing it", "the next package replacing that one"}) {
        ASSERT_EQ(
            sqliteDAO::replaceTables(
                {{sqliteDAO::getInstance(sqliteDAO::kTableTalkDetail), "talk_detail", {names, types}, rows}}),
            0);
        expectLines(import);
    }
}

TEST_F(MasterTablesTest, RowLackingAListedColumnLeavesTheEntityUntouched) {
    // The row does match the lookup below, with charaId 1, stageId 3 and part 2, but the table has
    // only four columns. The DAO has to refuse such a row as a whole: filling in just the columns
    // it finds would turn storyId from -3 into 5.
    ASSERT_TRUE(importTable(sqliteDAO::kTableStory, {"storyId", "charaId", "stageId", "part"},
                            {"INTEGER PRIMARY KEY NOT NULL", kInteger, kInteger, kInteger},
                            {{"5", "1", "3", "2"}}));
    StoryEntity story;
    story.storyId = -3;
    StoryDAO::getInstance()->getEntityDataById(1, 3, 2, story);
    EXPECT_EQ(story.storyId, -3);
    EXPECT_TRUE(logged("a row of story has no column"));
}

}  // namespace
