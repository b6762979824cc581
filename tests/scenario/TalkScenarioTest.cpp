#include <cmath>
#include <string>

#include "ScenarioFixture.h"

namespace {

class TalkScenarioTest : public ScenarioFixture {};

// The sample game's first character: its gauge span, its second part's story, the listener 101
// whose quiz talk is route 901 with the right answer A.
TEST_F(TalkScenarioTest, TheRoomOpensTheNextStoryAndAQuizAnsweredRightPaysItsPoints) {
    const double span = contentRows("setting", "chara").at(0).at("unlockCounts").get<double>();
    double quizPercent = 0;
    for (const auto& talk : contentRows("talk", "talk")) {
        if (talk.at("routeId").get<std::string>() == "901")
            quizPercent = talk.at("earnedCount").get<double>();
    }
    ASSERT_GT(quizPercent, 0);
    double secondStory = 0;
    for (const auto& story : contentRows("story", "story")) {
        if (story.at("charaId").get<double>() == 1 && story.at("part").get<double>() == 2)
            secondStory = story.at("storyId").get<double>();
    }
    const double threshold = std::ceil(span * 33 / 100);
    ASSERT_NO_FATAL_FAILURE(setUpPlayer(
        "carePoint=" + std::to_string(static_cast<int>(threshold)) +
        R"( 'mainSceneItems=[{"tag":"-1","type":"0","rId":"0","itemId":"101","x":"0","y":"0","ZOrder":"0"}]')"));

    const ToolRun run = play(scenario("talk.play"));
    ASSERT_EQ(run.status, 0) << run.output;
    const auto lines = states(run.output);
    ASSERT_EQ(lines.size(), 7u) << run.output;

    // The room at the second part's threshold, then its story.
    EXPECT_EQ(lines[0].get("scene").to_str(), "main");
    EXPECT_EQ(number(lines[0], {"roomScene", "gaugePart"}), 2);
    EXPECT_EQ(number(lines[0], {"roomScene", "part"}), 1);
    EXPECT_EQ(lines[1].get("scene").to_str(), "story");
    EXPECT_EQ(number(lines[1], {"talk", "storyId"}), secondStory);

    // Back in the room the gauge shows the part the story opened.
    EXPECT_EQ(lines[2].get("scene").to_str(), "main");
    EXPECT_EQ(number(lines[2], {"roomScene", "part"}), 2);
    EXPECT_EQ(number(lines[2], {"player", "part"}), 2);
    const double beforeQuiz = number(lines[3], {"roomScene", "carePoint"});  // the listener tended
    const double talkChances = number(lines[3], {"roomScene", "talk", "remaining"});

    // The quiz of the listener's route asks its question, then pays a share of the gauge.
    EXPECT_EQ(lines[4].get("scene").to_str(), "chance");
    EXPECT_EQ(lines[4].get("talk").get("routeId").to_str(), "901");
    EXPECT_EQ(lines[4].get("talk").get("choices").get<picojson::array>().size(), 2u);
    EXPECT_EQ(lines[5].get("talk").get("line").to_str(), "901.1.A.1");
    EXPECT_TRUE(lines[5].get("talk").get("finished").get<bool>());
    const double earned = std::floor(static_cast<float>(span) * static_cast<float>(quizPercent) / 100.0f);
    EXPECT_EQ(number(lines[5], {"player", "carePoint"}), beforeQuiz + earned);

    // Leaving used one talk chance; the room shows the points.
    EXPECT_EQ(lines[6].get("scene").to_str(), "main");
    EXPECT_EQ(number(lines[6], {"roomScene", "carePoint"}), beforeQuiz + earned);
    EXPECT_EQ(number(lines[6], {"roomScene", "talk", "remaining"}), talkChances - 1);
}

}  // namespace
