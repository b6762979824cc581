#include <filesystem>
#include <set>
#include <string>

#include "ScenarioFixture.h"

namespace {

class FirstRunScenarioTest : public ScenarioFixture {
protected:
    static std::string scene(const picojson::value& state) { return state.get("scene").to_str(); }
    // A run that also writes a picture at every scene change, into its own folder.
    ToolRun playWithShots(const std::string& script, const std::string& shots) const {
        return play(script, "--screenshots " + data + shots);
    }
    std::set<std::string> shotsIn(const std::string& shots) const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(data + shots))
            names.insert(entry.path().filename().string());
        return names;
    }
};

// What the sample game pays in the tutorial: its one lesson item (item 1) for each removal and
// the tutorial's quiz talk (route 91) for its right answer.
TEST_F(FirstRunScenarioTest, ANewPlayerPlaysFromTheDownloadToTheRoomAndTheNextLaunchOpensTheRoom) {
    double itemPoints = 0, quizPoints = 0;
    for (const auto& item : contentRows("setting", "item")) {
        if (item.at("itemId").get<double>() == 1)
            itemPoints = item.at("baseCarePoint").get<double>();
    }
    for (const auto& talk : contentRows("talk", "talk")) {
        if (talk.at("routeId").get<std::string>() == "91")
            quizPoints = talk.at("earnedCount").get<double>();
    }
    ASSERT_GT(itemPoints, 0);
    ASSERT_GT(quizPoints, 0);

    const ToolRun first = playWithShots(scenario("first_run.play"), "first");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("packages imported: 6; scene reached: main; errors logged: 0;"),
              std::string::npos)
        << first.output;
    const auto lines = states(first.output);
    ASSERT_EQ(lines.size(), 7u) << first.output;

    // The opening led to the first story of the first character.
    EXPECT_EQ(scene(lines[0]), "story");
    EXPECT_EQ(number(lines[0], {"talk", "storyId"}), 3);
    EXPECT_EQ(number(lines[0], {"player", "stageId"}), 1);
    EXPECT_EQ(number(lines[0], {"player", "tutorialPhase"}), 0);

    // The lessons, each opened by its message: the item, the mood and the talk lesson.
    EXPECT_EQ(scene(lines[1]), "tutorial");
    EXPECT_EQ(number(lines[1], {"player", "stageId"}), 2);
    EXPECT_EQ(number(lines[1], {"player", "tutorialPhase"}), 0);
    EXPECT_EQ(number(lines[1], {"player", "carePoint"}), 0);
    EXPECT_EQ(number(lines[2], {"player", "tutorialPhase"}), 2);
    EXPECT_EQ(number(lines[2], {"player", "carePoint"}), itemPoints);
    EXPECT_EQ(number(lines[3], {"player", "tutorialPhase"}), 1);
    EXPECT_EQ(number(lines[3], {"player", "carePoint"}), 9 * itemPoints);
    EXPECT_TRUE(lines[3].get("roomScene").get("items").get<picojson::array>().empty());

    // The tutorial's quiz talk: two answers, the right one taken after the wrong one was not.
    EXPECT_EQ(scene(lines[4]), "chance");
    EXPECT_EQ(lines[4].get("talk").get("routeId").to_str(), "91");
    EXPECT_EQ(lines[4].get("talk").get("choices").get<picojson::array>().size(), 2u);
    EXPECT_EQ(lines[5].get("talk").get("line").to_str(), "91.1.A.1");
    EXPECT_EQ(number(lines[5], {"player", "carePoint"}), 9 * itemPoints + quizPoints);
    EXPECT_EQ(number(lines[5], {"player", "tutorialPhase"}), 1);

    // Its message closed: the tutorial is over, the room opens on stage 3 with a fever.
    EXPECT_EQ(scene(lines[6]), "main");
    EXPECT_EQ(number(lines[6], {"player", "tutorialPhase"}), 6);
    EXPECT_EQ(number(lines[6], {"player", "stageId"}), 3);
    EXPECT_EQ(number(lines[6], {"player", "talkCount"}), 0);
    EXPECT_TRUE(lines[6].get("flags").get("isFever").get<bool>());
    EXPECT_EQ(
        shotsIn("first"),
        (std::set<std::string>{"001-logo.png", "002-prologue.png", "003-story.png", "004-tutorial.png",
                               "005-chance.png", "006-main.png", "opening.png", "item-lesson.png",
                               "mood-lesson.png", "talk-lesson.png", "answers.png", "right-answer.png"}));

    const ToolRun second = playWithShots(scenario("second_launch.play"), "second");
    ASSERT_EQ(second.status, 0) << second.output;
    const auto again = states(second.output);
    ASSERT_EQ(again.size(), 1u) << second.output;
    EXPECT_EQ(scene(again[0]), "main");
    EXPECT_EQ(number(again[0], {"player", "tutorialPhase"}), 6);
    EXPECT_EQ(number(again[0], {"player", "carePoint"}), 9 * itemPoints + quizPoints);
    EXPECT_EQ(shotsIn("second"), (std::set<std::string>{"001-logo.png", "002-main.png"}));
}

}  // namespace
