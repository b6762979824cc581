/*
 * Checks relations between tables of the sample content that the packing step alone would not
 * notice. The packages are read once for the suite and shared by the tests. Each test flattens the
 * tables it needs into maps from column name to cell, then follows ids and routes from one table
 * to another. Script lines are found by their route id, where a following line has the route
 * before it plus ".1". The packages must be asserted before any rows are asked for, since the row
 * helper dereferences them.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Packer.h"

// The sample game must be playable from the prologue to the last character; these checks catch
// content that packs cleanly but would leave a screen without its data.
namespace {

using Row = std::map<std::string, PackageValue>;

class ContentTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. A failed read leaves the optional empty, which
    // is why each test begins with ASSERT_TRUE(packages).
    static void SetUpTestSuite() { packages = Packer::readPackages(SPARVO_CONTENT_DIR); }

    // Joins the tables of this name from all packages. An unknown name gives an empty list, and a
    // loop over that checks nothing, so tests that depend on rows also assert a minimum.
    static std::vector<Row> rows(const std::string& table) {
        std::vector<Row> result;
        for (auto& package : *packages) {
            if (PackageTable* found = package.findTable(table)) {
                for (const auto& row : found->rows) {
                    Row named;
                    // Cells belong to columns by position, so a row must not be longer than the
                    // column list.
                    for (std::size_t c = 0; c < row.size(); ++c)
                        named[found->columns[c].name] = row[c];
                    result.push_back(std::move(named));
                }
            }
        }
        return result;
    }
    // A missing column or a cell that holds text throws, which gtest reports as a failure of the
    // running test.
    static int number(const Row& row, const std::string& column) {
        return static_cast<int>(std::get<double>(row.at(column)));
    }
    static std::string text(const Row& row, const std::string& column) {
        return std::get<std::string>(row.at(column));
    }

    // Lines by route id, as the script walker keys them.
    static std::map<std::string, Row> lines(const std::string& table) {
        // When two rows share a route id, the later one replaces the earlier.
        std::map<std::string, Row> byRoute;
        for (auto& row : rows(table))
            byRoute[text(row, "routeId")] = row;
        return byRoute;
    }
    // Counts up to the first "0", so the choices must be filled from the left: a text, "0", a text
    // counts as 1.
    static int choiceCount(const Row& line) {
        int count = 0;
        for (const char* column : {"choice_a", "choice_b", "choice_c"}) {
            if (text(line, column) == "0")
                break;
            ++count;
        }
        return count;
    }
    // The last line of the ".1" chain that starts at route.
    static const Row* chainEnd(const std::map<std::string, Row>& script, std::string route) {
        if (!script.count(route))
            return nullptr;
        // With routes "7", "7.1" and "7.1.1" in the script, a start at "7" ends on "7.1.1". Answer
        // branches such as "7.1.A" are not followed.
        while (script.count(route + ".1"))
            route += ".1";
        // The pointer refers into the caller's map, which must outlive it.
        return &script.at(route);
    }

    static inline std::optional<std::vector<MasterPackage>> packages;
};

TEST_F(ContentTest, SourcesPack) {
    ASSERT_TRUE(packages);
}

TEST_F(ContentTest, EveryCharacterHasItsItemSpanStoriesAndLines) {
    ASSERT_TRUE(packages);
    const auto charas = rows("chara");
    ASSERT_GE(charas.size(), 3u);
    // Pairs of character and part, taken from stage 3 only; stories of other stages do not count
    // towards the four parts.
    std::set<std::pair<int, int>> storyParts;
    for (const auto& story : rows("story")) {
        if (number(story, "stageId") == 3)
            storyParts.insert({number(story, "charaId"), number(story, "part")});
    }
    std::set<int> items, tapLines, careLines;
    for (const auto& item : rows("item"))
        items.insert(number(item, "itemId"));
    for (const auto& line : rows("word_chara_word_tap"))
        tapLines.insert(number(line, "charaId"));
    for (const auto& line : rows("word_chara_word_care"))
        careLines.insert(number(line, "charaId"));
    // Starting from 0 makes the first unlockCounts at least 1, and each later one must be strictly
    // larger: 10 followed by 10 fails.
    int previousSpanEnd = 0;
    for (std::size_t i = 0; i < charas.size(); ++i) {
        const int id = number(charas[i], "charaId");
        SCOPED_TRACE(id);
        EXPECT_EQ(id, static_cast<int>(i) + 1);  // characters are played in id order
        EXPECT_GT(number(charas[i], "unlockCounts"), previousSpanEnd);
        previousSpanEnd = number(charas[i], "unlockCounts");
        EXPECT_TRUE(items.count(id));
        for (int part = 1; part <= 4; ++part)
            EXPECT_TRUE(storyParts.count({id, part})) << "part " << part;
        EXPECT_TRUE(tapLines.count(id));
        EXPECT_TRUE(careLines.count(id));
    }
}

TEST_F(ContentTest, EveryQuizAsksOneToThreeAnswersAndRewardsTheRightOne) {
    ASSERT_TRUE(packages);
    const auto script = lines("talk_detail");
    std::map<int, std::set<int>> answerCountsByChara;
    bool tutorialQuiz = false;
    for (const auto& talk : rows("talk")) {
        const std::string route = text(talk, "routeId");
        SCOPED_TRACE(route);
        // The line after the opening one carries the choices. Asserting both here keeps the at()
        // call below from throwing.
        ASSERT_TRUE(script.count(route) && script.count(route + ".1"));
        const int choices = choiceCount(script.at(route + ".1"));
        EXPECT_TRUE(choices >= 1 && choices <= 3);
        // choiceCount returns at most 3, so the index stays on one of the three letters. Route
        // "100000" with two choices needs "100000.1.A" and "100000.1.B".
        for (int i = 0; i < choices; ++i)
            EXPECT_TRUE(script.count(route + ".1." + std::string(1, "ABC"[i])));
        // correctAnswer is appended as it stands, so it must be the letter of an existing branch;
        // otherwise chainEnd returns null.
        const Row* end = chainEnd(script, route + ".1." + text(talk, "correctAnswer"));
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(text(*end, "textbox_anim"), "share");
        // Talks whose type contains 'E' are left out, so they cannot supply the two-answer or
        // three-answer quiz a character needs.
        if (number(talk, "stageId") == 3 && text(talk, "type").find('E') == std::string::npos) {
            answerCountsByChara[number(talk, "charaId")].insert(choices);
        }
        tutorialQuiz |= number(talk, "stageId") == 2 && number(talk, "charaId") == 1;
    }
    EXPECT_TRUE(tutorialQuiz);
    for (const auto& chara : rows("chara")) {
        // Every character asks both two and three answers; a few talks ask a single one.
        const std::set<int>& counts = answerCountsByChara[number(chara, "charaId")];
        // A character without any counted talk gets an empty set from operator[] and fails here.
        EXPECT_TRUE(counts.count(2) && counts.count(3)) << number(chara, "charaId");
    }
}

TEST_F(ContentTest, EveryStoryHasItsScriptAndTheLastPartEndsOnTheShareBox) {
    ASSERT_TRUE(packages);
    const auto script = lines("story_talkDetail");
    std::map<int, Row> byId;
    for (const auto& story : rows("story")) {
        SCOPED_TRACE(number(story, "storyId"));
        // Filled in the same pass that checks the scripts, because the checks below look stories
        // up by id.
        byId[number(story, "storyId")] = story;
        const Row* end = chainEnd(script, text(story, "talkRouteId"));
        ASSERT_NE(end, nullptr);
        if (number(story, "part") == 4) {
            EXPECT_EQ(text(*end, "textbox_anim"), "share");
        }
    }
    // The album's character history reads the story whose id is the character's plus two.
    for (const auto& chara : rows("chara")) {
        const int id = number(chara, "charaId");
        // Character 1 needs story 3. The assertion comes before operator[], which would insert an
        // empty row for a missing id.
        ASSERT_TRUE(byId.count(id + 2)) << id;
        EXPECT_EQ(number(byId[id + 2], "charaId"), id);
        EXPECT_FALSE(text(byId[id + 2], "description").empty());
    }
    // The opening's entry stands for story 1; the story after the prologue is character 1's first.
    EXPECT_TRUE(byId.count(1));
    EXPECT_EQ(number(byId[3], "part"), 1);
}

TEST_F(ContentTest, ListenerItemsLeadToEventQuizzesAndEveryItemHasItsWords) {
    ASSERT_TRUE(packages);
    std::map<std::string, std::string> talkTypeByRoute;
    for (const auto& talk : rows("talk"))
        talkTypeByRoute[text(talk, "routeId")] = text(talk, "type");
    std::set<int> named;
    for (const auto& word : rows("word_item"))
        named.insert(number(word, "itemId"));
    int listeners = 0;
    for (const auto& item : rows("item")) {
        SCOPED_TRACE(number(item, "itemId"));
        EXPECT_TRUE(named.count(number(item, "itemId")));
        // Only items with 'E' in their rarity go on to the route check; the others need just their
        // words.
        if (text(item, "rarity").find('E') == std::string::npos)
            continue;
        ++listeners;
        const std::string route = text(item, "event_sparvo_chance_route_id");
        // The route must belong to a talk before its type is read, as operator[] would otherwise
        // add an empty type.
        ASSERT_TRUE(talkTypeByRoute.count(route)) << route;
        EXPECT_NE(talkTypeByRoute[route].find('E'), std::string::npos);
    }
    // Without this the test would pass on content where the loop skipped every item.
    EXPECT_GE(listeners, 1);
}

TEST_F(ContentTest, EveryMessageKindTheGameShowsHasItsText) {
    ASSERT_TRUE(packages);
    std::set<int> ids;
    for (const auto& message : rows("word_message")) {
        // A row with an empty message counts as missing.
        if (!text(message, "message").empty())
            ids.insert(number(message, "id"));
    }
    std::vector<int> kinds = {0,  1,  2,  3,  4,  11, 13, 14, 15, 16, 18, 19,
                              20, 21, 22, 23, 24, 26, 28, 31, 34, 35, 36, 37};
    // Each character adds one kind from 40 upwards: character 1 gives kind 40, whose text is the
    // row with id 41, as ids are one above kinds.
    for (const auto& chara : rows("chara"))
        kinds.push_back(39 + number(chara, "charaId"));
    for (int kind : kinds)
        EXPECT_TRUE(ids.count(kind + 1)) << "message kind " << kind;
}

TEST_F(ContentTest, TheRowsTheGameLoadsByIdExist) {
    ASSERT_TRUE(packages);
    // Each entry is a table, its key column and the ids that must be present. Further rows are
    // allowed.
    const std::vector<std::pair<std::string, std::pair<std::string, std::vector<int>>>> needed = {
        {"setting", {"settingId", {1}}}, {"stage", {"stageId", {1, 2, 3}}}, {"imobileId", {"id", {2}}}};
    for (const auto& [table, key] : needed) {
        std::set<int> ids;
        for (const auto& row : rows(table))
            ids.insert(number(row, key.first));
        for (int id : key.second)
            EXPECT_TRUE(ids.count(id)) << table << " " << id;
    }
    // These two tables need at least one row, whatever its id.
    EXPECT_FALSE(rows("base").empty());
    EXPECT_FALSE(rows("itemGrade").empty());
}

}  // namespace
