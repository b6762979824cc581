/*
 * Loads the sample talks and stories from the content packages and plays them without a screen.
 * PathWalker stands where a talk scene would, answering the script engine's callbacks and noting
 * what it meets; walkEveryPath() replays a script from its start with a fresh walker for each
 * combination of answers. The tests then check the merged report: each path ends, no line is
 * missing or unreachable, and a talk's correct answer is among the choices. The last test looks at
 * the loaded lines alone, without playing them.
 */
#include <gtest/gtest.h>

#include <set>

#include "Data/ScriptEngine.h"
#include "Data/TalkData.h"
#include "DataModel/DAO/StoryDAO.h"
#include "DataModel/DAO/StoryTalkDetailDAO.h"
#include "DataModel/DAO/TalkDAO.h"
#include "TalkFixture.h"

// Every script of the sample content, loaded as the talk scenes load it, walks from its first
// line through every choice to its end.
namespace {

// Plays one path through a script: at the n-th choice it takes decisions[n], or the first answer.
struct PathWalker : ScriptEngine {
    std::vector<int> decisions;
    std::vector<int> choiceCounts;  // of every choice met, in order
    std::set<std::string> reached;  // presented lines and choice lines
    std::vector<std::string> missing;
    bool ended = false;

    void onProceedScript(const TalkDetailDTO& line) override {
        reached.insert(getCurrentRouteId());
        // An empty routeId means that the script led to an id for which the list holds no line;
        // the engine's current id tells which one.
        if (line.routeId.empty())
            missing.push_back(getCurrentRouteId());
    }
    void onChoicesAppeared(TalkDetailDTO& line, std::vector<std::string> choices,
                           std::function<void(int)> decide) override {
        // A choice line is noted here from the line handed over, so it counts as reached like the
        // presented ones.
        reached.insert(line.routeId);
        // Taken before the push, so the first choice of a path has n = 0 and matches decisions[0].
        const size_t n = choiceCounts.size();
        choiceCounts.push_back(static_cast<int>(choices.size()));
        decide(n < decisions.size() ? decisions[n] : 0);
    }
    void onFinishedStory() override { ended = true; }
};

struct ScriptReport {
    std::vector<std::vector<int>> choiceCountsByPath;
    std::set<std::string> reached;
};

// Walks every path; a path is named by the answers it takes.
ScriptReport walkEveryPath(const std::string& routeId, const std::vector<TalkDetailDTO>& lines) {
    ScriptReport report;
    // Starts with one empty list of decisions: the path that takes the first answer everywhere.
    std::vector<std::vector<int>> pending = {{}};
    while (!pending.empty()) {
        PathWalker walker;
        walker.decisions = pending.back();
        pending.pop_back();
        walker.startScript(routeId, lines);
        // Allows one tap more than the script has lines, so a script that loops back on itself
        // fails the check below instead of hanging the test.
        for (size_t tap = 0; tap <= lines.size() && !walker.ended; ++tap)
            walker.onPressedNextButton();
        const std::string path = ::testing::PrintToString(walker.decisions);
        EXPECT_TRUE(walker.ended) << routeId << " path " << path << " never ends";
        EXPECT_TRUE(walker.missing.empty())
            << routeId << " path " << path << " has no line " << ::testing::PrintToString(walker.missing);
        // Branch off at every choice after the ones this path was told to take.
        for (size_t n = walker.decisions.size(); n < walker.choiceCounts.size(); ++n) {
            // Answer 0 was taken by this very path, so branches start at 1. If every path meets a
            // choice of 3 and then one of 2, the empty path adds {1}, {2} and {0,1}; {1} adds
            // {1,1} and {2} adds {2,1}. That gives 3 * 2 = 6 paths, each walked once.
            for (int other = 1; other < walker.choiceCounts[n]; ++other) {
                std::vector<int> branch = walker.decisions;
                // Choices between the told decisions and n were answered with 0 by default; the
                // zeros spell that out, so the new path reaches choice n the same way.
                branch.resize(n, 0);
                branch.push_back(other);
                pending.push_back(branch);
            }
        }
        report.choiceCountsByPath.push_back(walker.choiceCounts);
        report.reached.insert(walker.reached.begin(), walker.reached.end());
    }
    return report;
}

void expectEveryLineReached(const ScriptReport& report, const std::vector<TalkDetailDTO>& lines) {
    // The report merges all paths, so a line needs to turn up on just one of them.
    for (const auto& line : lines)
        EXPECT_TRUE(report.reached.count(line.routeId)) << "line " << line.routeId << " is never reached";
}

class ContentScriptTest : public TalkFixture {};

TEST_F(ContentScriptTest, EveryTalkWalksToItsEndAndItsAnswerIsOffered) {
    importContentPackage("talk");
    const auto talks = TalkDAO::getInstance()->getAllEntityDataList();
    // With no talks the loop below would pass without checking anything.
    ASSERT_FALSE(talks.empty());
    for (const auto& talk : talks) {
        SCOPED_TRACE("talk " + std::to_string(talk.talkId) + " route " + talk.routeId);
        std::vector<TalkDetailDTO> lines;
        TalkData::getInstance()->getTalkDetail(talk.routeId, lines);
        const ScriptReport report = walkEveryPath(talk.routeId, lines);
        expectEveryLineReached(report, lines);
        const std::string letters = "ABC";
        // The search below would find an empty string, or "AB", at position 0 and take either for
        // "A"; requiring one character rules that out.
        ASSERT_EQ(talk.correctAnswer.size(), 1u);
        const auto answer = static_cast<int>(letters.find(talk.correctAnswer));
        // A letter outside A to C becomes -1, which would pass the comparison with every count
        // below, so the test must stop here.
        ASSERT_NE(answer, static_cast<int>(std::string::npos)) << "answer " << talk.correctAnswer;
        for (const auto& choiceCounts : report.choiceCountsByPath) {
            EXPECT_FALSE(choiceCounts.empty()) << "a path asks no question";
            // The answer is a zero-based index: "C" is 2, so it needs a question with at least
            // three choices. This holds for every question on every path.
            for (int count : choiceCounts)
                EXPECT_LT(answer, count) << "answer " << talk.correctAnswer << " is not offered";
        }
    }
}

TEST_F(ContentScriptTest, EveryStoryWalksToItsEnd) {
    importContentPackage("story");
    const auto stories = StoryDAO::getInstance()->getAllEntityDataList();
    ASSERT_FALSE(stories.empty());
    for (const auto& story : stories) {
        SCOPED_TRACE("story " + std::to_string(story.storyId) + " route " + story.talkRouteId);
        std::vector<TalkDetailDTO> lines;
        StoryTalkDetailDAO::getInstance()->getTalkDetailDataList(story.talkRouteId,
                                                                 TalkDetailDTO::kTalkSceneStory, lines);
        expectEveryLineReached(walkEveryPath(story.talkRouteId, lines), lines);
    }
}

// The sample game shows every kind of line the talk screen knows.
TEST_F(ContentScriptTest, TheScriptsTogetherUseTheWholeVocabulary) {
    importContentPackage("talk");
    importContentPackage("story");
    // One vector goes to every loading call and is never cleared here, so the check covers the
    // whole content only as long as both loaders append to it.
    std::vector<TalkDetailDTO> lines;
    for (const auto& talk : TalkDAO::getInstance()->getAllEntityDataList())
        TalkData::getInstance()->getTalkDetail(talk.routeId, lines);
    for (const auto& story : StoryDAO::getInstance()->getAllEntityDataList())
        StoryTalkDetailDAO::getInstance()->getTalkDetailDataList(story.talkRouteId,
                                                                 TalkDetailDTO::kTalkSceneStory, lines);
    std::set<std::string> used;
    std::set<size_t> choiceCounts;
    for (const auto& line : lines) {
        // The five effect fields share one set, so a keyword counts whichever field names it.
        // Empty fields add an empty string, which nothing below looks up.
        for (const std::string* keyword :
             {&line.bg_effect, &line.in_effect, &line.out_effect, &line.screen_effect, &line.textbox_anim})
            used.insert(*keyword);
        used.insert("gender " + std::to_string(line.gender));
        // Both conditions are needed: the switch set to "on" and a delay above zero.
        if (line.skip_tap == "on" && line.skip_tap_delay > 0)
            used.insert("advances by itself");
        if (!line.voice.empty())
            used.insert("voice");
        if (!line.image_talkBG.empty())
            used.insert("image");
        // Lines without choices add their count as well; only the sizes 2 and 3 are asked for at
        // the end.
        choiceCounts.insert(ScriptEngine::getChoices(line).size());
    }
    for (const char* keyword : {"quake",
                                "quake_long",
                                "slide_whiteout",
                                "slide_blackout",
                                "slide_whiteout_slow",
                                "slide_blackout_slow",
                                "white_in",
                                "white_out",
                                "black_in",
                                "black_out",
                                "twinkle",
                                "cloudy",
                                "title",
                                "open",
                                "close",
                                "share",
                                "gender 1",
                                "gender 2",
                                "gender 3",
                                "gender 4",
                                "advances by itself",
                                "voice",
                                "image"})
        EXPECT_TRUE(used.count(keyword)) << keyword << " is used by no line";
    EXPECT_TRUE(choiceCounts.count(2));
    EXPECT_TRUE(choiceCounts.count(3));
}

}  // namespace
