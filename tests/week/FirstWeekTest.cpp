#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../scenario/SampleGame.h"
#include "../scenario/ScenarioFixture.h"

namespace {

namespace fs = std::filesystem;

// A new player's first week, one launch a visit on the same save, on the virtual clock in Japan's
// time zone: the game's days turn at its local midnight.
class FirstWeekTest : public ScenarioFixture {
protected:
    static constexpr const char* kZone = "TZ=JST-9 ";

    static void SetUpTestSuite() {
        std::error_code ignored;
        fs::remove_all(SPARVO_WEEK_ARTIFACTS, ignored);
        fs::create_directories(SPARVO_WEEK_ARTIFACTS);
    }

    // One launch: the visit's script from its start time, its screenshots kept in the artefact
    // folder under the visit's name. The first launch plays the first run's script before its own.
    std::vector<picojson::value> visit(const std::string& name, const std::string& start,
                                       bool firstRun = false) {
        std::string script = std::string(SPARVO_WEEK_DIR) + "/" + name + ".play";
        if (firstRun) {
            const std::string joined = data + name + ".play";
            std::ofstream out(joined);
            for (const std::string& part : {scenario("first_run.play"), script})
                out << std::ifstream(part).rdbuf();
            script = joined;
        }
        const ToolRun run = ToolRun::of(kZone + std::string(SPARVO_PLAY_PATH) + " --headless --data " + data +
                                        " --start " + start + " --screenshots " + shots(name) +
                                        " --host-log " + data + name + ".host" + " --script " + script);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("; errors logged: 0;"), std::string::npos) << run.output;
        lastOutput = run.output;
        return states(run.output);
    }
    // The notifications a visit registered on its way to the background, by the host's notice id.
    std::set<int> notifications(const std::string& visit) const {
        std::set<int> ids;
        std::ifstream in(data + visit + ".host");
        for (std::string line; std::getline(in, line);) {
            picojson::value call;
            if (!engine::parseJson(call, line).empty() ||
                call.get("method").to_str() != "onRegisterNotificationOnce")
                continue;
            ids.insert(static_cast<int>(call.get("args").get<picojson::array>().back().get<double>()));
        }
        return ids;
    }
    static std::string shots(const std::string& visit) {
        return std::string(SPARVO_WEEK_ARTIFACTS) + "/" + visit;
    }
    std::string db(const std::string& arguments) const {
        const ToolRun run = ToolRun::of(std::string(SPARVO_DB_TOOL) + " --data " + data + " " + arguments);
        EXPECT_EQ(run.status, 0) << arguments << ": " << run.output;
        return run.output;
    }
    // The rows of a player table as sparvo-db dumps them, values as text.
    std::vector<picojson::value> dump(const std::string& table) const { return states(db("dump " + table)); }
    picojson::value player() const {
        const auto rows = dump("player");
        return rows.size() == 1 ? rows[0] : picojson::value();
    }
    // The room's item list as the save keeps it.
    picojson::value savedRoom() const {
        picojson::value room;
        EXPECT_TRUE(engine::parseJson(room, player().get("mainSceneItems").to_str()).empty());
        return room;
    }
    std::set<int> watchedStories() const {
        std::set<int> ids;
        for (const auto& row : dump("playerStory")) {
            if (row.get("isWatched").to_str() == "1")
                ids.insert(std::stoi(row.get("storyId").to_str()));
        }
        return ids;
    }
    // The counts of a player table's rows (item or talk history), by id.
    std::map<int, int> counts(const std::string& table, const char* idColumn) const {
        std::map<int, int> byId;
        for (const auto& row : dump(table))
            byId[std::stoi(row.get(idColumn).to_str())] = std::stoi(row.get("count").to_str());
        return byId;
    }

    // The save moved on between launches, as a season's days of play would: the player row's fields,
    // and the room holding only the item given (none: the room as it was).
    void moveOn(const std::string& fields, int itemInFront = 0) const {
        std::string arguments = "set player 1 " + fields;
        if (itemInFront) {
            arguments += R"( 'mainSceneItems=[{"tag":"-1","type":"0","rId":"0","itemId":")" +
                         std::to_string(itemInFront) + R"(","x":"320","y":"500","ZOrder":"0"}]')";
        }
        db(arguments);
    }
    void setGauge(double carePoint, int itemInFront = 0) const {
        moveOn("carePoint=" + std::to_string(static_cast<long>(carePoint)), itemInFront);
    }
    int talkOfRoute(const std::string& routeId) const {
        for (const auto& [id, talk] : game.talks) {
            if (talk.routeId == routeId)
                return id;
        }
        ADD_FAILURE() << "no talk of route " << routeId;
        return -1;
    }
    static double points(const picojson::value& state) { return number(state, {"player", "carePoint"}); }
    static std::string scene(const picojson::value& state) { return state.get("scene").to_str(); }
    static const picojson::array& items(const picojson::value& state) {
        return state.get("roomScene").get("items").get<picojson::array>();
    }
    // What the items gone from the room between two of its states earned, tended in or out of a fever.
    double tended(const picojson::value& before, const picojson::value& after, bool fever,
                  int* count = nullptr) const {
        std::set<std::string> left;
        for (const auto& item : items(after))
            left.insert(item.get("name").to_str());
        double sum = 0;
        int gone = 0;
        for (const auto& item : items(before)) {
            if (left.count(item.get("name").to_str()))
                continue;
            ++gone;
            sum += game.itemPoints(static_cast<int>(item.get("id").get<double>()),
                                   static_cast<int>(number(before, {"player", "charaId"})), fever);
        }
        if (count)
            *count = gone;
        return sum;
    }
    // A quiz talk's state with its answers on screen; the talk it plays.
    int talkShown(const picojson::value& state) const {
        EXPECT_EQ(scene(state), "chance") << state.serialize();
        EXPECT_FALSE(state.get("talk").get("choices").get<picojson::array>().empty()) << state.serialize();
        return static_cast<int>(number(state, {"talk", "talkId"}));
    }
    static int itemNamed(const picojson::value& state, const std::string& name) {
        for (const auto& item : items(state)) {
            if (item.get("name").to_str() == name)
                return static_cast<int>(item.get("id").get<double>());
        }
        ADD_FAILURE() << "no " << name << " in " << state.serialize();
        return -1;
    }
    static bool flag(const picojson::value& state, const char* name) {
        return state.get("flags").get(name).get<bool>();
    }
    static double remaining(const picojson::value& state, const char* chance) {
        return number(state, {"roomScene", chance, "remaining"});
    }
    static double outbox(const picojson::value& state) { return number(state, {"share", "outbox"}); }
    static bool shared(const picojson::value& state) {
        return state.get("player").get("isDailyShared").get<bool>();
    }

    const SampleGame game = readSampleGame();
    std::string lastOutput;
};

TEST_F(FirstWeekTest, ANewPlayersFirstWeekPlaysEveryScreenAndKeepsItsProgress) {
    const auto percent = [&](double carePoint, int chara) { return carePoint * 100 / game.span(chara); };
    const auto savedPoints = [&] { return std::stod(player().get("carePoint").to_str()); };

    // ---- Friday 1 January, 09:00: the first run, then the tutorial's fever in the room ----
    auto s = visit("1-morning", "2027-01-01T09:00:00+09:00", true);
    ASSERT_EQ(s.size(), 9u) << lastOutput;
    EXPECT_EQ(scene(s[0]), "story");
    EXPECT_EQ(number(s[0], {"talk", "storyId"}), game.storyOf(1, 1));
    EXPECT_EQ(scene(s[4]), "chance");
    EXPECT_EQ(s[4].get("talk").get("routeId").to_str(), game.talks.at(1).routeId);
    EXPECT_EQ(scene(s[6]), "main");
    EXPECT_EQ(number(s[6], {"player", "tutorialPhase"}), 6);
    EXPECT_EQ(points(s[6]), 9 * game.itemPoints(1, 1, false) + game.quizPoints(1, 1));
    EXPECT_LT(percent(points(s[6]), 1), 33);
    // Three items tended in the tutorial's fever, at twice their points.
    EXPECT_TRUE(flag(s[7], "isFever"));
    int gone = 0;
    EXPECT_EQ(points(s[8]), points(s[7]) + tended(s[7], s[8], true, &gone));
    EXPECT_EQ(gone, 3);
    EXPECT_LT(percent(points(s[8]), 1), 33);
    EXPECT_EQ(watchedStories(), (std::set<int>{game.storyOf(1, 1)}));
    EXPECT_EQ(savedPoints(), points(s[8]));
    EXPECT_EQ(counts("playerItem", "itemId"), (std::map<int, int>{{1, 9 + 3}}));
    EXPECT_EQ(counts("playerTalk", "id"), (std::map<int, int>{{1, 1}}));

    // ---- Friday 10:00, a new launch: the gauge a point short of the second story, which an item
    // tended opens; the speed-up video after it ----
    const double secondPart = std::ceil(game.span(1) * 33 / 100);
    setGauge(secondPart - 1, 1);
    s = visit("2-late-morning", "2027-01-01T10:00:00+09:00");
    ASSERT_EQ(s.size(), 4u) << lastOutput;
    EXPECT_EQ(scene(s[0]), "main");
    EXPECT_EQ(points(s[0]), secondPart - 1);
    EXPECT_EQ(itemNamed(s[0], "garbage_1"), 1);
    EXPECT_EQ(scene(s[1]), "story");
    EXPECT_EQ(number(s[1], {"talk", "storyId"}), game.storyOf(1, 2));
    EXPECT_EQ(points(s[1]), points(s[0]) + game.itemPoints(1, 1, false));
    EXPECT_GE(percent(points(s[1]), 1), 33);
    // The speed-up video after it: a fever, and no video chance used.
    EXPECT_EQ(scene(s[2]), "main");
    EXPECT_EQ(number(s[2], {"player", "part"}), 2);
    EXPECT_TRUE(flag(s[2], "isFever"));
    EXPECT_EQ(number(s[2], {"player", "tvTotalCount"}), 1);
    EXPECT_EQ(remaining(s[2], "video"), game.tvMax);
    EXPECT_EQ(points(s[3]), points(s[2]) + tended(s[2], s[3], true, &gone));
    EXPECT_EQ(gone, 3);
    EXPECT_LT(percent(points(s[3]), 1), 66);
    EXPECT_EQ(watchedStories(), (std::set<int>{game.storyOf(1, 1), game.storyOf(1, 2)}));
    EXPECT_EQ(savedPoints(), points(s[3]));
    EXPECT_EQ(counts("playerItem", "itemId").at(1), 9 + 3 + 1 + 3);
    const double morningPoints = points(s[3]);

    // ---- Friday 13:00, a new launch: a quiz answered wrong, three videos, a share, a fever ----
    s = visit("3-afternoon", "2027-01-01T13:00:00+09:00");
    ASSERT_EQ(s.size(), 10u) << lastOutput;
    EXPECT_EQ(scene(s[0]), "main");
    EXPECT_EQ(points(s[0]), morningPoints);
    EXPECT_LE(items(s[0]).size(), static_cast<size_t>(game.itemMax));
    const int wrongTalk = talkShown(s[1]);
    EXPECT_NE(game.talks.at(wrongTalk).correct, "A");  // the script answers A
    EXPECT_EQ(points(s[2]), points(s[0]));
    EXPECT_EQ(remaining(s[2], "talk"), game.talkMax - 1);
    // A failed and a cancelled video change nothing; a watched one refills the talk chances.
    for (int i : {3, 4}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(remaining(s[i], "talk"), game.talkMax - 1);
        EXPECT_EQ(remaining(s[i], "video"), game.tvMax);
        EXPECT_EQ(number(s[i], {"player", "tvTotalCount"}), 1);
    }
    EXPECT_EQ(remaining(s[5], "talk"), game.talkMax);
    EXPECT_EQ(remaining(s[5], "video"), game.tvMax - 1);
    EXPECT_EQ(number(s[5], {"player", "tvTotalCount"}), 2);
    // The camera's share on LINE: the sheet, then the day's fever.
    EXPECT_EQ(s[6].get("share").get("service").to_str(), "line");
    EXPECT_TRUE(shared(s[6]));
    EXPECT_EQ(outbox(s[6]), 0);
    EXPECT_TRUE(flag(s[7], "isFever"));
    EXPECT_FALSE(shared(s[7]));
    EXPECT_EQ(outbox(s[7]), 1);
    EXPECT_EQ(points(s[8]), points(s[7]) + tended(s[7], s[8], true, &gone));
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(s[9].get("roomScene").get("fever").get("on").get<bool>());
    EXPECT_EQ(savedPoints(), points(s[9]));
    EXPECT_EQ(counts("playerTalk", "id").count(wrongTalk), 0u) << "a wrong answer collects nothing";
    EXPECT_TRUE(fs::exists(data + "outbox/1-line.jpg"));

    // ---- Friday 22:30: a quiz answered right opens the third story; a listener's quiz answered
    // wrong; ten hours away over midnight ----
    const picojson::value fullRoom = savedRoom();
    const double thirdPart = std::ceil(game.span(1) * 66 / 100);
    setGauge(thirdPart - 1);
    s = visit("4-evening", "2027-01-01T22:30:00+09:00");
    ASSERT_EQ(s.size(), 9u) << lastOutput;
    EXPECT_EQ(fullRoom.get<picojson::array>().size(), static_cast<size_t>(game.itemMax));
    EXPECT_EQ(s[0].get("room"), fullRoom) << "a full room is kept as it was left";
    const int rightTalk = talkShown(s[1]);
    EXPECT_EQ(game.talks.at(rightTalk).correct, "C");  // the script answers C
    EXPECT_EQ(points(s[2]), points(s[0]) + game.quizPoints(rightTalk, 1));
    EXPECT_GE(percent(points(s[2]), 1), 66);
    EXPECT_EQ(scene(s[3]), "story");
    EXPECT_EQ(number(s[3], {"talk", "storyId"}), game.storyOf(1, 3));
    EXPECT_EQ(scene(s[4]), "main");
    EXPECT_EQ(number(s[4], {"player", "part"}), 3);
    EXPECT_EQ(remaining(s[4], "talk"), game.talkMax - 1);
    // The listener tended, then its own quiz.
    EXPECT_EQ(points(s[5]), points(s[4]) + game.itemPoints(101, 1, false));
    const int listenerTalk = talkShown(s[6]);
    EXPECT_TRUE(game.talks.at(listenerTalk).event);
    EXPECT_NE(game.talks.at(listenerTalk).correct, "B");
    EXPECT_EQ(points(s[7]), points(s[5]));
    EXPECT_EQ(remaining(s[7], "talk"), game.talkMax - 2);
    EXPECT_EQ(remaining(s[7], "video"), game.tvMax - 1);
    EXPECT_FALSE(shared(s[7]));
    // After midnight the video chances and the day's share are back; the talk chances have refilled.
    EXPECT_GE(number(s[8], {"now"}), 1798815600);  // 2 January, 00:00 in Japan
    EXPECT_EQ(remaining(s[8], "video"), game.tvMax);
    EXPECT_EQ(remaining(s[8], "talk"), game.talkMax);
    EXPECT_TRUE(shared(s[8]));
    EXPECT_EQ(watchedStories().count(game.storyOf(1, 3)), 1u);
    EXPECT_EQ(counts("playerTalk", "id"), (std::map<int, int>{{1, 1}, {rightTalk, 1}}));
    // Leaving with chances used, the player is told when they are back: talk (1) and video (2).
    EXPECT_EQ(notifications("4-evening"), (std::set<int>{1, 2}));

    // ---- Saturday 2 January, 12:00: a listener's quiz right, a share from the talk, the last
    // story with a share, the second character ----
    // The gauge a point short of full once the listener in front and its quiz talk have paid.
    setGauge(game.span(1) - 1 - game.itemPoints(101, 1, false) - game.quizPoints(talkOfRoute("901"), 1), 101);
    s = visit("5-saturday", "2027-01-02T12:00:00+09:00");
    ASSERT_EQ(s.size(), 12u) << lastOutput;
    const int eventTalk = talkShown(s[1]);
    EXPECT_EQ(game.talks.at(eventTalk).correct, "A");
    EXPECT_EQ(points(s[2]), points(s[1]) + game.quizPoints(eventTalk, 1));
    EXPECT_EQ(outbox(s[3]), 2);
    EXPECT_FALSE(shared(s[3]));
    EXPECT_TRUE(flag(s[4], "isFever"));
    EXPECT_EQ(scene(s[5]), "story");
    EXPECT_EQ(number(s[5], {"talk", "storyId"}), game.storyOf(1, 4));
    EXPECT_GE(percent(points(s[5]), 1), 100);
    // The day's bonus is spent: the story's share brings no fever.
    EXPECT_EQ(outbox(s[7]), 3);
    EXPECT_EQ(number(s[7], {"flags", "feverRequested"}), 0);
    EXPECT_EQ(scene(s[8]), "story");
    EXPECT_EQ(number(s[8], {"talk", "storyId"}), game.storyOf(2, 1));
    EXPECT_EQ(number(s[8], {"player", "charaId"}), 2);
    EXPECT_EQ(points(s[8]), 0);
    EXPECT_EQ(number(s[8], {"player", "totalCarePoint"}), number(s[5], {"player", "totalCarePoint"}));
    EXPECT_EQ(scene(s[9]), "main");
    EXPECT_EQ(number(s[9], {"roomScene", "charaId"}), 2);
    EXPECT_EQ(number(s[9], {"player", "part"}), 1);
    EXPECT_TRUE(s[10].get("player").get("isReview").get<bool>());
    EXPECT_NE(lastOutput.find("sparvo-play: open URL "), std::string::npos);
    EXPECT_EQ(watchedStories(), (std::set<int>{game.storyOf(1, 1), game.storyOf(1, 2), game.storyOf(1, 3),
                                               game.storyOf(1, 4), game.storyOf(2, 1)}));
    EXPECT_EQ(dump("playerChara").size(), 2u);
    EXPECT_EQ(player().get("charaId").to_str(), "2");

    // ---- Sunday 3 January, 19:00: the album's three tabs, a replay, the settings and the wall ----
    const auto storiesBefore = dump("playerStory");
    s = visit("6-album", "2027-01-03T19:00:00+09:00");
    ASSERT_EQ(s.size(), 14u) << lastOutput;
    struct Album {
        const char* scene;
        const char* tab;
        const char* popup;
    };
    const Album album[] = {{"main", "", ""},
                           {"album", "chance", "null"},
                           {"album", "chance", "chance"},
                           {"album", "history", "history"},
                           {"album", "story", "story"},
                           {"story", "", ""},
                           {"album", "story", "null"},
                           {"album", "story", "settings"},
                           {"album", "story", "settings"},
                           {"album", "story", "settings"},
                           {"album", "story", "settings"},
                           {"album", "story", "wall"},
                           {"album", "story", "settings"},
                           {"main", "", ""}};
    for (size_t i = 0; i < std::size(album); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scene(s[i]), album[i].scene);
        if (s[i].contains("album")) {
            EXPECT_EQ(s[i].get("album").get("tab").to_str(), album[i].tab);
            const picojson::value& popup = s[i].get("album").get("popup");
            EXPECT_EQ(popup.is<picojson::null>() ? "null" : popup.to_str(), album[i].popup);
        }
    }
    EXPECT_EQ(number(s[5], {"talk", "storyId"}), game.storyOf(1, 4));
    EXPECT_TRUE(flag(s[5], "storyFromAlbum"));
    EXPECT_EQ(dump("playerStory"), storiesBefore) << "a replay records nothing";
    // Each switch, pressed once: music, sound effects, notifications off; sound effects on again.
    const char* switches[] = {"bgm", "se", "noticeTalkCout"};
    const bool expected[][3] = {{true, true, true},
                                {false, true, true},
                                {false, false, true},
                                {false, false, false},
                                {false, true, false}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(s[6 + i].get("playerSetting").get(switches[k]).get<bool>(), expected[i][k])
                << switches[k];
    }
    EXPECT_EQ(lastOutput.find("did not load"), std::string::npos);
    const auto settings = dump("playerSetting");
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].get("bgm").to_str(), "0");
    EXPECT_EQ(settings[0].get("se").to_str(), "1");
    EXPECT_EQ(settings[0].get("noticeTalkCout").to_str(), "0");

    // ---- Monday 4 January, 08:00: the second character's items and a quiz ----
    s = visit("7-monday", "2027-01-04T08:00:00+09:00");
    ASSERT_EQ(s.size(), 5u) << lastOutput;
    EXPECT_FALSE(s[0].get("playerSetting").get("bgm").get<bool>()) << "the settings hold over a launch";
    EXPECT_EQ(static_cast<int>(items(s[0]).size()), game.itemMax) << "two nights' items";
    // The last of the four came after the visit's first state; the history counts them all.
    EXPECT_EQ(points(s[1]), points(s[0]) + 4 * game.itemPoints(2, 2, false));
    EXPECT_EQ(counts("playerItem", "itemId").at(2), 4);
    const int mondayTalk = talkShown(s[2]);
    EXPECT_EQ(game.talks.at(mondayTalk).correct, "B");
    EXPECT_EQ(points(s[3]), points(s[1]) + game.quizPoints(mondayTalk, 2));
    EXPECT_EQ(remaining(s[4], "talk"), game.talkMax - 1);
    EXPECT_LT(percent(points(s[4]), 2), 33);
    EXPECT_TRUE(notifications("7-monday").empty()) << "a talk chance used, but its notification is off";

    // ---- Wednesday 6 January, 22:30, after a day away: quizzes wrong and right, the bird's
    // video, a share; a day away over midnight; the settings back on ----
    s = visit("8-last-days", "2027-01-06T22:30:00+09:00");
    ASSERT_EQ(s.size(), 9u) << lastOutput;
    EXPECT_EQ(remaining(s[0], "talk"), game.talkMax);
    const int wednesdayWrong = talkShown(s[1]);
    EXPECT_NE(game.talks.at(wednesdayWrong).correct, "B");  // the script answers B
    EXPECT_EQ(points(s[2]), points(s[0]));
    const int wednesdayRight = talkShown(s[2]);
    EXPECT_EQ(game.talks.at(wednesdayRight).correct, "C");  // the script answers C
    EXPECT_EQ(points(s[3]), points(s[0]) + game.quizPoints(wednesdayRight, 2));
    EXPECT_EQ(remaining(s[3], "talk"), game.talkMax - 2);
    EXPECT_EQ(remaining(s[4], "talk"), game.talkMax);
    EXPECT_EQ(remaining(s[4], "video"), game.tvMax - 1);
    EXPECT_TRUE(flag(s[5], "isFever"));
    EXPECT_FALSE(shared(s[5]));
    EXPECT_EQ(outbox(s[5]), 4);
    EXPECT_EQ(remaining(s[6], "video"), game.tvMax);
    EXPECT_TRUE(shared(s[6]));
    for (const char* name : {"bgm", "se", "noticeTalkCout"})
        EXPECT_TRUE(s[7].get("playerSetting").get(name).get<bool>()) << name;
    EXPECT_EQ(scene(s[8]), "main");

    // What the save holds at the end of the week.
    const picojson::value saved = player();
    EXPECT_EQ(saved.get("charaId").to_str(), "2");
    EXPECT_EQ(saved.get("carePoint").to_str(), std::to_string(static_cast<long>(points(s[8]))));
    EXPECT_EQ(saved.get("totalCarePoint").to_str(),
              std::to_string(static_cast<long>(number(s[8], {"player", "totalCarePoint"}))));
    EXPECT_EQ(saved.get("tvTotalCount").to_str(), "3");
    EXPECT_EQ(saved.get("isReview").to_str(), "1");
    const auto talks = counts("playerTalk", "id");
    // Answered right on Friday, Monday and Wednesday.
    std::map<int, int> rightAnswers;
    for (const int talk : {rightTalk, mondayTalk, wednesdayRight})
        ++rightAnswers[talk];
    for (const auto& [talk, times] : rightAnswers)
        EXPECT_EQ(talks.at(talk), times) << talk;
    EXPECT_EQ(talks.at(eventTalk), 1);
    for (const auto& row : dump("playerSetting")) {
        for (const char* name : {"bgm", "se", "noticeTalkCout"})
            EXPECT_EQ(row.get(name).to_str(), "1") << name;
    }
    for (const char* share : {"1-line", "2-twitter", "3-facebook", "4-facebook"})
        EXPECT_TRUE(fs::exists(data + "outbox/" + share + ".txt")) << share;
    EXPECT_NE(db("kv").find("\"launchStatus\""), std::string::npos);

    // ---- Friday 8 January, 09:00: a month of play on, the last character a point short of its
    // gauge's end; an item tended opens the season's last story, and its close button ends the season ----
    const int lastChara = game.unlockCounts.rbegin()->first;
    moveOn("charaId=" + std::to_string(lastChara) +
               " part=3 carePoint=" + std::to_string(static_cast<long>(game.span(lastChara) - 1)),
           lastChara);
    s = visit("9-season-end", "2027-01-08T09:00:00+09:00");
    ASSERT_EQ(s.size(), 4u) << lastOutput;
    EXPECT_EQ(number(s[0], {"roomScene", "charaId"}), lastChara);
    EXPECT_EQ(scene(s[1]), "story");
    EXPECT_EQ(number(s[1], {"talk", "storyId"}), game.storyOf(lastChara, 4));
    EXPECT_GE(percent(points(s[1]), lastChara), 100);
    EXPECT_TRUE(s[2].get("talk").get("finished").get<bool>()) << "the last line waits on its share box";
    EXPECT_EQ(scene(s[3]), "main");
    EXPECT_TRUE(flag(s[3], "gameCleared"));
    EXPECT_EQ(number(s[3], {"player", "charaId"}), lastChara);
    EXPECT_EQ(watchedStories().count(game.storyOf(lastChara, 4)), 1u);

    // Every screen the week passed has its picture in the artefact folder.
    std::set<std::string> screens;
    for (const auto& folder : fs::directory_iterator(SPARVO_WEEK_ARTIFACTS)) {
        for (const auto& shot : fs::directory_iterator(folder.path())) {
            const std::string name = shot.path().stem().string();
            screens.insert(name.size() > 4 && name[3] == '-' ? name.substr(4) : name);
        }
    }
    for (const char* screen : {"logo", "prologue", "story", "tutorial", "chance", "main", "album",
                               "share-sheet", "talk-share-sheet", "album-chance-card", "album-history-card",
                               "album-story-card", "settings", "wall", "last-story", "season-end"})
        EXPECT_EQ(screens.count(screen), 1u) << screen;
}

}  // namespace
