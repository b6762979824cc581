/*
 * Each test plays the simulator tool against a private copy of the content and judges it by exit
 * status and printed text. SetUp plays an untouched run named base, whose pacing.json compare()
 * later hands to another run, so base has to come first. A run reads targets.json and the content
 * folder as it finds them, so a test changes those files between two runs and looks at what the
 * next one says.
 */
#include <gtest/gtest.h>

#include <engine/Json.h>

#include <filesystem>
#include <string>

#include "FitSpace.h"
#include "JsonSpans.h"
#include "TempFolder.h"
#include "TextFile.h"
#include "ToolRun.h"

namespace {

// Two casual days of a copy of the sample's content, against a baseline of the content as it is.
class BalanceRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.empty());
        std::filesystem::create_directories(folder + "content");
        std::filesystem::copy(std::string(SPARVO_SOURCE_DIR) + "/content/master", folder + "content/master",
                              std::filesystem::copy_options::recursive);
        // A gap cannot be longer than the 2 days played, so this target holds whatever the content
        // is. A later status of 1 with this file therefore comes from the comparison, not from the
        // check.
        ASSERT_TRUE(
            TextFile::write(folder + "targets.json",
                            R"({"days": 2, "seed": 1, "profiles": {"casual": {"longestGapDays": 2}}})"));
        const ToolRun base = play("base");
        ASSERT_EQ(base.status, 0) << base.output;
    }
    ToolRun play(const std::string& out, const std::string& more = "") const {
        return ToolRun::of(std::string(SPARVO_SIM_PATH) + " --content " + folder +
                           "content --profile casual --check " + folder + "targets.json --no-chart --out " +
                           folder + out + " " + more);
    }
    // The run still passes --check through play(), so the targets and the baseline both count
    // towards its status.
    ToolRun compare(const std::string& out) const {
        return play(out, "--compare " + folder + "base/pacing.json --tolerance 0.25 --points-tolerance 0.05");
    }
    // The first story line's words, changed in place as a writer would.
    void editATalkLine() const {
        // The JSON is parsed just to find the position of the word column. The edit itself is made
        // in the raw text, so the other bytes of the file stay as they were.
        const std::string file = folder + "content/master/story.json";
        std::string text = *TextFile::read(file);
        picojson::value root;
        ASSERT_EQ(engine::parseJson(root, text), "");
        const picojson::array& columns =
            root.get("tables").get("story_talkDetail").get("columns").get<picojson::array>();
        size_t word = 0;
        while (word < columns.size() && columns[word].get(0).to_str() != "word")
            ++word;
        // The spans are offsets into this very text and go stale once it is changed, which is why
        // one cell is taken and one replacement made.
        const auto rows = JsonSpans::rowCells(text, "story_talkDetail");
        // If no column is called word, the index has run on to the column count, and this check
        // stops the helper before it reaches past the row's cells.
        ASSERT_TRUE(rows && !rows->empty() && rows->front().size() > word);
        const JsonSpans::Span cell = rows->front()[word];
        // The new words bring their own quotes, since the span covers the whole JSON string.
        text.replace(cell.offset, cell.length, "\"言い直した一行。\"");
        ASSERT_TRUE(TextFile::write(file, text));
    }
    // This has to stay above folder, which binds to its path: members are initialised in the order
    // they are declared.
    TempFolder temp{"sparvo-balance-run"};
    const std::string& folder = temp.path();
};

TEST_F(BalanceRunTest, TheCheckPrintsItsTableAndAMissFailsTheRun) {
    const ToolRun held = play("held");
    EXPECT_EQ(held.status, 0) << held.output;
    EXPECT_NE(held.output.find("casual   longest gap  at most 2 days"), std::string::npos) << held.output;
    ASSERT_TRUE(
        TextFile::write(folder + "targets.json",
                        R"({"days": 2, "seed": 1, "profiles": {"casual": {"lastStoryDay": [1.8, 2]}}})"));
    // Content and seed are those of the held run, so the new range of day 1.8 to 2 for the last
    // story is what turns status 0 into 1.
    const ToolRun missed = play("missed");
    EXPECT_EQ(missed.status, 1) << missed.output;
    EXPECT_NE(missed.output.find("missed\n"), std::string::npos) << missed.output;
}

TEST_F(BalanceRunTest, AnEditedLinePassesTheBaselineAndARetunedThresholdShows) {
    editATalkLine();
    const ToolRun edited = compare("edited");
    EXPECT_EQ(edited.status, 0) << edited.output;
    EXPECT_NE(edited.output.find("within the tolerances of the baseline"), std::string::npos)
        << edited.output;

    std::string error;
    auto space = FitSpace::fromJson(R"({"chara.unlockCounts": {"scale": [1, 3]}})", error);
    ASSERT_TRUE(space) << error;
    ASSERT_EQ(space->bind(folder + "content"), "");
    // The space has one entry, so one value is passed: factor 2 doubles each unlockCounts, for
    // example 300 to 600. The line edited above stays edited, but it passed by itself, so the move
    // reported next is due to the factor.
    for (const auto& [file, text] : space->apply({2}))
        ASSERT_TRUE(TextFile::write(folder + "content/master/" + file, text));
    const ToolRun retuned = compare("retuned");
    EXPECT_EQ(retuned.status, 1) << retuned.output;
    EXPECT_NE(retuned.output.find("casual: moved\n"), std::string::npos) << retuned.output;
    EXPECT_NE(retuned.output.find("beyond the tolerance\n"), std::string::npos) << retuned.output;
}

}  // namespace
