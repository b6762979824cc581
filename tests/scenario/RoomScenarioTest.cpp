#include <engine/Json.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ScenarioFixture.h"

namespace {

// The sample game as the scenario plays it: the first character's gauge span and what each item
// earns when tended (a listener's baseCarePoint is a percentage of the span).
struct SampleGame {
    double span = 0;
    int itemMax = 0;
    std::map<int, double> points;
};

SampleGame readSampleGame() {
    auto rows = [](const char* table) { return ScenarioFixture::contentRows("setting", table); };
    SampleGame game;
    game.span = rows("chara").at(0).at("unlockCounts").get<double>();
    for (const auto& stage : rows("stage")) {
        if (stage.at("stageId").get<double>() == 3)
            game.itemMax = static_cast<int>(stage.at("item_max").get<double>());
    }
    for (const auto& item : rows("item")) {
        const double base = item.at("baseCarePoint").get<double>();
        const bool listener = item.at("rarity").get<std::string>().find('E') != std::string::npos;
        game.points[static_cast<int>(item.at("itemId").get<double>())] =
            listener ? std::floor(static_cast<float>(game.span) * (static_cast<float>(base) / 100.0f)) : base;
    }
    return game;
}

class RoomScenarioTest : public ScenarioFixture {
protected:
    static const picojson::value* itemNamed(const picojson::value& room, const std::string& name) {
        for (const auto& item : room.get("items").get<picojson::array>()) {
            if (item.get("name").get<std::string>() == name)
                return &item;
        }
        return nullptr;
    }
};

TEST_F(RoomScenarioTest, APlayerAtStageThreePlaysTheRoom) {
    const SampleGame game = readSampleGame();
    // Every talk chance used, the last one back in 45 minutes.
    ASSERT_NO_FATAL_FAILURE(setUpPlayer("talkCount=3 talkRecoverAt=" + std::to_string(kStartEpoch + 2700)));

    const ToolRun run = play(scenario("room.play"));
    ASSERT_EQ(run.status, 0) << run.output;
    const auto lines = states(run.output);
    ASSERT_EQ(lines.size(), 5u) << run.output;
    for (const auto& state : lines)
        ASSERT_TRUE(state.contains("roomScene")) << state.serialize();
    auto room = [&](size_t i) -> const picojson::value& { return lines[i].get("roomScene"); };

    EXPECT_EQ(room(0).get("stageId").get<double>(), 3);
    EXPECT_EQ(room(0).get("charaId").get<double>(), 1);
    EXPECT_EQ(room(0).get("carePoint").get<double>(), 0);
    EXPECT_EQ(room(0).get("talk").get("remaining").get<double>(), 0);
    EXPECT_EQ(room(0).get("talk").get("refillAt").get<double>(), kStartEpoch + 2700);
    EXPECT_EQ(room(0).get("talk").get("refillIn").get<double>(),
              kStartEpoch + 2700 - lines[0].get("now").get<double>());

    // The video refilled every talk chance and used one video chance.
    EXPECT_EQ(room(1).get("talk").get("remaining").get<double>(), 3) << room(1).serialize();
    EXPECT_EQ(room(1).get("talk").get("refillIn").get<double>(), 0);
    EXPECT_EQ(room(1).get("video").get("remaining").get<double>(),
              room(1).get("video").get("max").get<double>() - 1);
    EXPECT_GT(room(1).get("video").get("refillIn").get<double>(), 0);  // the coming midnight

    const picojson::value* appeared = itemNamed(room(2), "garbage_1");
    ASSERT_NE(appeared, nullptr) << room(2).serialize();
    const int itemId = static_cast<int>(appeared->get("id").get<double>());
    ASSERT_TRUE(game.points.count(itemId)) << itemId;

    const double points = game.points.at(itemId);
    EXPECT_EQ(itemNamed(room(3), "garbage_1"), nullptr) << room(3).serialize();
    EXPECT_EQ(room(3).get("carePoint").get<double>(), points);
    EXPECT_EQ(room(3).get("totalCarePoint").get<double>(), points);
    EXPECT_NEAR(room(3).get("gaugePercent").get<double>(), points * 100 / game.span, 1e-4);
    EXPECT_EQ(lines[3].get("player").get("totalCareCount").get<double>(), 1);

    EXPECT_EQ(room(4).get("items").get<picojson::array>().size(), static_cast<size_t>(game.itemMax))
        << room(4).serialize();
    EXPECT_EQ(room(4).get("carePoint").get<double>(), points);
}

TEST_F(RoomScenarioTest, AShareFromTheCameraStartsTheDaysFever) {
    ASSERT_NO_FATAL_FAILURE(setUpPlayer());
    const ToolRun run = play(scenario("share.play"));
    ASSERT_EQ(run.status, 0) << run.output;
    const auto lines = states(run.output);
    ASSERT_EQ(lines.size(), 2u) << run.output;

    const picojson::value& sheet = lines[0];
    EXPECT_EQ(sheet.get("share").get("service").get<std::string>(), "line") << sheet.serialize();
    EXPECT_EQ(sheet.get("share").get("outbox").get<double>(), 0);
    EXPECT_TRUE(sheet.get("player").get("isDailyShared").get<bool>());

    const picojson::value& shared = lines[1];
    EXPECT_TRUE(shared.get("flags").get("isFever").get<bool>()) << shared.serialize();
    EXPECT_TRUE(shared.get("share").get("popup").is<picojson::null>());
    EXPECT_FALSE(shared.get("share").get("answerPending").get<bool>());
    EXPECT_EQ(shared.get("share").get("outbox").get<double>(), 1);
    EXPECT_FALSE(shared.get("player").get("isDailyShared").get<bool>());
}

// On the virtual clock the room's random draws and its items' wandering follow the run's start: the
// same save played twice from the same start fills the same room and draws the same pictures.
TEST_F(RoomScenarioTest, TheSameSaveFromTheSameStartPlaysTheSameRoomTwice) {
    const std::string first = data;
    std::vector<std::string> rooms;
    std::vector<std::string> pictures;
    for (const std::string& save : {first, first + "again/"}) {
        data = save;
        std::filesystem::create_directories(data);
        ASSERT_NO_FATAL_FAILURE(setUpPlayer());
        const std::string script = data + "room-twice.play";
        std::ofstream(script) << "until scene main within 60s\naway 2h\nwait 20s\nscreenshot " << data
                              << "room.png\nstate\n";
        const ToolRun run = play(script);
        data = first;
        ASSERT_EQ(run.status, 0) << run.output;
        const auto lines = states(run.output);
        ASSERT_EQ(lines.size(), 1u) << run.output;
        rooms.push_back(lines[0].get("roomScene").serialize());
        std::ifstream picture(save + "room.png", std::ios::binary);
        pictures.emplace_back(std::istreambuf_iterator<char>(picture), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(rooms[0].find("garbage_2"), std::string::npos) << rooms[0];
    EXPECT_EQ(rooms[0], rooms[1]);
    EXPECT_FALSE(pictures[0].empty());
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the two room pictures differ";
}

}  // namespace
