/*
 * Drives the request for the server's time against prepared HTTP answers, and checks both the
 * difference handed to the callback and the clock correction made when the app returns to the
 * foreground. A test registers an answer under serverTimeUrl, starts the request, then moves the
 * fixture's time with tick or advance so that the answer can arrive. Bodies are sealed with the
 * key and IV from BuildSettings, and results are collected in a vector local to the test. The
 * foreground tests start the request through goBackground and goForeground instead, and read the
 * outcome from TimeUtil and GameData.
 */
#include <engine/HttpClient.h>

#include "Data/GameData.h"
#include "GameFixture.h"
#include "SceneKell.h"
#include "ServerTimeSealer.h"
#include "Utils/BKServerTimeUtil.h"
#include "Utils/BuildSettings.h"
#include "Utils/TimeUtil.h"

namespace {

class ServerTimeTest : public GameFixture {
protected:
    const BuildSettings& settings() const { return BuildSettings::get(); }

    std::string sealed(const std::string& plaintext) const {
        return *ServerTimeSealer::seal(plaintext, settings().serverTimeKeyHex, settings().serverTimeIvHex);
    }
    std::string answerFor(double serverTime) const {
        return *ServerTimeSealer::answerBody(serverTime, settings().serverTimeKeyHex,
                                             settings().serverTimeIvHex);
    }
    void serverAnswers(engine::HttpTableTransport::Answer answer) {
        http->setAnswer(settings().serverTimeUrl, std::move(answer));
    }

    // One entry per callback call, so the size of the vector shows a missing or repeated call as
    // well as the values.
    struct Heard {
        bool isSuccess;
        long diff;
    };
    // The callback keeps a reference to the vector, so the vector must outlive the request that
    // may still call it.
    BKServerTimeUtil::Callback recordInto(std::vector<Heard>& heard) {
        return [&heard](bool isSuccess, long diff) { heard.push_back({isSuccess, diff}); };
    }
};

TEST_F(ServerTimeTest, AnswerGivesTheDifferenceTruncatedTowardsZero) {
    // Both signs are needed because truncation and rounding down differ only below zero: -1234.75
    // must give -1234, where rounding down would give -1235.
    for (const double offset : {1234.75, -1234.75}) {
        serverAnswers({200, answerFor(kStartTime + offset)});
        std::vector<Heard> heard;
        BKServerTimeUtil::getInstance()->getDiffFromServerTime(recordInto(heard), 5);
        tick();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_TRUE(heard[0].isSuccess);
        EXPECT_EQ(heard[0].diff, static_cast<long>(offset));
        EXPECT_TRUE(logged("diff[" + std::to_string(static_cast<long>(offset)) + "]"));
    }
    // The second argument of getDiffFromServerTime, 5, reaches the transfer as its connect
    // timeout.
    EXPECT_EQ(http->getTransfers().back().connectTimeoutSeconds, 5);
}

TEST_F(ServerTimeTest, OnlyTheLatestCallerIsAnswered) {
    // The answer takes 1.0 second, so the first request is due at 1.0 and the second, sent at 0.5,
    // at 1.5. The checks below look at 1.1 and at 1.6.
    serverAnswers({200, answerFor(kStartTime + 60), 1.0});
    std::vector<Heard> first;
    std::vector<Heard> second;
    BKServerTimeUtil::getInstance()->getDiffFromServerTime(recordInto(first), 5);
    advance(0.5);
    BKServerTimeUtil::getInstance()->getDiffFromServerTime(recordInto(second), 5);
    advance(0.6);  // the first request's answer arrives, disconnected
    EXPECT_TRUE(first.empty());
    // Still empty at 1.1: the answer to the first request must not be passed on to the second
    // caller.
    EXPECT_TRUE(second.empty());
    advance(0.5);
    EXPECT_TRUE(first.empty());
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].diff, 59);  // reckoned on arrival, one device second after the start
    // The disconnected request must also have left the client, not just have lost its callback.
    EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 0u);
}

struct BadAnswerCase {
    const char* name;
    engine::HttpTableTransport::Answer answer;
    const char* sealedPlaintext;  // when set, the body is {"st": sealed plaintext}
};

class BadServerTimeTest : public ServerTimeTest, public ::testing::WithParamInterface<BadAnswerCase> {};

TEST_P(BadServerTimeTest, AnswersFalseAndZero) {
    engine::HttpTableTransport::Answer answer = GetParam().answer;
    // The test is for a null pointer, not for empty text: PlaintextEmpty has "" sealed and sent,
    // while a null leaves the body of the case as written.
    if (GetParam().sealedPlaintext)
        answer.body = "{\"st\":\"" + sealed(GetParam().sealedPlaintext) + "\"}";
    serverAnswers(answer);
    std::vector<Heard> heard;
    BKServerTimeUtil::getInstance()->getDiffFromServerTime(recordInto(heard), 5);
    // Six seconds pass the timeout of 5 but not the delay of 10 in NoAnswerWithinTheTimeOut, so
    // that case can end only by timing out.
    advance(6);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].isSuccess);
    EXPECT_EQ(heard[0].diff, 0);
    EXPECT_FALSE(logged("diff["));
}

// Each case isolates one fault. NetworkFailure keeps status 200, so its failure flag must decide.
// The text in WrongKey is 16 bytes after base64, against 3 in CipherNotWholeBlocks. LeadingSpace
// and Negative use the digits of a usable time, so only the first character spoils them.
// CorrectionBeyondInt is about 8000000000 seconds ahead of the fixture's start, more than a 32-bit
// int holds.
INSTANTIATE_TEST_SUITE_P(
    Answers, BadServerTimeTest,
    ::testing::Values(
        BadAnswerCase{"NetworkFailure", {200, "", 0, true}, nullptr},
        BadAnswerCase{"NoAnswerWithinTheTimeOut", {200, "{}", 10}, nullptr},
        BadAnswerCase{"ServerError", {500, "{\"st\":\"\"}"}, nullptr},
        BadAnswerCase{"EmptyBody", {200, ""}, nullptr}, BadAnswerCase{"NotJson", {200, "<html>"}, nullptr},
        BadAnswerCase{"NotAnObject", {200, "[\"st\"]"}, nullptr},
        BadAnswerCase{"NumberBeyondDouble", {200, "{\"st\":\"x\",\"n\":1e999}"}, nullptr},
        BadAnswerCase{"StNotAText", {200, "{\"st\":17}"}, nullptr},
        BadAnswerCase{"StNotBase64", {200, "{\"st\":\"*not base64*\"}"}, nullptr},
        BadAnswerCase{"WrongKey", {200, "{\"st\":\"AAAAAAAAAAAAAAAAAAAAAA==\"}"}, nullptr},
        BadAnswerCase{"CipherNotWholeBlocks", {200, "{\"st\":\"AAAA\"}"}, nullptr},
        BadAnswerCase{"PlaintextNotANumber", {}, "soon"}, BadAnswerCase{"PlaintextEmpty", {}, ""},
        BadAnswerCase{"LeadingSpace", {}, " 1798761600"}, BadAnswerCase{"Negative", {}, "-1798761600"},
        BadAnswerCase{"Zero", {}, "0"}, BadAnswerCase{"Infinite", {}, "inf"},
        BadAnswerCase{"TooLarge", {}, "1e300"}, BadAnswerCase{"CorrectionBeyondInt", {}, "9798761600"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading stops at the space after the number. The time is 100.5 seconds ahead of the start, which
// truncates to 100.
TEST_F(ServerTimeTest, APlaintextWithTrailingTextReadsItsLeadingNumber) {
    serverAnswers({200, "{\"st\":\"" + sealed("1798761700.5 UTC") + "\"}"});
    std::vector<Heard> heard;
    BKServerTimeUtil::getInstance()->getDiffFromServerTime(recordInto(heard), 5);
    tick();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].isSuccess);
    EXPECT_EQ(heard[0].diff, 100);
}

class ForegroundTimeTest : public ServerTimeTest {
protected:
    void SetUp() override {
        ServerTimeTest::SetUp();
        launch();
        // The time is sampled inside the event, so nowAtEvent shows whether the correction was
        // already in place when listeners ran.
        director()->getEventDispatcher()->addCustomEventListener(SceneKell::EVENT_COME_TO_FOREGROUND_MAIN,
                                                                 [this](engine::EventCustom*) {
                                                                     ++foregroundEvents;
                                                                     nowAtEvent = BKUtils::TimeUtil::getNow();
                                                                 });
    }
    int foregroundEvents = 0;
    long nowAtEvent = 0;
};

TEST_F(ForegroundTimeTest, ReturningCorrectsTheClockBeforeTheSceneResumes) {
    serverAnswers({200, answerFor(kStartTime + 3600)});
    goBackground();
    goForeground();
    // Returning alone does not send the event; it waits for the tick that delivers the answer.
    EXPECT_EQ(foregroundEvents, 0);
    tick();
    EXPECT_EQ(foregroundEvents, 1);
    EXPECT_EQ(BKUtils::TimeUtil::getDiffTimeFromServer(), 3600);
    EXPECT_EQ(nowAtEvent, static_cast<long>(kStartTime) + 3600);
    EXPECT_FALSE(GameData::getInstance()->serverTimeFailed);
    EXPECT_TRUE(logged("getDiffFromServerTime : isSuccess[1] diff[3600]"));
}

TEST_F(ForegroundTimeTest, AFailedAnswerClearsTheCorrectionAndStillResumes) {
    // A first, successful return sets the correction to 3600, so the zero expected later shows
    // that the failure cleared it.
    serverAnswers({200, answerFor(kStartTime + 3600)});
    goBackground();
    goForeground();
    tick();
    serverAnswers({503, ""});
    goBackground();
    goForeground();
    tick();
    EXPECT_EQ(foregroundEvents, 2);
    EXPECT_EQ(BKUtils::TimeUtil::getDiffTimeFromServer(), 0);
    EXPECT_EQ(nowAtEvent, static_cast<long>(kStartTime));
    EXPECT_TRUE(GameData::getInstance()->serverTimeFailed);
}

TEST_F(ForegroundTimeTest, TheCorrectionStartsAtZeroInANewProcess) {
    serverAnswers({200, answerFor(kStartTime + 3600)});
    goBackground();
    goForeground();
    tick();
    relaunch();
    EXPECT_EQ(BKUtils::TimeUtil::getDiffTimeFromServer(), 0);
    EXPECT_EQ(BKUtils::TimeUtil::getNow(), static_cast<long>(kStartTime));
}

}  // namespace
