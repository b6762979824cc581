/*
 * Pins down the text format of play scripts: how ScriptParser turns lines into ScriptCommands and
 * what it says when it can't. Durations are checked on their own first. A whole script then shows
 * which fields a command fills, and a table of bad lines shows that one fault yields no commands
 * at all, only an error with a line number.
 */
#include <gtest/gtest.h>

#include "ScriptParser.h"

namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptParserTest, DurationsTakeWholeNumbersWithAUnit) {
    // The unit scales a whole number to seconds: 3d is 3 × 86400 = 259200 and 1ms is 0.001. Zero
    // is a valid duration.
    const std::pair<const char*, double> good[] = {{"500ms", 0.5}, {"5s", 5}, {"10m", 600},  {"2h", 7200},
                                                   {"3d", 259200}, {"0s", 0}, {"1ms", 0.001}};
    for (const auto& [text, seconds] : good) {
        ASSERT_TRUE(ScriptParser::parseDuration(text).has_value()) << text;
        EXPECT_DOUBLE_EQ(*ScriptParser::parseDuration(text), seconds) << text;
    }
    // Signs, fractions, inner blanks and upper-case units are refused, and nothing may follow the
    // unit. The last text has twenty nines, more than 64 bits can hold, and must give no value
    // rather than a wrapped one.
    for (const char* bad :
         {"", "5", "s", "ms", "-1s", "1.5s", "5 s", "5sec", "2H", "10mss", "99999999999999999999s"})
        EXPECT_FALSE(ScriptParser::parseDuration(bad).has_value()) << bad;
}

TEST(ScriptParserTest, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    std::string error;
    const auto commands = ScriptParser::parse(
        "# a comment\n"
        "wait 500ms\n"
        "\n"
        "until scene main within 2m\n"
        "until scene 6\n"
        "until visible startButton within 500ms\n"
        "until visible a/b\n"
        "  tap   //startButton  \n"
        "touch 320 566.5\n"
        "background\nforeground\naway 400d\n"
        "video cancel\n"
        "answer review 2\nanswer share 1\n"
        "answer message\nanswer video\nanswer interstitial\ntype  hello,  world \n"
        "screenshot room.png\nnodes\nstate\nread\nquit\n",
        error);
    ASSERT_TRUE(commands) << error;
    const std::vector<Kind> kinds = {
        Kind::Wait,         Kind::UntilScene,    Kind::UntilScene, Kind::UntilVisible,
        Kind::UntilVisible, Kind::Tap,           Kind::Touch,      Kind::Background,
        Kind::Foreground,   Kind::Away,          Kind::Video,      Kind::AnswerReview,
        Kind::AnswerShare,  Kind::AnswerMessage, Kind::CloseVideo, Kind::CloseInterstitial,
        Kind::Type,         Kind::Screenshot,    Kind::Nodes,      Kind::State,
        Kind::Read,         Kind::Quit};
    ASSERT_EQ(commands->size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ((*commands)[i].kind, kinds[i]) << i;
    const auto& c = *commands;
    EXPECT_EQ(c[0].line, 2);
    EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
    // The name main stands for scene type 4; the next command gives its type as the number 6 and,
    // having no within, gets the default bound.
    EXPECT_EQ(c[1].sceneType, 4);
    EXPECT_DOUBLE_EQ(c[1].seconds, 120);
    EXPECT_EQ(c[2].sceneType, 6);
    EXPECT_DOUBLE_EQ(c[2].seconds, ScriptParser::kDefaultUntilSeconds);
    EXPECT_EQ(c[3].target, "startButton");
    EXPECT_DOUBLE_EQ(c[3].seconds, 0.5);
    EXPECT_EQ(c[4].target, "a/b");
    EXPECT_DOUBLE_EQ(c[4].seconds, ScriptParser::kDefaultUntilSeconds);
    EXPECT_EQ(c[5].target, "//startButton");
    // The text kept for a command has its outer blanks dropped and inner runs of blanks made one.
    EXPECT_EQ(c[5].text, "tap //startButton");
    EXPECT_EQ(c[6].point, engine::Vec2(320, 566.5f));
    EXPECT_DOUBLE_EQ(c[9].seconds, 400 * 86400);
    EXPECT_EQ(c[10].videoOutcome, host::DesktopHost::VideoOutcome::Cancel);
    EXPECT_EQ(c[11].code, 2);
    EXPECT_EQ(c[12].code, 1);
    // Only the first blank after type is a separator; the second one and the pair before world
    // belong to the text. The blank at the line's end is dropped.
    EXPECT_EQ(c[16].target, " hello,  world") << "typed as written, up to the line's end";
    EXPECT_EQ(c[17].target, "room.png");
}

TEST(ScriptParserTest, ABadLineFailsTheWholeScriptNamingItsLineAndTheFault) {
    // The bound of 400 days is 34560000 s, so 34560001s is just over it. 106751991167d is the
    // largest count of days whose milliseconds still fit a signed 64-bit number, so the bound
    // itself has to catch it.
    const std::pair<const char*, const char*> bad[] = {
        {"jump", "unknown command \"jump\""},
        {"wait", "wait takes a duration"},
        {"wait 5", "\"5\" is not a duration"},
        {"wait 5s 6s", "wait takes a duration"},
        {"until main", "until takes \"scene TYPE\" or \"visible NAME\""},
        {"until visible", "until takes"},
        {"until visible a b", "until takes"},
        {"until visible button within never", "\"never\" is not a duration"},
        {"until scene lobby", "unknown scene type \"lobby\" (known: logo, prologue"},
        {"until scene 3", "unknown scene type \"3\""},
        {"until scene main within", "until takes"},
        {"until scene main after 5s", "until takes"},
        {"until scene main within soon", "\"soon\" is not a duration"},
        {"wait 106751991167d", "\"106751991167d\" is longer than 400 days"},
        {"away 401d", "\"401d\" is longer than 400 days"},
        {"until scene main within 34560001s", "is longer than 400 days"},
        {"tap", "tap takes a node name"},
        {"touch 1", "touch takes two coordinates"},
        {"touch a b", "touch takes two numbers"},
        {"video maybe", "video takes ok, fail or cancel"},
        {"answer dialog 1", "answer takes review or share"},
        {"answer review yes", "answer takes review or share"},
        {"answer message 1", "answer takes review or share"},
        {"type", "type takes the text to type"},
        {"state now", "state takes nothing more"},
        {"nodes all", "nodes takes nothing more"},
        {"screenshot", "screenshot takes a file name"},
    };
    for (const auto& [line, fault] : bad) {
        std::string error;
        EXPECT_FALSE(ScriptParser::parse(std::string("wait 1s\n# fine so far\n") + line + "\nquit\n", error))
            << line;
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
        EXPECT_NE(error.find(fault), std::string::npos) << line << " gave: " << error;
    }
}

}  // namespace
