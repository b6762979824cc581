/*
 * Short runs of the simulator are played through its command line and judged by the CSV table, the
 * chart script and the messages they leave. The content is a copy with much smaller gauges, so
 * that two days are enough for a story to open. Profile files that must be refused are tried on
 * the same tool, and the quoting in the chart script is tested directly, without a run.
 */
#include <engine/Json.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SimReport.h"
#include "TempFolder.h"
#include "ToolRun.h"

namespace {

// Two short visits a day: long enough for points and, on gauges a hundredth of the sample's, a story.
constexpr const char* kShortDaily =
    R"({"daily": {"visitHours": [9, 20], "minutesPerVisit": 3, "tapsPerMinute": 30, "chancesPerVisit": 1,
                  "videoShare": 0, "sharesPerDay": 0}})";

class SimRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.empty());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the tool opens it.
        std::ofstream(folder + "short.json") << kShortDaily;
        writeSmallGauges();
    }
    // The sample game with each character's gauge a hundredth of its points.
    void writeSmallGauges() const {
        namespace fs = std::filesystem;
        // The parent folder has to exist first, as the recursive copy creates just the last folder
        // of its target.
        fs::create_directories(folder + "content");
        fs::copy(fs::path(SPARVO_CONTENT_DIR) / "master", folder + "content/master",
                 fs::copy_options::recursive);
        const std::string setting = folder + "content/master/setting.json";
        picojson::value root;
        ASSERT_TRUE(engine::parseJson(root, read(setting)).empty());
        // These are references into root, so the changes made to the rows below end up in what is
        // serialised.
        auto& chara =
            root.get<picojson::object>()["tables"].get<picojson::object>()["chara"].get<picojson::object>();
        const auto& columns = chara["columns"].get<picojson::array>();
        // The position is looked up by name, because the rows are plain arrays in the order of the
        // columns. If the name is absent the index ends at the column count, and the check after
        // the loop stops here.
        size_t unlockCounts = 0;
        while (unlockCounts < columns.size() &&
               columns[unlockCounts].get<picojson::array>()[0].get<std::string>() != "unlockCounts")
            ++unlockCounts;
        ASSERT_LT(unlockCounts, columns.size());
        for (auto& row : chara["rows"].get<picojson::array>()) {
            picojson::value& count = row.get<picojson::array>()[unlockCounts];
            // Rounding down keeps the count a whole number: 300 becomes 3 and 850 becomes 8.
            count = picojson::value(std::floor(count.get<double>() / 100));
        }
        std::ofstream(setting) << root.serialize();
    }
    // Seed and output folder are the two things that vary between calls, so runs with equal seeds
    // can be compared file by file.
    ToolRun simulate(const std::string& out, const std::string& seed) const {
        return ToolRun::of(std::string(SPARVO_SIM_PATH) + " --days 2 --profile daily --profiles " + folder +
                           "short.json --content " + folder + "content --seed " + seed +
                           " --no-chart --out " + folder + out);
    }
    // A file that cannot be opened reads as an empty string, so callers notice it by the parse or
    // the row count that follows.
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Cells are split at each comma with no regard for quotes, which is enough for a table of
    // numbers and plain words. An empty cell at the end of a line is dropped, so that row comes
    // out one short.
    static std::vector<std::vector<std::string>> rows(const std::string& csv) {
        std::vector<std::vector<std::string>> table;
        std::istringstream lines(csv);
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> cells;
            std::istringstream fields(line);
            for (std::string cell; std::getline(fields, cell, ',');)
                cells.push_back(cell);
            table.push_back(cells);
        }
        return table;
    }
    TempFolder temp{"sparvo-sim-test"};
    const std::string& folder = temp.path();
};

TEST_F(SimRunTest, AShortRunRecordsEachVisitAndMidnightWithPointsAndStoriesRising) {
    const ToolRun run = simulate("a", "7");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("daily: 2 days, 4 visits"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("talk chances wasted at the cap: "), std::string::npos) << run.output;
    const auto table = rows(read(folder + "a/daily.csv"));
    ASSERT_EQ(table.size(), 1u + 1 + 4 + 2) << "header, start, four visits, two midnights";
    EXPECT_EQ(table[0], (std::vector<std::string>{"time", "day", "sample", "points", "care_point", "chara",
                                                  "part", "stage", "stories", "chances", "items", "fevers"}));
    // Each day has its visits at 9 and 20 and then its midnight, after a single start row. The
    // header is row 0 of the table, hence the i - 1 below.
    const std::vector<std::string> kinds = {"start", "visit", "visit",   "midnight",
                                            "visit", "visit", "midnight"};
    for (size_t i = 1; i < table.size(); ++i) {
        ASSERT_EQ(table[i].size(), 12u);
        EXPECT_EQ(table[i][2], kinds[i - 1]);
        // The start row has no row before it to compare with. Time must rise from row to row,
        // while points and stories may also stand still.
        if (i > 1) {
            EXPECT_GT(std::stol(table[i][0]), std::stol(table[i - 1][0]));
            EXPECT_GE(std::stol(table[i][3]), std::stol(table[i - 1][3]));
            EXPECT_GE(std::stoi(table[i][8]), std::stoi(table[i - 1][8]));
        }
    }
    EXPECT_EQ(table.back()[1], "2.0000");
    // The row by row comparison would accept a run in which nothing happens, so the end is also
    // compared with the start and has to be higher.
    EXPECT_GT(std::stol(table.back()[3]), std::stol(table[1][3]));
    EXPECT_GT(std::stoi(table.back()[8]), std::stoi(table[1][8])) << "a story the gauge opened was played";
    // The script is there even though --no-chart was passed. Gnuplot counts columns from 1, so 2:4
    // draws the points against the day.
    const std::string script = read(folder + "a/sim-chart.gp");
    EXPECT_NE(script.find("'" + folder + "a/daily.csv' using 2:4"), std::string::npos) << script;
    EXPECT_NE(script.find("set output '" + folder + "a/sim-chart.png'"), std::string::npos) << script;
}

TEST_F(SimRunTest, TheSameSeedPlaysTheSameRun) {
    // The output folders differ and the seed does not, so the two tables must agree to the last
    // byte.
    const ToolRun first = simulate("a", "3");
    const ToolRun second = simulate("b", "3");
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(read(folder + "a/daily.csv"), read(folder + "b/daily.csv"));
}

TEST_F(SimRunTest, ABadProfileFileEndsTheRunWithItsFault) {
    std::ofstream(folder + "bad.json") << R"({"daily": {"videoShare": 2}})";
    const ToolRun run = ToolRun::of(std::string(SPARVO_SIM_PATH) + " --profiles " + folder +
                                    "bad.json --out " + folder + "c");
    // Status 2 marks a faulty profile file, as distinct from the 1 of a missed target. The message
    // leads with the file's name and then gives the same path to the field that SimProfile
    // reports.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("bad.json: daily.videoShare: takes a number from 0 to 1, not 2"),
              std::string::npos)
        << run.output;
}

TEST_F(SimRunTest, AProfileFileThatIsNoRegularFileOrTooLargeIsRefusedUnread) {
    std::ofstream(folder + "huge.json").close();
    // Resizing extends the empty file to 1048577 bytes without writing them, one more than the
    // limit of 1048576. It needs an existing file, which is why one is created just before.
    std::filesystem::resize_file(folder + "huge.json", (1u << 20) + 1);
    // Reading /dev/zero would never come to an end, so the tool has to look at the kind of file
    // before it reads.
    const std::pair<std::string, const char*> cases[] = {
        {"/dev/zero", "/dev/zero: cannot be read: not a regular file"},
        {folder + "huge.json", "huge.json: cannot be read: larger than 1048576 bytes"},
    };
    for (const auto& [file, message] : cases) {
        const ToolRun run =
            ToolRun::of(std::string(SPARVO_SIM_PATH) + " --profiles " + file + " --out " + folder + "d");
        EXPECT_EQ(run.status, 2) << file;
        EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
    }
}

TEST(SimReport, TheChartScriptQuotesFileNamesForGnuplot) {
    // Both names hold a single quote, which gnuplot wants doubled inside a single-quoted string:
    // it's becomes it''s.
    const std::string script =
        SimReport::chartScript({{"casual", "it's/casual.csv", {{50, 75}}, "base's.csv"}}, "out.png", 30);
    // Column 9 of the run's table is stories, drawn against the day in column 2, while the
    // baseline's file is drawn from its columns 1 and 3. The pair 50 and 75 becomes a band over
    // the full height of the graph, and the 30 sets the end of the x axis.
    EXPECT_NE(script.find("'it''s/casual.csv' using 2:9 skip 1 with steps"), std::string::npos) << script;
    EXPECT_NE(script.find("'base''s.csv' using 1:3 skip 1 with steps"), std::string::npos) << script;
    EXPECT_NE(script.find("rect from 50, graph 0 to 75, graph 1"), std::string::npos) << script;
    EXPECT_NE(script.find("set xrange [0:30]"), std::string::npos);
}

}  // namespace
