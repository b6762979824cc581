// The parse in steps against the parse in one pass: the same spec map, or the same error, whatever
// the size of the steps and wherever the text breaks off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataModel/ParseCenter.h"

namespace {

const std::string kTalk =
    R"([{"num":2,"key_0":"talkId","key_1":"title"},)"
    R"({"num":2,"key_0":"INTEGER PRIMARY KEY NOT NULL","key_1":"TEXT NOT NULL"},)"
    R"({"key_0":1,"key_1":"a \"quoted\" \u00e9 talk"},{"key_1":"second","key_0":"2","extra":[1,{"x":null}]}])";
const std::string kDetail =
    R"([{"num":1,"key_0":"id"},{"num":1,"key_0":"INTEGER PRIMARY KEY NOT NULL"},{"key_0":7}])";

struct Outcome {
    ParseCenter::SpecMap specs;
    std::string error;
};

Outcome inOnePass(const std::string& text) {
    ParseCenter center(kMasterTypeTalk);
    center.dataParse(text.data(), text.size());
    return {center.getSpecMap(), center.getError()};
}

Outcome inSteps(const std::string& text, std::size_t bytes, int& steps) {
    ParseCenter center(kMasterTypeTalk);
    center.beginParse(std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end()));
    // The call that returns true ends the loop without entering its body, so the count starts at
    // one: false, false, true makes three steps.
    steps = 1;
    while (!center.parseStep(bytes))
        ++steps;
    return {center.getSpecMap(), center.getError()};
}

void expectSameOutcome(const std::string& text) {
    const Outcome once = inOnePass(text);
    // A budget of 1 asks for as many pauses as the parser can make, 7 and 64 put them in other
    // places, and one byte more than the text covers it whole. That last size is also above zero
    // for an empty text.
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{7}, std::size_t{64}, text.size() + 1}) {
        SCOPED_TRACE(text + " in steps of " + std::to_string(bytes) + " bytes");
        int steps = 0;
        const Outcome stepped = inSteps(text, bytes, steps);
        EXPECT_EQ(stepped.error, once.error);
        EXPECT_EQ(stepped.specs, once.specs);
    }
}

TEST(SteppedParseTest, EveryTextParsesAsInOnePass) {
    const std::vector<std::string> texts = {
        R"({"gameMaster":{"talk":)" + kTalk + R"(,"talk_detail":)" + kDetail + "}}",
        " \n{ \"before\" : [1, {\"a\": \"}\"}], \"gameMaster\" :\t{ \"story\": {\"skipped\": true}, \"talk\" "
        ": " +
            kTalk + " , \"talk_detail\" : " + kDetail + " } , \"after\": null } trailing",
        // A table given twice: the second one counts.
        R"({"gameMaster":{"talk":[{"num":0},{"num":0}],"talk_detail":)" + kDetail + R"(,"talk":)" + kTalk +
            "}}",
        R"({"gameMaster":{"talk":)" + kTalk + R"(,"talk_detail":)" + kDetail + R"(},"gameMaster":{}})",
        R"({"gameMaster":{}})",
        R"({})",
        R"([])",
        R"({"gameMaster":[]})",
        R"({"gameMaster":{"talk":{},"talk_detail":)" + kDetail + "}}",
        R"({"gameMaster":{"talk":[{"num":0}],"talk_detail":)" + kDetail + "}}",
        R"({"gameMaster":{"talk":)" + kTalk +
            R"(,"talk_detail":[{"num":1,"key_0":"id"},{"num":1,"key_0":"x"},{}]}})",
        R"({"gameMaster":{"talk":)" + kTalk + R"(,"talk_detail":)" + kDetail + ",}}",
        R"({"gameMaster":{"talk":)" + kTalk +
            R"(,"talk_detail":[{"num":1,"key_0":"id"},{"num":1,"key_0":"x"},]}})",
        R"({"gameMaster":{"talk" )" + kTalk + "}}",
        R"({"gameMaster":{"talk":)" + kTalk + R"( "talk_detail":)" + kDetail + "}}",
        R"({gameMaster:{}})",
        R"({"skipped": tru, "gameMaster":{}})",
    };
    for (const std::string& text : texts)
        expectSameOutcome(text);
    // Agreement alone would also hold if both ways failed alike, so the texts meant to be valid
    // must give no error. They are found by index, so they have to stay in front, and the bound
    // has to grow with them.
    for (size_t parsed = 0; parsed < 3; ++parsed)
        EXPECT_EQ(inOnePass(texts[parsed]).error, "") << texts[parsed];
}

TEST(SteppedParseTest, ATextBrokenOffAnywhereFailsAsInOnePass) {
    const std::string text = R"({"gameMaster":{"talk":)" + kTalk + R"(,"talk_detail":)" + kDetail + "}}";
    // Stops short of the full length, so each cut lacks at least the last brace and has to fail;
    // length 0 is the empty text.
    for (std::size_t length = 0; length < text.size(); ++length) {
        const std::string cut = text.substr(0, length);
        SCOPED_TRACE(cut);
        int steps = 0;
        const Outcome stepped = inSteps(cut, 1, steps);
        EXPECT_FALSE(stepped.error.empty());
        EXPECT_EQ(stepped.error, inOnePass(cut).error);
        // A cut inside talk_detail comes after a complete talk table, and even that table must not
        // be handed out beside an error.
        EXPECT_TRUE(stepped.specs.empty());
    }
}

TEST(SteppedParseTest, AStepReadsAboutTheBytesItIsGiven) {
    std::string rows;
    for (int i = 0; i < 1000; ++i)
        rows += R"(,{"key_0":)" + std::to_string(i) + R"(,"key_1":"a line of a talk"})";
    const std::string text = R"({"gameMaster":{"talk":[{"num":2,"key_0":"talkId","key_1":"title"},)"
                             R"({"num":2,"key_0":"INTEGER PRIMARY KEY NOT NULL","key_1":"TEXT NOT NULL"})" +
                             rows + R"(],"talk_detail":)" + kDetail + "}}";
    int steps = 0;
    const Outcome stepped = inSteps(text, 4096, steps);
    EXPECT_TRUE(stepped.error.empty()) << stepped.error;
    EXPECT_EQ(stepped.specs.at(ParseCenter::detailName("talk")).size(), 1000u);
    // The text is some 41,130 bytes, so the division gives 10 and the expected count is 11, with
    // about 170 bytes left for the last step. The margin is narrow: steps that each overran their
    // budget by 20 bytes would finish in ten.
    EXPECT_EQ(steps, static_cast<int>(text.size() / 4096) + 1);
}

}  // namespace
