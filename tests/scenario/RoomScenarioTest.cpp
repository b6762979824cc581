/*
 * Plays scripted sessions in the room against the sample game and checks the state lines and files
 * they leave. Each test sets up a player in the save folder, runs a script through play(), splits
 * the output with states() and reads the lines by index. A script and its test must therefore
 * agree on how many states are printed and in what order. The exit status and the line count are
 * checked with fatal assertions before a line is indexed.
 */
#include <engine/Json.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SampleGame.h"
#include "ScenarioFixture.h"

namespace {

class RoomScenarioTest : public ScenarioFixture {
protected:
    // The pointer leads into `room`, so it is valid only while that state is kept. The first match
    // wins when names repeat, and null means that no item has the name.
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
    // The typed reads below need roomScene in each line, so a line without it ends the test here,
    // with the state printed.
    for (const auto& state : lines)
        ASSERT_TRUE(state.contains("roomScene")) << state.serialize();
    auto room = [&](size_t i) -> const picojson::value& { return lines[i].get("roomScene"); };

    EXPECT_EQ(room(0).get("stageId").get<double>(), 3);
    EXPECT_EQ(room(0).get("charaId").get<double>(), 1);
    EXPECT_EQ(room(0).get("carePoint").get<double>(), 0);
    EXPECT_EQ(room(0).get("talk").get("remaining").get<double>(), 0);
    EXPECT_EQ(room(0).get("talk").get("refillAt").get<double>(), kStartEpoch + 2700);
    // The wait is counted from the state's own clock: a state printed 10 seconds after the start
    // must show 2690.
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
    // The id comes from the state because the points to expect depend on it. JSON numbers are read
    // as doubles, hence the cast.
    const int itemId = static_cast<int>(appeared->get("id").get<double>());
    ASSERT_TRUE(game.items.count(itemId)) << itemId;

    const double points = game.itemPoints(itemId, 1, false);
    // The item is gone and has paid once. The player began at 0, so both totals equal the points
    // of this one item.
    EXPECT_EQ(itemNamed(room(3), "garbage_1"), nullptr) << room(3).serialize();
    EXPECT_EQ(room(3).get("carePoint").get<double>(), points);
    EXPECT_EQ(room(3).get("totalCarePoint").get<double>(), points);
    // The gauge is the share of the span in percent: 5 points of a span of 200 would show 2.5.
    EXPECT_NEAR(room(3).get("gaugePercent").get<double>(), points * 100 / game.span(1), 1e-4);
    EXPECT_EQ(lines[3].get("player").get("totalCareCount").get<double>(), 1);

    // The room has filled to its limit, and the arrivals alone paid nothing.
    EXPECT_EQ(room(4).get("items").get<picojson::array>().size(), static_cast<size_t>(game.itemMax))
        << room(4).serialize();
    EXPECT_EQ(room(4).get("carePoint").get<double>(), points);
}

// The sample game's listener 101 twice in the room: its first collection is announced by its
// card after its offer, its second is not.
TEST_F(RoomScenarioTest, AListenersCardFollowsItsFirstCollectionOnly) {
    // Both items carry itemId 101 and differ in tag and x, so the second collection is of the same
    // listener.
    ASSERT_NO_FATAL_FAILURE(setUpPlayer(
        R"('mainSceneItems=[{"tag":"1000","type":"0","rId":"0","itemId":"101","x":"180","y":"450","ZOrder":"686"},)"
        R"({"tag":"1001","type":"0","rId":"0","itemId":"101","x":"460","y":"450","ZOrder":"686"}]')"));
    const ToolRun run = play(scenario("listener.play"));
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string firstListing = run.output.substr(0, run.output.find("] tap btn_01"));
    // From the last node listing to the end of the output. The script has to print one, since
    // substr throws when rfind finds nothing.
    const std::string secondListing = run.output.substr(run.output.rfind("] nodes"));
    for (const char* node :
         {"popup_base/Text_title", "popup_base/thumb", "popup_base/btn_00", "popup_base/btn_01"})
        EXPECT_NE(firstListing.find(node), std::string::npos) << node;
    EXPECT_EQ(secondListing.find("AlbumPopupItem"), std::string::npos) << secondListing;
    const auto lines = states(run.output);
    ASSERT_EQ(lines.size(), 2u) << run.output;
    EXPECT_EQ(number(lines[0], {"player", "totalCareCount"}), 1);
    EXPECT_EQ(number(lines[1], {"player", "totalCareCount"}), 2);  // both listeners tended
}

TEST_F(RoomScenarioTest, AShareFromTheCameraStartsTheDaysFever) {
    ASSERT_NO_FATAL_FAILURE(setUpPlayer());
    const ToolRun run = play(scenario("share.play"));
    ASSERT_EQ(run.status, 0) << run.output;
    const auto lines = states(run.output);
    ASSERT_EQ(lines.size(), 2u) << run.output;

    // The first state has the share sheet open, the second comes after the share.
    const picojson::value& sheet = lines[0];
    EXPECT_EQ(sheet.get("share").get("service").get<std::string>(), "line") << sheet.serialize();
    EXPECT_EQ(sheet.get("share").get("outbox").get<double>(), 0);
    // True here while the outbox is still empty, and false after the share: true does not mean
    // that a share was sent.
    EXPECT_TRUE(sheet.get("player").get("isDailyShared").get<bool>());
    const std::string typed = sheet.get("textField").to_str();
    EXPECT_TRUE(typed.ends_with(" また聴くね")) << typed;
    EXPECT_NE(sheet.get("hostSurfaces").serialize().find("\"textField\""), std::string::npos);

    const picojson::value& shared = lines[1];
    EXPECT_TRUE(shared.get("flags").get("isFever").get<bool>()) << shared.serialize();
    EXPECT_TRUE(shared.get("share").get("popup").is<picojson::null>());
    EXPECT_FALSE(shared.get("share").get("answerPending").get<bool>());
    EXPECT_EQ(shared.get("share").get("outbox").get<double>(), 1);
    EXPECT_FALSE(shared.get("player").get("isDailyShared").get<bool>());
    EXPECT_TRUE(shared.get("textField").is<picojson::null>()) << "the field goes with the sheet";
    std::ifstream sent(data + "outbox/1-line.txt");
    // The whole file is compared, so the text must be sent exactly as typed with nothing after it.
    // A missing file reads as empty and fails.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(sent), {}), "service: line\n\n" + typed);
}

// The virtual clock repeats a run: also the weighted choice of each item that piles up while away
// and where the wandering ones go.
TEST_F(RoomScenarioTest, ThePileOfItemsWhileAwayIsTheSameEveryRunFromTheSameStart) {
    ASSERT_NO_FATAL_FAILURE(setUpPlayer());
    const std::string script = data + "away.play";
    std::ofstream(script) << "until scene main within 60s\naway 2h\nwait 5s\nstate\n";
    // play() takes the save folder from `data`, so the loop points it at a new folder for each run
    // and keeps the prepared save's path here.
    const std::string save = data;
    std::vector<std::string> piles;
    for (int run = 0; run < 3; ++run) {
        data = save + "run" + std::to_string(run) + "/";
        std::filesystem::create_directory(data);
        // Each run starts from its own copy, so what one run writes cannot reach the next.
        for (const char* file : {"sparvo.db", "UserDefault.json"})
            std::filesystem::copy_file(save + file, data + file);
        const ToolRun played = play(script);
        ASSERT_EQ(played.status, 0) << played.output;
        const auto lines = states(played.output);
        ASSERT_EQ(lines.size(), 1u) << played.output;
        // picojson keeps object members sorted by name, so equal states give equal text.
        piles.push_back(lines[0].get("room").serialize() +
                        lines[0].get("roomScene").get("items").serialize());
    }
    data = save;
    EXPECT_EQ(piles[1], piles[0]);
    EXPECT_EQ(piles[2], piles[0]);
}

}  // namespace
