/*
 * Numbers in a master file are changed in place from a short description of what may vary. That
 * takes two steps: fromJson() reads the description and finds faults in its form, then bind()
 * looks the names up in the content and finds those that do not fit. After that, apply() takes one
 * value for each entry and returns the new text of the files by name, leaving the disk alone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FitSpace.h"
#include "TempFolder.h"
#include "TextFile.h"

namespace {

// A master source as the designer lays it out: a row a line, reals with their point.
constexpr const char* kSetting = R"({
  "version": 1,
  "tables": {
    "chara": {
      "columns": [["charaId", "INTEGER PRIMARY KEY NOT NULL"], ["unlockCounts", "INTEGER NOT NULL"],
                  ["skill_name", "TEXT NOT NULL"]],
      "rows": [
        [1, 300, "ハル, \"の\" [1]"],
        [2, 800, "ソラ"]
      ]
    },
    "stage": {
      "columns": [["stageId", "INTEGER PRIMARY KEY NOT NULL"], ["item_Interval_normal", "REAL NOT NULL"]],
      "rows": [[1, 10.0], [3, 8.0]]
    }
  }
}
)";

class FitSpaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.path().empty());
        std::filesystem::create_directories(temp.path() + "master");
        ASSERT_TRUE(TextFile::write(temp.path() + "master/setting.json", kSetting));
    }
    // Both steps must succeed before the space can be used, so a test that gets one from here can
    // go straight to apply().
    FitSpace spaceOf(const std::string& text) {
        std::string error;
        auto space = FitSpace::fromJson(text, error);
        EXPECT_TRUE(space) << error;
        EXPECT_EQ(space->bind(temp.path()), "");
        return *space;
    }
    TempFolder temp{"sparvo-fit-space"};
};

TEST_F(FitSpaceTest, ValuesGoInPlaceAndTheRestOfTheFileStaysAsWritten) {
    // A scale multiplies the column's number in each row, while a range gives the number itself.
    // The [3] picks the row by its key, not by its position.
    const FitSpace space = spaceOf(
        R"({"chara.unlockCounts": {"scale": [0.5, 4]}, "stage.item_Interval_normal[3]": {"range": [2, 30]}})");
    // A scale starts at 1 whatever the column holds, and a range starts at the number in the file,
    // here the 8.0 of stage 3.
    EXPECT_EQ(space.current(), (std::vector<double>{1, 8}));
    const std::string patched = space.apply({1.5, 12.25}).at("setting.json");
    std::string expected = kSetting;
    // The expected text is the source with three spots changed: 300 and 800 times 1.5 give 450 and
    // 1200, and 8.0 becomes 12.25. Comparing whole texts also covers the name with escaped quotes,
    // a comma and a bracket, which must not be mistaken for the end of a cell.
    for (const auto& [from, to] : {std::pair{"[1, 300,", "[1, 450,"}, std::pair{"[2, 800,", "[2, 1200,"},
                                   std::pair{"[3, 8.0]", "[3, 12.25]"}})
        expected.replace(expected.find(from), std::string(from).size(), to);
    EXPECT_EQ(patched, expected);
    // Applying the current values must give back the source byte for byte, so 8 has to be written
    // as 8.0 again.
    EXPECT_EQ(space.apply(space.current()).at("setting.json"), kSetting);
    EXPECT_EQ(space.describe({1.5, 12.25}),
              "  chara.unlockCounts x1.5\n  stage.item_Interval_normal[3] 12.25\n");
}

TEST_F(FitSpaceTest, AWholeColumnGetsWholeNumbersAndARealOneKeepsItsPoint) {
    const FitSpace space = spaceOf(R"({"chara.unlockCounts[2]": {"range": [100, 900]},
                                       "stage.item_Interval_normal": {"range": [1, 30]}})");
    // The column's type decides the form: 432.6 is rounded to 433 for the INTEGER column, and 20
    // becomes 20.0 for the REAL one. The stage entry names no row, so both stages get it.
    const std::string patched = space.apply({432.6, 20}).at("setting.json");
    EXPECT_NE(patched.find("[2, 433, \"ソラ\"]"), std::string::npos) << patched;
    EXPECT_NE(patched.find("[1, 300,"), std::string::npos) << "another row keeps its number";
    EXPECT_NE(patched.find("[[1, 20.0], [3, 20.0]]"), std::string::npos) << patched;
}

TEST_F(FitSpaceTest, ANameOrRangeThatDoesNotFitSaysSo) {
    // These fail without looking at any content. A scale has to start above 0, and a range must
    // ascend.
    const std::pair<const char*, const char*> unreadable[] = {
        {"{}", "takes an object of numbers to vary"},
        {R"({"unlockCounts": {"range": [1, 2]}})", "unlockCounts: names TABLE.COLUMN"},
        {R"({"chara.unlockCounts": {"range": [2, 1]}})", "takes a range LOW below HIGH"},
        {R"({"chara.unlockCounts": {"scale": [0, 2]}})", "LOW above 0"},
        {R"({"chara.unlockCounts": {"steps": [1, 2]}})", "takes {\"range\""},
    };
    for (const auto& [text, expected] : unreadable) {
        std::string error;
        EXPECT_FALSE(FitSpace::fromJson(text, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << " gave: " << error;
    }
    // These read well and fail only against the content: chara has no speed column, and its keys
    // are 1 and 2, so [9] matches no row.
    const std::pair<const char*, const char*> unbound[] = {
        {R"({"chara.speed": {"range": [1, 2]}})", "chara.speed: no such column"},
        {R"({"chara.unlockCounts[9]": {"range": [1, 2]}})", "no row of chara in setting.json"},
    };
    for (const auto& [text, expected] : unbound) {
        std::string error;
        auto space = FitSpace::fromJson(text, error);
        ASSERT_TRUE(space) << error;
        EXPECT_NE(space->bind(temp.path()).find(expected), std::string::npos) << text;
    }
}

}  // namespace
