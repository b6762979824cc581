// Against a real sparvo-server on loopback, through the network transport.
#include <engine/Clock.h>
#include <engine/HttpClient.h>
#include <engine/HttpNetworkTransport.h>
#include <picojson.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "ContentServer.h"
#include "Data/GameData.h"
#include "GameFixture.h"
#include "SceneKell.h"
#include "Utils/ApiCenter.h"
#include "Utils/BKServerTimeUtil.h"
#include "Utils/BuildSettings.h"
#include "Utils/TimeUtil.h"

namespace {

// The machine's clock in seconds with fractions, which the server process runs on too. The game
// under test reads engine::deviceTime() instead.
double realTime() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The tests start the server themselves, not SetUp(), because each needs other options.
class ServerProcessTest : public GameFixture {
protected:
    // Starts the server and points the game's settings at it.
    void startServer(std::vector<std::string> options) {
        server = std::make_unique<ContentServer>();
        server->start(SPARVO_SERVER_PATH, options);
        ASSERT_FALSE(server->baseUrl().empty()) << "sparvo-server did not start";
        std::ifstream in(BuildSettings::developmentSettingsPath());
        picojson::value settings;
        in >> settings;
        // Only the time URL is replaced; the rest stays as in the development settings. The base
        // URL already ends with a slash.
        settings.get<picojson::object>()["server_time_url"] = picojson::value(server->baseUrl() + "api/st");
        const std::string path = writableDir + "settings.json";
        // The unnamed stream is closed at the end of the statement, so the file is complete when
        // load() reads it.
        std::ofstream(path) << settings.serialize();
        ASSERT_TRUE(BuildSettings::load(path));
        engine::HttpClient::getInstance()->setTransport(std::make_unique<engine::HttpNetworkTransport>());
    }

    void TearDown() override {
        // Null when a test ended before it started a server.
        if (server) {
            EXPECT_EQ(server->stop(), 0);
        }
        GameFixture::TearDown();
    }

    // Ticks while the network works, bounded in ticks and in each wait for the network thread.
    bool waitForNetwork(const std::function<bool()>& done) {
        // At most 200 rounds of up to 100 ms, about 20 s plus the ticks. The condition is tested
        // once more after the last tick.
        for (int i = 0; i < 200 && !done(); ++i) {
            engine::HttpClient::getInstance()->waitForTransfers(std::chrono::milliseconds(100));
            tick();
        }
        return done();
    }

    std::unique_ptr<ContentServer> server;
};

TEST_F(ServerProcessTest, TheAnswerDecryptsToTheServersTimeAndCorrectsTheClock) {
    // Added to the real time, the offset gives kStartTime + 1234 at this moment, and the server's
    // clock runs on from there in real time.
    const double offset = kStartTime + 1234 - realTime();  // the server's clock runs 1234 s ahead of ours
    startServer({"--time-offset", std::to_string(offset)});

    // Taken before the request, so the server's time cannot be earlier than this plus the offset.
    const double before = realTime();
    std::optional<double> serverTime;
    ApiCenter::getInstance()->getData(
        BuildSettings::get().serverTimeUrl,
        [&](engine::HttpClient*, engine::HttpResponse* response) {
            const auto& body = response->getResponseData();
            serverTime = BKServerTimeUtil::readServerTime({body.data(), body.size()},
                                                          BuildSettings::get().serverTimeKeyHex,
                                                          BuildSettings::get().serverTimeIvHex);
        },
        true);
    ASSERT_TRUE(waitForNetwork([&] { return serverTime.has_value(); }));
    // Rounding down accepts an answer cut to whole seconds. On the upper side, 0.001 covers the
    // offset having been passed with only six decimals.
    EXPECT_GE(*serverTime, std::floor(before + offset));
    EXPECT_LE(*serverTime, realTime() + offset + 0.001);

    launch();
    goBackground();
    goForeground();
    // Zero means not corrected yet, which works as a signal here because the expected difference
    // is far from 0.
    ASSERT_TRUE(waitForNetwork([] { return BKUtils::TimeUtil::getDiffTimeFromServer() != 0; }));
    EXPECT_GE(BKUtils::TimeUtil::getDiffTimeFromServer(), 1234);
    // The server's clock gains on the game's while the test runs, so the real time spent is
    // allowed on top, plus 1 s for rounding: after 3.4 s the limit is 1234 + 3 + 1 = 1238.
    EXPECT_LE(BKUtils::TimeUtil::getDiffTimeFromServer(), 1234 + static_cast<int>(realTime() - before) + 1);
    EXPECT_FALSE(GameData::getInstance()->serverTimeFailed);
    EXPECT_EQ(BKUtils::TimeUtil::getNow(), engine::deviceTime() + BKUtils::TimeUtil::getDiffTimeFromServer());
}

TEST_F(ServerProcessTest, ATimeFileMakesTheServerAnswerTheClientsOwnClock) {
    const std::string clock = writableDir + "device-clock";
    // Without std::fixed a number of this size would be written with six significant digits and an
    // exponent, losing the seconds.
    std::ofstream(clock) << std::fixed << (kStartTime + 7200) << "\n";
    startServer({"--time-file", clock});
    launch();
    goBackground();
    goForeground();
    ASSERT_TRUE(waitForNetwork([] { return BKUtils::TimeUtil::getDiffTimeFromServer() != 0; }));
    // The time comes from the file and not from a running clock, so 1 s of tolerance is enough
    // however long the test takes.
    EXPECT_NEAR(BKUtils::TimeUtil::getDiffTimeFromServer(), 7200, 1);
}

// The options make the time request fail in one particular way; the read time-out decides how long
// the client waits for it.
struct FailingServerCase {
    const char* name;
    std::vector<std::string> options;
    int readTimeoutSeconds;
};

class FailingServerTest : public ServerProcessTest,
                          public ::testing::WithParamInterface<FailingServerCase> {};

TEST_P(FailingServerTest, TheGameRunsOnTheDeviceClock) {
    startServer(GetParam().options);
    engine::HttpClient::getInstance()->setTimeoutForRead(GetParam().readTimeoutSeconds);
    launch();
    // A correction that must be gone afterwards: if it survived the failure, getNow() would be 600
    // s ahead of the device clock.
    BKUtils::TimeUtil::setDiffTimeFromServer(600);  // left from an earlier answer
    int resumed = 0;
    director()->getEventDispatcher()->addCustomEventListener(SceneKell::EVENT_COME_TO_FOREGROUND_MAIN,
                                                             [&](engine::EventCustom*) { ++resumed; });
    goBackground();
    goForeground();
    // Waits for the event and not for a time difference, since the failure must still let the game
    // come back to the foreground.
    ASSERT_TRUE(waitForNetwork([&] { return resumed > 0; }));
    EXPECT_TRUE(GameData::getInstance()->serverTimeFailed);
    EXPECT_EQ(BKUtils::TimeUtil::getNow(), static_cast<long>(engine::deviceTime()));
    EXPECT_TRUE(logged("getDiffFromServerTime : isSuccess[0] diff[0]"));
}

// Late answers after 30 s while the client gives up after 1 s. The other two get 60 s, so that the
// answer itself is what fails: four Base64 characters hold at most three bytes, less than one
// 16-byte AES block.
INSTANTIATE_TEST_SUITE_P(Servers, FailingServerTest,
                         ::testing::Values(FailingServerCase{"Late", {"--time-delay", "30"}, 1},
                                           FailingServerCase{"Failing", {"--time-fail"}, 60},
                                           FailingServerCase{
                                               "NotATime", {"--time-body", "{\"st\":\"MTIz\"}"}, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerProcessTest, ServesFilesBelowTheRootAndAnswers404ForOthers) {
    const std::string root = writableDir + "root/";
    std::filesystem::create_directories(root + "prd");
    // The length is given because the content has a zero byte in it; without it the string would
    // end after four of the nine bytes.
    std::ofstream(root + "prd/master.json.encrypted.zip", std::ios::binary) << std::string("PK\3\4\0body", 9);
    startServer({"--root", root});
    // Keyed by path, since the two answers may come in either order.
    std::map<std::string, std::pair<bool, std::string>> answers;
    for (const std::string path : {"prd/master.json.encrypted.zip", "prd/missing.zip"}) {
        ApiCenter::getInstance()->getData(
            server->baseUrl() + path,
            [&answers, path](engine::HttpClient*, engine::HttpResponse* response) {
                const auto& body = response->getResponseData();
                answers[path] = {response->isSucceed(), std::string(body.begin(), body.end())};
            },
            true);
    }
    // A failed request makes an entry too, so the wait ends once both have been answered.
    ASSERT_TRUE(waitForNetwork([&] { return answers.size() == 2; }));
    // Compares all nine bytes, so a body cut at the zero byte would be noticed.
    EXPECT_EQ(answers["prd/master.json.encrypted.zip"], std::make_pair(true, std::string("PK\3\4\0body", 9)));
    EXPECT_FALSE(answers["prd/missing.zip"].first);
}

}  // namespace
