/*
 * Checks how TalkData finds a talk and its lines, picks an honor title for a play count and builds
 * the album list. Master rows go in through the fixture's fill() and the singleton is asked
 * afterwards, so a table must be filled before the call that reads it. The getHonor() that takes a
 * list of grades works without a table, while the one on the instance draws them from itemGrade.
 * Play counts are written through PlayerTalkDAO.
 */
#include <gtest/gtest.h>

#include "Data/TalkData.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "TalkFixture.h"

namespace {

class TalkDataTest : public TalkFixture {};

TEST_F(TalkDataTest, TalkRecordAndLinesByRoute) {
    fill("talk", {{{"talkId", "4"}, {"routeId", "12"}, {"correctAnswer", "B"}, {"earnedCount", "40"}}});
    // The three routes tell a child from a mere prefix: "12.1" continues "12" after a dot and
    // belongs to it, while "120" only begins with the same characters and must stay out, hence two
    // lines below.
    fill("talk_detail", {{{"talkDetailId", "1"}, {"routeId", "12"}, {"word", "first"}},
                         {{"talkDetailId", "2"}, {"routeId", "12.1"}, {"choice_a", "yes"}},
                         {{"talkDetailId", "3"}, {"routeId", "120"}}});
    TalkEntity found;
    TalkData::getInstance()->getTalkInfo("12", found);
    EXPECT_EQ(found.talkId, 4);
    EXPECT_EQ(found.correctAnswer, "B");
    EXPECT_EQ(found.earnedCount, 40);

    // Reuses the record that still holds talk 4, so the zero id can only come from the failed
    // lookup.
    TalkData::getInstance()->getTalkInfo("99", found);  // a master-data error: reported, record emptied
    EXPECT_EQ(found.talkId, 0);
    EXPECT_TRUE(found.routeId.empty());
    EXPECT_TRUE(logged("no talk has the route id 99"));

    std::vector<TalkDetailDTO> lines;
    TalkData::getInstance()->getTalkDetail("12", lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].word, "first");
    EXPECT_EQ(lines[1].choice_a, "yes");
    EXPECT_EQ(lines[1].talkScene, TalkDetailDTO::kTalkSceneChance);
    // The vector goes in still holding the two lines of route 12; a size of 2 afterwards shows
    // that it was not cleared either.
    TalkData::getInstance()->getTalkDetail("7", lines);
    EXPECT_EQ(lines.size(), 2u);  // a route without lines adds none
}

TEST_F(TalkDataTest, HonorIsTheGradeReachedByThePlayCount) {
    auto grade = [](int type, int count, const std::string& title) {
        ItemGradeEntity entity;
        entity.type = type;
        entity.count = count;
        entity.title = title;
        return entity;
    };
    // The type 0 grade at count 3 lies between "one" and "five": a count of 4 must still give
    // "one", which fails if the type is ignored.
    const std::vector<ItemGradeEntity> grades = {grade(1, 1, "one"), grade(0, 3, "item grade"),
                                                 grade(1, 5, "five"), grade(1, 10, "ten")};
    // Counts sit on both sides of a threshold, 4 and 5 for "five", 9 and 10 for "ten", so reaching
    // the exact count is enough. 50 shows that the last grade has no upper end.
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "one"},  {4, "one"},  {5, "five"}, {9, "five"},
        {10, "ten"}, {50, "ten"}, {0, ""},  // below the first grade nothing is earned yet
    };
    for (const auto& [count, title] : cases)
        EXPECT_EQ(TalkData::getHonor(count, 1, grades), title) << count;
    EXPECT_EQ(TalkData::getHonor(3, 2, grades), "");  // no grade of that type

    // Grades out of order: the walk takes list order, and only a count below the lowest is empty.
    const std::vector<ItemGradeEntity> unordered = {grade(1, 5, "five"), grade(1, 1, "one"),
                                                    grade(1, 10, "ten")};
    // A count of 3 misses the first entry, which needs 5, and still earns "one" from the second,
    // so an entry out of reach must not end the search with an empty title.
    for (const auto& [count, title] :
         std::vector<std::pair<int, std::string>>{{0, ""}, {1, "one"}, {3, "one"}, {12, "ten"}})
        EXPECT_EQ(TalkData::getHonor(count, 1, unordered), title) << count;

    fill("itemGrade", {{{"id", "1"}, {"type", "1"}, {"count", "1"}, {"title", "beginner"}},
                       {{"id", "2"}, {"type", "1"}, {"count", "3"}, {"title", "fan"}}});
    // Four plays pass both thresholds, 1 and 3, and the higher grade wins.
    EXPECT_EQ(TalkData::getInstance()->getHonor(4, 1), "fan");
}

TEST_F(TalkDataTest, AlbumListsPlayedTalksAndTalksInTheirPeriodByAlbumOrder) {
    // unlock_totalCarePoint 1 marks the talks that this test places inside their limited period.
    fill("talk",
         {{{"talkId", "1"}, {"albumOrder", "3"}, {"title", "in period"}, {"unlock_totalCarePoint", "1"}},
          {{"talkId", "2"}, {"albumOrder", "1"}, {"title", "over"}},
          {{"talkId", "3"}, {"albumOrder", "2"}, {"title", "played"}, {"earnedCount", "30"}},
          {{"talkId", "4"}, {"albumOrder", "4"}, {"title", "played once"}}});
    fill("itemGrade", {{{"id", "1"}, {"type", "1"}, {"count", "1"}, {"title", "beginner"}},
                       {{"id", "2"}, {"type", "1"}, {"count", "5"}, {"title", "fan"}},
                       {{"id", "3"}, {"type", "0"}, {"count", "1"}, {"title", "item"}}});
    // Talks 3 and 4 get player rows and need no open period. Talks 1 and 2 have none, so the
    // predicate alone decides about them.
    PlayerTalkDAO::getInstance()->insertDataBySentence({"id", "count"}, {"3", "5"});
    PlayerTalkDAO::getInstance()->insertDataBySentence({"id", "count"}, {"4", "1"});

    const auto list = TalkData::getInstance()->getTalkInfoList(
        [](const CommonUnlockEntity& unlock) { return unlock.unlock_totalCarePoint == 1; });
    // By albumOrder the talks run 2, 3, 1, 4. Talk 2 is neither played nor accepted by the
    // predicate and drops out, but positions are counted from 0 before that, so talk 3 keeps 1 and
    // talk 4 keeps 3.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].title, "played");
    EXPECT_EQ(list[0].index, 1);  // the talk left out still counts
    EXPECT_TRUE(list[0].played);
    // Five plays reach the type 1 grade at exactly 5; the type 0 title must not show up here.
    EXPECT_EQ(list[0].honor, "fan");
    EXPECT_EQ(list[0].earnedCount, 30);
    EXPECT_FLOAT_EQ(list[0].albumOrder, 2);
    EXPECT_EQ(list[1].title, "in period");
    EXPECT_FALSE(list[1].played);
    EXPECT_EQ(list[1].honor, "");
    EXPECT_EQ(list[2].talkId, 4);
    EXPECT_EQ(list[2].index, 3);
    EXPECT_EQ(list[2].honor, "beginner");
}

}  // namespace
