/*
 * Drives ScriptEngine through a recording subclass and compares the hooks it calls, in order, with
 * an expected list. Each script is a list of lines whose ids form a tree: question 10.1 answered
 * with index 1 leads to 10.1.B, and the next line there is 10.1.B.1. Presses of the next button
 * move the script on, and a question halts it until the callback left in pendingDecide is called
 * with an index.
 */
#include <gtest/gtest.h>

#include <engine/Log.h>

#include "Data/ScriptEngine.h"

namespace {

// A choice text of "0" means there is no such choice, so the defaults give a plain line and each
// text passed in turns it into a question.
TalkDetailDTO line(const std::string& id, const std::string& a = "0", const std::string& b = "0",
                   const std::string& c = "0") {
    TalkDetailDTO dto;
    dto.routeId = id;
    dto.word = "word " + id;
    dto.choice_a = a;
    dto.choice_b = b;
    dto.choice_c = c;
    return dto;
}

// Records every hook call; answers choices only when the test says so.
struct Recorder : ScriptEngine {
    std::vector<std::string> events;
    // Empty until the first question. It is not cleared after an answer, so a test can also call
    // it late.
    std::function<void(int)> pendingDecide;
    void onFinishedStory() override { events.push_back("finished"); }
    void onChoicesAppeared(TalkDetailDTO& question, std::vector<std::string> choices,
                           std::function<void(int)> decide) override {
        events.push_back("choices " + question.routeId + " x" + std::to_string(choices.size()));
        pendingDecide = std::move(decide);
    }
    void onProceedScript(const TalkDetailDTO& shown) override { events.push_back("show " + shown.routeId); }
    void setIgnore(bool value) { ignore = value; }
};

class ScriptEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink is set through a free function and outlives the fixture, so TearDown has to
        // undo it or later tests in the same program would lose their log as well.
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
    }
    void TearDown() override { engine::setLogSink(nullptr); }
    Recorder script;
};

TEST_F(ScriptEngineTest, WalksATwoWayChoiceToTheEndOfTheChosenBranch) {
    // The first line is shown by startScript itself, which is why "show 10" comes before any
    // press.
    script.startScript("10", {line("10"), line("10.1", "yes", "no"), line("10.1.A"), line("10.1.B"),
                              line("10.1.A.1"), line("10.1.B.1")});
    script.onPressedNextButton();
    ASSERT_TRUE(script.pendingDecide);
    script.onPressedNextButton();  // refused while the choice is pending
    // Index 1 is choice B. The answer shows 10.1.B within this call, so the next press already
    // moves on to 10.1.B.1.
    script.pendingDecide(1);
    script.onPressedNextButton();
    script.onPressedNextButton();
    script.onPressedNextButton();  // after the end: nothing
    EXPECT_EQ(script.events, (std::vector<std::string>{"show 10", "choices 10.1 x2", "show 10.1.B",
                                                       "show 10.1.B.1", "finished"}));
}

TEST_F(ScriptEngineTest, ThreeWayChoiceAndChoicesAreAPrefixOfABC) {
    EXPECT_EQ(ScriptEngine::getChoices(line("x", "a", "", "c")).size(), 3u);  // an empty text still counts
    // Counting stops at the first "0": here that is the first text, so b and c are not offered.
    EXPECT_TRUE(ScriptEngine::getChoices(line("x", "0", "b", "c")).empty());
    EXPECT_EQ(ScriptEngine::getChoices(line("x", "a", "0", "c")).size(), 1u);

    script.startScript("5", {line("5"), line("5.1", "a", "b", "c"), line("5.1.C")});
    script.onPressedNextButton();
    script.pendingDecide(2);
    EXPECT_EQ(script.getCurrentRouteId(), "5.1.C");
}

TEST_F(ScriptEngineTest, ASingleAnswerQuestionIsAskedLikeAnyOther) {
    script.startScript("7", {line("7"), line("7.1", "only"), line("7.1.A")});
    script.onPressedNextButton();
    // A lone choice is not taken by itself; the engine still waits for decide(0).
    EXPECT_EQ(script.events, (std::vector<std::string>{"show 7", "choices 7.1 x1"}));
    ASSERT_TRUE(script.pendingDecide);
    script.pendingDecide(0);
    EXPECT_EQ(script.events.back(), "show 7.1.A");
    script.onPressedNextButton();
    EXPECT_TRUE(script.isFinished());
}

TEST_F(ScriptEngineTest, BadDecisionsEndTheScriptInsteadOfReadingOutOfRange) {
    script.startScript("1", {line("1"), line("1.1", "a", "b"), line("1.1.A"), line("1.1.A.1")});
    script.onPressedNextButton();
    auto decide = script.pendingDecide;
    // Two choices allow 0 and 1. Any hook call after "finished" would show up in the last check.
    decide(5);
    EXPECT_TRUE(script.isFinished());
    decide(0);  // a stale answer changes nothing
    EXPECT_EQ(script.events.back(), "finished");
}

TEST_F(ScriptEngineTest, AChoiceWithoutItsBranchLineEndsAtTheNextTap) {
    script.startScript("2", {line("2"), line("2.1", "a", "b"), line("2.1.A")});
    script.onPressedNextButton();
    // Index 1 leads to 2.1.B, which the script lacks, so a line with an empty id is shown and the
    // next press finishes.
    script.pendingDecide(1);
    script.onPressedNextButton();
    EXPECT_EQ(script.events, (std::vector<std::string>{"show 2", "choices 2.1 x2", "show ", "finished"}));
}

TEST_F(ScriptEngineTest, IgnoredTapsAndAMissingFirstLine) {
    script.startScript("9", {});
    EXPECT_EQ(script.events, (std::vector<std::string>{"show "}));  // an empty line stands in
    script.setIgnore(true);
    script.onPressedNextButton();
    EXPECT_EQ(script.events.size(), 1u);
    script.setIgnore(false);
    script.onPressedNextButton();
    EXPECT_EQ(script.events.back(), "finished");
}

}  // namespace
