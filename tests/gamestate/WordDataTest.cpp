/*
 * Fills the word tables row by row and checks what the lookup returns from them. Single messages
 * are found by number, character lines by kind, character and stage. A request that matches
 * nothing gives an empty string or list.
 */
#include "Data/WordData.h"
#include "GameStateFixture.h"

namespace {

class WordDataTest : public GameStateFixture {
protected:
    WordData& words() const { return *WordData::getInstance(); }
};

TEST_F(WordDataTest, MessageNumberKIsRowKPlusOne) {
    ASSERT_TRUE(MasterTables::fill(
        sqliteDAO::kTableWordMessage,
        {{{"id", "1"}, {"message", "ようこそ"}}, {{"id", "22"}, {"message", "回復しました"}}}));
    EXPECT_EQ(words().getWord(WordData::kWordTutorialItem), "ようこそ");
    EXPECT_EQ(words().getWord(WordData::kWordNoticeTalkRecovered), "回復しました");
    // Numbers start at 0 and row ids at 1, so number 99 would need row 100, which was not filled.
    EXPECT_EQ(words().getWord(99), "");
}

TEST_F(WordDataTest, CharacterLinesForEveryStageAndThisOne) {
    const std::vector<MasterTables::Row> lines = {
        {{"charaId", "1"}, {"stageId", "0"}, {"word", "a"}, {"voice", "va"}},
        {{"charaId", "1"}, {"stageId", "3"}, {"word", "b"}, {"voice", "vb"}},
        {{"charaId", "1"}, {"stageId", "4"}, {"word", "c"}, {"voice", "vc"}},
        {{"charaId", "2"}, {"stageId", "0"}, {"word", "d"}, {"voice", "vd"}},
    };
    ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableWordCharaWordTap, lines));
    ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableWordCharaWordCare, {lines[3]}));
    using Lines = std::vector<WordData::CharaWord>;
    // Stage "0" rows belong to every stage: character 1 at stage 3 gets "a" and "b", but not "c"
    // of stage 4.
    EXPECT_EQ(words().getCharaWordList(WordData::kCharaWordTap, 1, 3), (Lines{{"a", "va"}, {"b", "vb"}}));
    EXPECT_EQ(words().getCharaWordList(WordData::kCharaWordCare, 2, 3), (Lines{{"d", "vd"}}));
    EXPECT_TRUE(words().getCharaWordList(WordData::kCharaWordStroke, 1, 3).empty());
    EXPECT_TRUE(words().getCharaWordList(WordData::kCharaWord(7), 1, 3).empty());
    EXPECT_TRUE(logged("Classes/Data/WordData.cpp function:getCharaWordList line:75"));
}

}  // namespace
