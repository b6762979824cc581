/*
 * The tool's search for better content values is run from end to end, once within a single command
 * and once split into plan, batch and collect. The inputs are a targets file and a file naming the
 * numbers to vary, both written anew for each test. The tests hold whichever candidate wins: they
 * check the form of the proposal and that it can be repeated, not its values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "TextFile.h"
#include "ToolRun.h"

namespace {

// One casual day: short enough to play a few candidates, long enough that the numbers move stories.
constexpr const char* kTargets =
    R"({"days": 1, "seed": 1, "profiles": {"casual": {"lastStoryDay": [0.6, 0.9], "longestGapDays": 1}}})";
// The factor starts at 1, the content as it is, so a candidate can raise the counts but not lower
// them.
constexpr const char* kVary = R"({"chara.unlockCounts": {"scale": [1, 40]}})";

class FitRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.empty());
        ASSERT_TRUE(TextFile::write(folder + "targets.json", kTargets));
        ASSERT_TRUE(TextFile::write(folder + "vary.json", kVary));
    }
    // The seed is fixed, so two calls search the same candidates. The work folder is a parameter
    // so that a second call starts in a folder of its own.
    ToolRun fit(const std::string& work, const std::string& more = "") const {
        return ToolRun::of(std::string(SPARVO_SIM_PATH) + " --fit " + folder + "targets.json --vary " +
                           folder + "vary.json --candidates 4 --round 2 --jobs 2 --seed 5 --work " + folder +
                           work + " " + more);
    }
    TempFolder temp{"sparvo-fit-run"};
    const std::string& folder = temp.path();
};

TEST_F(FitRunTest, TheProposalIsAPatchToTheContentSourcesThatTheSameSeedProposesAgain) {
    const ToolRun first = fit("a", "--patch " + folder + "proposal.diff");
    ASSERT_NE(first.output.find("proposal: candidate-"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("candidate-000: "), std::string::npos) << "the content as it is plays first";
    EXPECT_NE(first.output.find("candidate-003: "), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("casual   last story"), std::string::npos) << first.output;
    const auto diff = TextFile::read(folder + "proposal.diff");
    ASSERT_TRUE(diff);
    // When the unchanged content wins there is nothing to patch, so the diff is looked at only if
    // another candidate was proposed.
    if (first.output.find("the content as it is: no change") == std::string::npos) {
        // Searching backwards from position 0 can match at the very start alone, so this tests
        // what the diff begins with.
        EXPECT_EQ(diff->rfind("--- a/content/master/setting.json\n+++ b/content/master/setting.json\n", 0),
                  0u)
            << *diff;
        // The dry run shows that the patch fits without touching the sources, and -p1 strips the
        // a/ and b/ in front of the paths.
        const ToolRun applies = ToolRun::of("patch --dry-run -p1 -d " + std::string(SPARVO_SOURCE_DIR) +
                                            " < " + folder + "proposal.diff");
        EXPECT_EQ(applies.status, 0) << applies.output;
    }
    const ToolRun again = fit("b");
    // The output is compared from the proposal on, and the lines before it may differ. If the word
    // were absent, substr would throw and fail the test.
    const auto proposal = [](const std::string& output) { return output.substr(output.find("proposal: ")); };
    EXPECT_EQ(proposal(again.output), proposal(first.output));
    // The two statuses are compared with each other and not with 0, as the proposal need not meet
    // the targets.
    EXPECT_EQ(again.status, first.status);
}

TEST_F(FitRunTest, AVaryFileNamingNoColumnOfTheContentIsRefused) {
    // This replaces the file from SetUp. The range itself is well formed, so the fault shows up
    // only when the name is looked up in the content.
    ASSERT_TRUE(TextFile::write(folder + "vary.json", R"({"chara.speed": {"range": [1, 2]}})"));
    const ToolRun run = fit("c");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("sparvo-sim: chara.speed: no such column"), std::string::npos) << run.output;
}

// The README's local example of handing the candidates to a batch system: plan, GNU parallel, collect.
TEST_F(FitRunTest, PlannedCandidatesRunByGnuParallelAreCollectedIntoTheProposal) {
    // Planning and collecting share these arguments, so both steps speak of the same three
    // candidates.
    const std::string common = std::string(SPARVO_SIM_PATH) + " --fit " + folder + "targets.json --vary " +
                               folder + "vary.json --candidates 3 --seed 5 ";
    const ToolRun plan = ToolRun::of(common + "--plan " + folder + "plan");
    ASSERT_EQ(plan.status, 0) << plan.output;
    EXPECT_NE(plan.output.find("planned 3 candidates"), std::string::npos) << plan.output;
    const auto commands = TextFile::read(folder + "plan/commands.txt");
    ASSERT_TRUE(commands);
    EXPECT_EQ(std::count(commands->begin(), commands->end(), '\n'), 3) << *commands;

    // GNU parallel takes one command from each line of its input and exits with 0 only if none of
    // them failed, so the results are complete before they are collected.
    const ToolRun batch = ToolRun::of("parallel --will-cite --jobs 2 < " + folder + "plan/commands.txt");
    EXPECT_EQ(batch.status, 0) << batch.output;
    const ToolRun collected = ToolRun::of(common + "--collect " + folder + "plan");
    EXPECT_NE(collected.output.find("collected 3 of 3 candidates"), std::string::npos) << collected.output;
    EXPECT_NE(collected.output.find("proposal: candidate-"), std::string::npos) << collected.output;
}

}  // namespace
