/*
 * Checks the three lists the album reads from the game data: stories, characters and listener
 * items. Each test fills master tables, adds player rows where progress matters, calls initGame()
 * and compares the returned rows in order. The master rows are given out of album order or with
 * rows that must drop out, so sorting, filtering and numbering all show in the result. The item
 * test also moves the clock, because what it lists depends on the date.
 */
#include <algorithm>

#include "AlbumFixture.h"
#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "DataModel/DAO/Player/PlayerStoryDAO.h"

namespace {

class AlbumListTest : public AlbumFixture {};

TEST_F(AlbumListTest, StoriesByAlbumOrderWithoutThePrologueRowThenTheOpening) {
    // Orders 2.0, 0.5 and 3.5 must come back as stories 4, 3, 6. The prologue row has order 0 and
    // would lead the list if it were kept.
    fill(sqliteDAO::kTableStory,
         {{{"storyId", "1"}, {"title", "prologue row"}, {"albumOrder", "0"}},
          {{"storyId", "3"}, {"title", "b"}, {"albumOrder", "2.0"}, {"charaId", "1"}},
          {{"storyId", "4"}, {"title", "a"}, {"albumOrder", "0.5"}, {"part", "2"}},
          {{"storyId", "6"}, {"title", "c"}, {"albumOrder", "3.5"}, {"talkRouteId", "1006"}}});
    // Story 4 is the one master story given a player row here. Its three flags are false, yet the
    // table below expects it to be watched.
    PlayerStoryDAO::getInstance()->add(4, "1004", false, false, false);
    initGame();

    const auto list = game().getAlbumStoryData();
    struct Expected {
        int storyId, index;
        const char* title;
        bool watched, opening;
    };
    // Indexes are counted after the prologue row is gone, so story 4 gets 0. The opening has no
    // master row: it comes last with story id 0 and index 9999, and counts as watched without a
    // player row.
    const Expected expected[] = {{4, 0, "a", true, false},
                                 {3, 1, "b", false, false},
                                 {6, 2, "c", false, false},
                                 {0, 9999, "オープニングムービー", true, true}};
    // A wrong length ends the test here, before the loop and the checks below index both lists.
    ASSERT_EQ(list.size(), std::size(expected));
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].storyId, expected[i].storyId);
        EXPECT_EQ(list[i].index, expected[i].index);
        EXPECT_EQ(list[i].title, expected[i].title);
        EXPECT_EQ(list[i].watched, expected[i].watched);
        EXPECT_EQ(list[i].isOpening, expected[i].opening);
    }
    EXPECT_EQ(list[0].part, 2);
    EXPECT_EQ(list[1].charaId, 1);
    EXPECT_EQ(list[2].talkRouteId, "1006");
    // The opening belongs to no character and no talk route, so these fields stay empty.
    EXPECT_EQ(list[3].charaId, 0);
    EXPECT_TRUE(list[3].talkRouteId.empty());
}

TEST_F(AlbumListTest, WithOnlyThePrologueRowTheOpeningIsTheWholeStoryList) {
    // The row has an id and nothing else, so it is the id, not an album order of 0, that marks it
    // as the prologue here.
    fill(sqliteDAO::kTableStory, {{{"storyId", "1"}}});
    initGame();
    const auto list = game().getAlbumStoryData();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].isOpening);
}

TEST_F(AlbumListTest, CharactersByAlbumOrderWithWhatThePlayerReached) {
    // Orders 2, 3 and 1 must list the characters as 3, 1, 2. Character 2 has text where a frame
    // offset belongs.
    fill(sqliteDAO::kTableChara, {{{"charaId", "1"},
                                   {"albumOrder", "2"},
                                   {"skill_name", "A"},
                                   {"album_initial_display_frame_offset", "5"},
                                   {"unlockCounts", "1000"}},
                                  {{"charaId", "2"},
                                   {"albumOrder", "3"},
                                   {"skill_name", "B"},
                                   {"album_initial_display_frame_offset", "abc"}},
                                  {{"charaId", "3"},
                                   {"albumOrder", "1"},
                                   {"skill_name", "C"},
                                   {"album_initial_display_frame_offset", "12"},
                                   {"thumbnail_history", "history_tmb_03.png"},
                                   {"image_historyBG", "history_bg_03.png"}}});
    // The checks below pair character 1 with story 3 and character 3 with story 5, two above the
    // character's id. Character 2 would need story 4, which has no row, and story 9 must not be
    // given to anyone.
    fill(sqliteDAO::kTableStory, {{{"storyId", "3"}, {"title", "t3"}, {"description", "d3"}},
                                  {{"storyId", "9"}, {"title", "no character's"}},
                                  {{"storyId", "5"}, {"title", "t5"}, {"description", "d5"}}});
    // Care points are paired by equal ids: item 1 gives character 1 its 10 and item 3 gives
    // character 3 its 30. There is no item 2.
    fill(sqliteDAO::kTableItem,
         {{{"itemId", "1"}, {"baseCarePoint", "10"}}, {{"itemId", "3"}, {"baseCarePoint", "30"}}});
    // The three values after the id come back as elapsed time 100, fan count 7 and talk count 9.
    // Character 2 gets no row, which makes it the unreached one.
    PlayerCharaDAO::getInstance()->add(3, 100, 7, 9);
    initGame();

    const auto list = game().getAlbumHistoryData();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].charaId, 3);
    EXPECT_EQ(list[1].charaId, 1);
    EXPECT_EQ(list[2].charaId, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list[i].index, i);

    EXPECT_TRUE(list[0].reached);
    EXPECT_EQ(list[0].skill_name, "C");
    EXPECT_EQ(list[0].frameOffset, 12);
    EXPECT_EQ(list[0].elapsedTime, 100);
    EXPECT_EQ(list[0].fanCount, 7);
    EXPECT_EQ(list[0].talkCount, 9);
    EXPECT_EQ(list[0].storyTitle, "t5");
    EXPECT_EQ(list[0].storyDescription, "d5");
    EXPECT_EQ(list[0].carePoint, 30);
    EXPECT_EQ(list[0].thumbnail_history, "history_tmb_03.png");
    EXPECT_EQ(list[0].image_historyBG, "history_bg_03.png");

    EXPECT_TRUE(list[1].reached);  // the first character's row comes with a new save
    EXPECT_EQ(list[1].frameOffset, 5);
    EXPECT_EQ(list[1].storyTitle, "t3");
    EXPECT_EQ(list[1].carePoint, 10);

    // Never reached: listed, locked, with nothing counted and no story of its own.
    EXPECT_FALSE(list[2].reached);
    // The offset "abc" must come out as 0 and must not break the loading of the list.
    EXPECT_EQ(list[2].frameOffset, 0);
    EXPECT_EQ(list[2].elapsedTime, 0);
    EXPECT_EQ(list[2].fanCount, 0);
    EXPECT_EQ(list[2].talkCount, 0);
    EXPECT_EQ(list[2].storyTitle, "");
    EXPECT_EQ(list[2].carePoint, 0);
}

// An item not yet collected shows only inside its limited period; a collected one always shows,
// with the grade its removal count has reached.
TEST_F(AlbumListTest, ListenerItemsCollectedOrInsideTheirPeriod) {
    // Each row stands for one case on 15 June: 101 and 102 are collected with no period, 103 is
    // uncollected inside its period, 104 is uncollected after its end date, 105 has the same past
    // end date but is collected, and 106 is not an album item although its order is the lowest.
    fill(sqliteDAO::kTableItem,
         {{{"itemId", "101"},
           {"isAlbum", "1"},
           {"albumOrder", "4"},
           {"rarity", "E"},
           {"baseCarePoint", "5"},
           {"thumbnail", "listener_01.png"},
           {"image", "listener_01.csb"}},
          {{"itemId", "102"}, {"isAlbum", "1"}, {"albumOrder", "1"}, {"rarity", "ER"}},
          {{"itemId", "103"},
           {"isAlbum", "1"},
           {"albumOrder", "2"},
           {"unlock_SDate", "2027/06/01"},
           {"unlock_EDate", "2027/06/30"}},
          {{"itemId", "104"}, {"isAlbum", "1"}, {"albumOrder", "3"}, {"unlock_EDate", "2027/06/01"}},
          {{"itemId", "105"}, {"isAlbum", "1"}, {"albumOrder", "5"}, {"unlock_EDate", "2027/06/01"}},
          {{"itemId", "106"}, {"isAlbum", "0"}, {"albumOrder", "0"}}});
    fill(sqliteDAO::kTableWordItem, {{{"itemId", "101"}, {"name", "Taro"}, {"description", "a regular"}}});
    // Type 0 rows supply the grades expected here. The type 1 row sits among them with count 2, so
    // mixing the types up could put "talk grade" in the list.
    fill(sqliteDAO::kTableItemGrade, {{{"type", "0"}, {"count", "1"}, {"title", "first"}},
                                      {{"type", "1"}, {"count", "2"}, {"title", "talk grade"}},
                                      {{"type", "0"}, {"count", "3"}, {"title", "second"}},
                                      {{"type", "0"}, {"count", "10"}, {"title", "third"}}});
    // Each add() counts as one removal, so the number of calls is the count that the grade is
    // chosen by.
    auto collect = [](int itemId, int times) {
        for (int i = 0; i < times; ++i)
            PlayerItemDAO::getInstance()->add(itemId);
    };
    collect(101, 5);
    collect(102, 12);
    collect(105, 1);
    // The date lies inside the period of item 103 and after the end date of 104 and 105. Noon
    // keeps it well away from a change of day.
    setClock(localNoon(2027, 6, 15));
    initGame();

    const auto list = game().getAlbumItemData();
    struct Expected {
        int itemId, index;
        bool collected;
        const char* grade;
    };
    // The highest grade whose count is reached wins: 12 passes 10 for "third", 5 passes 3 for
    // "second", 1 meets 1 for "first". The indexes skip 2 because item 104 is numbered before the
    // period hides it, while 106 takes no number at all.
    const Expected expected[] = {
        {102, 0, true, "third"}, {103, 1, false, ""}, {101, 3, true, "second"}, {105, 4, true, "first"}};
    ASSERT_EQ(list.size(), std::size(expected));
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].itemId);
        EXPECT_EQ(list[i].itemId, expected[i].itemId);
        EXPECT_EQ(list[i].index, expected[i].index);
        EXPECT_EQ(list[i].collected, expected[i].collected);
        EXPECT_EQ(list[i].grade, expected[i].grade);
    }
    const AlbumItemDTO& taro = list[2];
    EXPECT_EQ(taro.name, "Taro");
    EXPECT_EQ(taro.description, "a regular");
    EXPECT_EQ(taro.rarity, "E");
    EXPECT_EQ(taro.baseCarePoint, 5);
    EXPECT_EQ(taro.thumbnail, "listener_01.png");
    EXPECT_EQ(taro.image, "listener_01.csb");
    // Item 103 has no row in the word table, so its name is empty and the item is still listed.
    EXPECT_EQ(list[1].name, "");

    // After the window closes the uncollected item leaves the list.
    setClock(localNoon(2027, 7, 1));
    // The list is read again without another initGame(), so the period must be checked against the
    // clock on each call.
    const auto later = game().getAlbumItemData();
    EXPECT_TRUE(
        std::none_of(later.begin(), later.end(), [](const AlbumItemDTO& e) { return e.itemId == 103; }));
}

}  // namespace
