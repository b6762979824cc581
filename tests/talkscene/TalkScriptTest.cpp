/*
 * Runs short text scripts against a talk scene that is already open and checks the state they
 * print. SetUp leaves one story and one quiz talk to play, then loads the game state. A test shows
 * a scene, calls play, and reads either the JSON of the last state line or the runner's failure
 * text. Each play makes a new runner, but the scene, the frame loop and the output stay, so a
 * later script goes on where the one before it stopped.
 */
#include <engine/Json.h>
#include <host/DesktopHost.h>

#include <sstream>

#include "Scene/SparvoChanceScene.h"
#include "Scene/StoryScene.h"
#include "ScriptParser.h"
#include "ScriptRunner.h"
#include "StageCapture.h"
#include "TalkSceneFixture.h"

// A runner script plays a talk: a tap on the talk box waits for the line to take it, and the state
// line shows the talk screen.
namespace {

using Result = ScriptRunner::Result;

class TalkScriptTest : public TalkSceneFixture {
protected:
    void SetUp() override {
        TalkSceneFixture::SetUp();
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableStory, {{{"storyId", "3"},
                                                                 {"stageId", "3"},
                                                                 {"charaId", "1"},
                                                                 {"part", "1"},
                                                                 {"talkRouteId", "1003"}}}));
        // The title card and the long quake hold back taps for a while, which gives the runner
        // something to wait for.
        fillLines(sqliteDAO::kTableStoryTalkDetail,
                  {line("1003", "はじまり", {{"screen_effect", "title"}}),
                   line("1003.1", "ゆれる", {{"bg_effect", "quake_long"}}), line("1003.1.1", "おわり")});
        // The only talk in the table, so a quiz opened without an event request must draw it.
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableTalk, {{{"talkId", "7"},
                                                                {"stageId", "3"},
                                                                {"charaId", "1"},
                                                                {"routeId", "301"},
                                                                {"correctAnswer", "B"},
                                                                {"rarity", "1"},
                                                                {"earnedCount", "50"},
                                                                {"type", "N"}}}));
        // The share box is on the branch line itself, so the right answer pays without a further
        // tap.
        fillLines(
            sqliteDAO::kTableTalkDetail,
            {line("301", "クイズ"), line("301.1", "どっち？", {{"choice_a", "みぎ"}, {"choice_b", "ひだり"}}),
             line("301.1.A", "ざんねん"), line("301.1.B", "正解", {{"textbox_anim", "share"}})});
        initGame();
    }
    Result play(const std::string& script) {
        std::string error;
        const auto commands = ScriptParser::parse(script, error);
        // A script that does not parse fails the test here, and the runner then gets an empty
        // command list; an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(commands) << error;
        runner = std::make_unique<ScriptRunner>(ScriptRunner::Game{loop, *app, desktop, capture, ""}, out);
        return runner->run(commands.value_or(std::vector<ScriptCommand>{}));
    }
    // The JSON of the last state line written.
    picojson::value lastState() const {
        const std::string text = out.str();
        // Finds the last line that starts with a brace, so there has to be a newline before it.
        // The cut below drops both newlines: in "a\n{x}\n" begin is 1, the next newline is at 5,
        // and 5 - 1 - 1 gives the three characters of {x}.
        const size_t begin = text.rfind("\n{");
        picojson::value state;
        EXPECT_EQ(engine::parseJson(state, text.substr(begin + 1, text.find('\n', begin + 1) - begin - 1)),
                  "");
        return state;
    }

    host::DesktopHost desktop{host::DesktopHost::Settings{}};
    FrameLoop loop{true};
    StageCapture capture;
    std::ostringstream out;
    // Declared after the objects handed to it, so it is destroyed before them. It outlives play so
    // that a test can still ask for the failure.
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(TalkScriptTest, TapsOnTheTalkBoxPlayTheStoryLineByLine) {
    ASSERT_NE(show<StoryScene>(), nullptr);
    ASSERT_EQ(play("state\n"), Result::Finished);
    picojson::value talk = lastState().get("talk");
    EXPECT_EQ(lastState().get("scene").to_str(), "story");
    EXPECT_EQ(talk.get("storyId").get<double>(), 3);
    EXPECT_EQ(talk.get("routeId").to_str(), "1003");
    EXPECT_EQ(talk.get("line").to_str(), "1003");
    EXPECT_FALSE(talk.get("tapAccepted").get<bool>());  // the title card shows

    // Each tap waits for its line: the title card, then the long quake.
    ASSERT_EQ(play("tap csb_story_sharenge_fudda\ntap csb_story_sharenge_fudda\nwait 1s\nstate\n"),
              Result::Finished)
        << runner->failure();
    talk = lastState().get("talk");
    // Two taps make two steps: from 1003 to 1003.1, then to 1003.1.1. The last line is on screen
    // but not yet passed, so the talk still takes a tap and is not finished.
    EXPECT_EQ(talk.get("line").to_str(), "1003.1.1");
    EXPECT_TRUE(talk.get("tapAccepted").get<bool>());
    EXPECT_FALSE(talk.get("finished").get<bool>());

    // The third tap passes the last line, and this story then goes to the room with no close
    // button.
    ASSERT_EQ(play("tap csb_story_sharenge_fudda\nuntil scene main within 5s\n"), Result::Finished)
        << runner->failure();
}

TEST_F(TalkScriptTest, ATapAfterTheLastLineFails) {
    ASSERT_NE(show<StoryScene>(), nullptr);
    // Three lines take three taps; the fourth comes after the end and has to fail at once with a
    // reason, counted by its line in the script.
    ASSERT_EQ(
        play("tap csb_story_sharenge_fudda\ntap csb_story_sharenge_fudda\ntap csb_story_sharenge_fudda\n"
             "tap csb_story_sharenge_fudda\n"),
        Result::Failed);
    EXPECT_EQ(runner->failure(),
              "line 4: tap csb_story_sharenge_fudda: the talk has ended; its box takes no more taps");
}

// A destination a talk scene does not know is logged and leaves its way out open.
TEST_F(TalkScriptTest, AnUnknownDestinationLeavesTheWayOutOpen) {
    const auto refuses = [&](TalkScene* scene) {
        ASSERT_NE(scene, nullptr);
        // Cleared for each scene, or the entry logged for the story would also satisfy the check
        // for the quiz.
        clearLog();
        scene->moveScene(3);
        EXPECT_TRUE(logged("function:onMoveScene line:")) << scene->getSceneType();
        EXPECT_FALSE(scene->isMoving()) << scene->getSceneType();
    };
    refuses(show<StoryScene>());
    refuses(show<SparvoChanceScene>());
}

TEST_F(TalkScriptTest, AQuizIsNamedChanceAndItsAnswersAreTappedByName) {
    ASSERT_NE(show<SparvoChanceScene>(), nullptr);
    ASSERT_EQ(play("until scene chance within 1s\ntap csb_story_sharenge_fudda\nwait 1s\nstate\n"),
              Result::Finished)
        << runner->failure();
    EXPECT_EQ(lastState().get("scene").to_str(), "chance");
    // The type is the same as a story's, so only the name tells a script which of the two scenes
    // is running.
    EXPECT_EQ(lastState().get("sceneType").get<double>(), SceneKell::kSceneStory);
    const picojson::value talk = lastState().get("talk");
    EXPECT_EQ(talk.get("talkId").get<double>(), 7);
    EXPECT_EQ(talk.get("routeId").to_str(), "301");
    EXPECT_EQ(talk.get("choices").serialize(), R"(["みぎ","ひだり"])");
    // While the question is open the talk box takes no tap; the script has to tap an answer.
    EXPECT_FALSE(talk.get("tapAccepted").get<bool>());

    // The second answer is B, the right one. The script names the answer's node, not the button
    // inside it.
    ASSERT_EQ(play("tap //btn_Q1_node_2\nwait 1s\nstate\n"), Result::Finished) << runner->failure();
    EXPECT_EQ(lastState().get("talk").get("line").to_str(), "301.1.B");
    EXPECT_EQ(game().getPlayerInfo().carePoint, 50);
}

}  // namespace
