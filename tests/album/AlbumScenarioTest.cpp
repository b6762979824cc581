#include <engine/Json.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ToolRun.h"

namespace {

constexpr const char* kStart = "2027-06-15T09:00:00+09:00";

// The album played with the real programs as CI plays them: sparvo-play, its content server with
// the wall page, and sparvo-db to give the save some progress.
class AlbumScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/sparvo-album-XXXXXX";
        data = std::string(mkdtemp(pattern)) + "/";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }
    ToolRun play(const std::string& script) const {
        return ToolRun::of(std::string(SPARVO_PLAY_PATH) + " --headless --data " + data + " --start " +
                           kStart + " --script " + script);
    }
    ToolRun set(const std::string& what) const {
        return ToolRun::of(std::string(SPARVO_DB_TOOL) + " --data " + data + " set " + what);
    }
    static std::vector<picojson::value> states(const std::string& output) {
        std::vector<picojson::value> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) {
            picojson::value state;
            if (line.starts_with("{") && engine::parseJson(state, line).empty())
                lines.push_back(state);
        }
        return lines;
    }
    static std::string album(const picojson::value& state, const char* key) {
        if (!state.contains("album"))
            return "no album";
        const picojson::value& value = state.get("album").get(key);
        return value.is<picojson::null>() ? "null" : value.to_str();
    }

    std::string data;
};

TEST_F(AlbumScenarioTest, FromTheRoomThroughEveryTabAReplayTheSettingsAndTheWallAndBack) {
    const std::string boot = data + "boot.play";
    std::ofstream(boot) << "until scene prologue within 60s\n";
    const ToolRun first = play(boot);
    ASSERT_EQ(first.status, 0) << first.output;
    for (const char* progress : {"player 1 stageId=3 tutorialPhase=6 part=1", "playerTalk 2 count=1",
                                 "playerStory 1 storyId=3 routeId=1003 isWatched=1"}) {
        const ToolRun done = set(progress);
        ASSERT_EQ(done.status, 0) << progress << ": " << done.output;
    }

    const ToolRun run = play(std::string(SPARVO_ALBUM_SCENARIO_DIR) + "/album.play");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto lines = states(run.output);
    ASSERT_EQ(lines.size(), 8u) << run.output;
    struct Expected {
        const char* scene;
        const char* tab;
        const char* popup;
    };
    // The second character's cell is locked and opens nothing; the replay comes back to the story tab.
    const Expected expected[] = {
        {"album", "chance", "null"},    {"album", "chance", "chance"},    {"album", "history", "null"},
        {"album", "story", "story"},    {"album", "story", "null"},       {"album", "story", "wall"},
        {"album", "story", "settings"}, {"main", "no album", "no album"},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const picojson::value& state = lines[i];
        EXPECT_EQ(state.get("scene").to_str(), expected[i].scene);
        EXPECT_EQ(album(state, "tab"), expected[i].tab);
        EXPECT_EQ(album(state, "popup"), expected[i].popup);
    }
    // The wall's page came from the content server, beside the packages.
    EXPECT_NE(run.output.find("sparvo-play: download wall/index.html: 200"), std::string::npos) << run.output;
}

}  // namespace
