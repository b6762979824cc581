#include <gtest/gtest.h>

#include <engine/Json.h>

namespace {

std::string nested(const std::string& open, const std::string& close, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += "1";
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Outside answers reach the parser unchecked: nesting deep enough to exhaust the stack is an
// error, not a crash, for objects as for arrays.
TEST(JsonTest, DeepNestingIsAnErrorNotACrash) {
    for (const auto& [open, close] : {std::pair{"{\"a\":", "}"}, std::pair{"[", "]"}}) {
        picojson::value value;
        EXPECT_NE(engine::parseJson(value, nested(open, close, 200000)), "") << open;
        EXPECT_TRUE(value.is<picojson::null>());
        EXPECT_EQ(engine::parseJson(value, nested(open, close, 50)), "") << open;
    }
    picojson::value value;
    EXPECT_EQ(engine::parseJson(value, "[\"" + std::string(500, '[') + "\\\"\"]"), "");
}

TEST(JsonTest, NumbersBeyondDoubleAreAnError) {
    picojson::value value;
    EXPECT_NE(engine::parseJson(value, "[1e999]"), "");
}

}  // namespace
