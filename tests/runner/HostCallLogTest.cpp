/*
 * Tests the log that writes calls to the host as one JSON object a line. line formats a single
 * call; open chooses the file, attach ties the log to a host, and calls made through the bridges
 * are then written with the time from the clock function. The host must go on answering and
 * keeping its state.
 */
#include <host/DesktopHost.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "HostCallLog.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/NotificationNativeBridge.h"

namespace {

using host::HostArgs;
using host::HostValue;

TEST(HostCallLogLineTest, OneJsonObjectWithTheTimeMethodArgumentsAndAnswer) {
    // The time is cut to two decimals, quotes inside strings are escaped and an empty answer
    // becomes null.
    EXPECT_EQ(HostCallLog::line(2.254, "sendEvent",
                                HostArgs{std::string("tv"), std::string("tv"), std::string("story\"1")},
                                HostValue()),
              R"({"t":2.25,"method":"sendEvent","args":["tv","tv","story\"1"],"answer":null})");
    EXPECT_EQ(HostCallLog::line(0, "onRegisterNotificationOnce", HostArgs{7200.0f, std::string("ready"), 1},
                                HostValue()),
              R"({"t":0.00,"method":"onRegisterNotificationOnce","args":[7200,"ready",1],"answer":null})");
    EXPECT_EQ(HostCallLog::line(1, "isInstalledApp", HostArgs{std::string("jp.example")}, HostValue(false)),
              R"({"t":1.00,"method":"isInstalledApp","args":["jp.example"],"answer":false})");
}

class HostCallLogTest : public EngineFixture {};

TEST_F(HostCallLogTest, EveryCallThroughTheBridgesIsWrittenAfterTheHostAnswered) {
    host::DesktopHost desktop{host::DesktopHost::Settings{}};
    double now = 0;
    // The clock reads now by reference, so setting it to 1.5 below stamps the later calls with
    // 1.50.
    HostCallLog log([&now] { return now; });
    const std::string path = writableDir + "host.jsonl";
    ASSERT_TRUE(log.open(path));
    log.attach(desktop);
    host::HostActivity::install(&desktop);

    NativeExt::CommonNativeBridge::sendScreen("main");
    now = 1.5;
    EXPECT_EQ(NativeExt::CommonNativeBridge::getAppVersion(), "1.0.0") << "the host still answers";
    NativeExt::NotificationNativeBridge::registerNotificationOnce(60, "back soon", 2);
    // The desktop is a local of this test, so it must not stay installed after it.
    host::HostActivity::install(nullptr);

    std::ifstream in(path);
    // The log is still open here, so the lines must reach the file as the calls are made. They
    // carry the host's method names: getAppVersion appears as getVerString.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "{\"t\":0.00,\"method\":\"sendScreen\",\"args\":[\"main\"],\"answer\":null}\n"
              "{\"t\":1.50,\"method\":\"getVerString\",\"args\":[],\"answer\":\"1.0.0\"}\n"
              "{\"t\":1.50,\"method\":\"onRegisterNotificationOnce\",\"args\":[60,\"back "
              "soon\",2],\"answer\":null}\n");
    EXPECT_EQ(desktop.state.notifications.count(2), 1u) << "the host still keeps its state";
    EXPECT_FALSE(HostCallLog([] { return 0.0; }).open(writableDir + "no-folder/host.jsonl"));
}

}  // namespace
