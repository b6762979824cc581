/*
 * Loads the sample content packages into the game's sqlite tables and checks what the album then
 * offers. SetUp replaces each packaged table with the package's rows, turned into text, and then
 * adds play records through the player DAOs, so both tests start from the same stored state. The
 * tests set the clock before initGame and read the album lists afterwards. One asks that four tabs
 * mix open and closed entries, the other moves the clock into December and asks that two dated
 * entries appear.
 */
#include <algorithm>
#include <cmath>

#include "AlbumFixture.h"
#include "Data/TalkData.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "DataModel/DAO/Player/PlayerStoryDAO.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "Element/AlbumItemChance.h"
#include "Packer.h"

namespace {

// A whole number is written without decimals, so 3.0 becomes "3", while 0.5 goes through
// std::to_string and becomes "0.500000". A cell holding neither a string nor a double makes
// std::get throw.
std::string cellText(const PackageValue& cell) {
    if (const auto* text = std::get_if<std::string>(&cell))
        return *text;
    const double number = std::get<double>(cell);
    if (number == std::floor(number))
        return std::to_string(static_cast<long long>(number));
    return std::to_string(number);
}

// The sample game's master data in the tables, as its packages import it, and a player who has
// played a little: two talks, one listener and the first story.
class SampleAlbumTest : public AlbumFixture {
protected:
    void SetUp() override {
        AlbumFixture::SetUp();
        const auto packages = Packer::readPackages(SPARVO_CONTENT_DIR);
        ASSERT_TRUE(packages);
        for (const auto& package : *packages) {
            for (const auto& table : package.tables) {
                int kind = 0;
                // The search stops at kTableCount when no name matches, and the assertion after it
                // then ends SetUp before the number is cast and used to fetch a table.
                while (kind < sqliteDAO::kTableCount &&
                       table.name != sqliteDAO::tableNameOf(static_cast<sqliteDAO::kTable>(kind)))
                    ++kind;
                ASSERT_LT(kind, sqliteDAO::kTableCount) << table.name;
                sqliteDAO::TableReplacement replacement;
                replacement.table = sqliteDAO::getInstance(static_cast<sqliteDAO::kTable>(kind));
                replacement.tableName = table.name;
                // Row 0 takes the column names and row 1 their types, pushed in step so that one
                // index means the same column in both.
                replacement.structure.resize(2);
                for (const auto& column : table.columns) {
                    replacement.structure[0].push_back(column.name);
                    replacement.structure[1].push_back(column.type);
                }
                for (const auto& row : table.rows) {
                    for (const auto& cell : row)
                        replacement.rows.addCell(replacement.rows.own(cellText(cell)));
                    replacement.rows.endRow();
                }
                ASSERT_EQ(sqliteDAO::replaceTables({replacement}), 0) << table.name;
            }
        }
        PlayerTalkDAO::getInstance()->add(2);
        PlayerTalkDAO::getInstance()->add(4);
        for (int i = 0; i < 3; ++i)
            PlayerItemDAO::getInstance()->add(101);
        PlayerStoryDAO::getInstance()->add(3, "1003", false, false, false);
    }
    // An empty list fails both checks, because any_of is false and all_of is true when there is
    // nothing to look at.
    template <class List, class Open>
    static void expectBoth(const List& list, Open open, const char* tab) {
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), open)) << tab << " has nothing unlocked";
        EXPECT_FALSE(std::all_of(list.begin(), list.end(), open)) << tab << " has nothing locked";
    }
};

TEST_F(SampleAlbumTest, EveryTabHoldsLockedAndUnlockedEntries) {
    setClock(localNoon(2027, 6, 15));
    initGame();
    auto chances = TalkData::getInstance()->getTalkInfoList();
    ASSERT_GT(chances.size(), 1u);
    chances.erase(chances.begin());  // the tab leaves the first talk out
    expectBoth(
        chances, [](const AlbumChanceDTO& c) { return c.played || c.albumOrder == 1.0f; }, "chance");
    expectBoth(
        game().getAlbumHistoryData(), [](const AlbumHistoryDTO& h) { return h.reached; }, "history");
    auto stories = game().getAlbumStoryData();
    // Left in, the opening could satisfy the unlocked check by itself, whatever became of the
    // story record added in SetUp.
    stories.pop_back();  // the opening is always open
    expectBoth(
        stories, [](const AlbumStoryDTO& s) { return s.watched; }, "story");
    expectBoth(
        game().getAlbumItemData(), [](const AlbumItemDTO& i) { return i.collected; }, "listener");
}

// The Christmas listener and its talk come into the album only in their days.
TEST_F(SampleAlbumTest, ADateWindowBringsItsEntriesIn) {
    // Both lambdas fetch their list again at each call, so the checks after the second setClock
    // see the new date without another initGame.
    auto hasItem = [this](int itemId) {
        const auto items = game().getAlbumItemData();
        return std::any_of(items.begin(), items.end(),
                           [itemId](const AlbumItemDTO& i) { return i.itemId == itemId; });
    };
    auto hasTalk = [](int talkId) {
        const auto talks = TalkData::getInstance()->getTalkInfoList();
        return std::any_of(talks.begin(), talks.end(),
                           [talkId](const AlbumChanceDTO& t) { return t.talkId == talkId; });
    };
    setClock(localNoon(2027, 6, 15));
    initGame();
    EXPECT_FALSE(hasItem(103));
    EXPECT_FALSE(hasTalk(10));
    setClock(localNoon(2027, 12, 24));
    EXPECT_TRUE(hasItem(103));
    EXPECT_TRUE(hasTalk(10));
}

}  // namespace
