#include <engine/ChromiumBrowser.h>
#include <engine/Json.h>

#include <fstream>

#include "../scenario/ScenarioFixture.h"

namespace {

// The album played with the real programs as CI plays them: sparvo-play, its content server with
// the wall page, and sparvo-db to give the save some progress.
class AlbumScenarioTest : public ScenarioFixture {
protected:
    ToolRun set(const std::string& what) const {
        return ToolRun::of(std::string(SPARVO_DB_TOOL) + " --data " + data + " set " + what);
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string album(const picojson::value& state, const char* key) {
        if (!state.contains("album"))
            return "no album";
        const picojson::value& value = state.get("album").get(key);
        return value.is<picojson::null>() ? "null" : value.to_str();
    }
};

TEST_F(AlbumScenarioTest, FromTheRoomThroughEveryTabAReplayTheSettingsAndTheWallAndBack) {
    setUpPlayer();
    // The second talk played, the first story seen.
    for (const char* progress :
         {"playerTalk 2 count=1", "playerStory 1 storyId=3 routeId=1003 isWatched=1"}) {
        const ToolRun done = set(progress);
        ASSERT_EQ(done.status, 0) << progress << ": " << done.output;
    }

    const std::string hostLog = data + "host.jsonl";
    const ToolRun run = play(scenario("album.play"), "--host-log " + hostLog);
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
    // The wall's page came from the content server and showed in the browser; the tap on a store
    // link of it reached the host's browser.
    if (engine::ChromiumBrowser::find("").empty())
        GTEST_SKIP() << "no chromium on the PATH: the wall page is not rendered";
    EXPECT_EQ(run.output.find("did not load"), std::string::npos) << run.output;
    std::vector<std::string> opened;
    std::ifstream log(hostLog);
    for (std::string line; std::getline(log, line);) {
        picojson::value call;
        ASSERT_EQ(engine::parseJson(call, line), "") << line;
        if (call.get("method").to_str() == "onLaunchBrowser")
            opened.push_back(call.get("args").get(0).to_str());
    }
    ASSERT_EQ(opened.size(), 1u) << run.output;
    const std::string page = readFile(std::string(SPARVO_CONTENT_DIR) + "/web/wall/index.html");
    EXPECT_TRUE(opened[0].starts_with("market://")) << opened[0];
    EXPECT_NE(page.find("href=\"" + opened[0] + "\""), std::string::npos) << opened[0];
}

}  // namespace
