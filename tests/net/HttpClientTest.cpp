/*
 * Drives the HTTP client through ApiCenter against a table of prepared answers instead of a
 * network. A test stores an answer for a URL, sends the request and then moves the fixture on with
 * tick() or advance(), which is when callbacks run. The callbacks made by get() append to one
 * list, which the tests compare with the client's count of pending requests.
 */
#include <engine/HttpClient.h>

#include "EngineFixture.h"
#include "Utils/ApiCenter.h"

namespace {

constexpr const char* kUrl = "http://content.test/prd/master.json.encrypted.zip";

class HttpClientTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        runEmptyScene();
    }

    // Sends a GET that records its answer; the caller's reference is dropped at once.
    void get(const std::string& url, int timeoutSeconds = 0) {
        ApiCenter::getInstance()->getData(
            url,
            [this](engine::HttpClient*, engine::HttpResponse* response) {
                // Copied into strings, so that the tests can look at the answer after the callback
                // has returned.
                answers.push_back(
                    {response->getHttpRequest()->getUrl(), response->isSucceed(),
                     std::string(response->getResponseData().begin(), response->getResponseData().end())});
            },
            timeoutSeconds, true);
    }

    // One entry for each callback that ran, failed requests included, in order of completion.
    struct Answer {
        std::string url;
        bool succeeded;
        std::string body;
    };
    std::vector<Answer> answers;
    engine::HttpClient* client() const { return engine::HttpClient::getInstance(); }
};

TEST_F(HttpClientTest, CompletionRunsInALaterTickWithTheRequestKeptAliveByTheClient) {
    http->setAnswer(kUrl, {200, "zip bytes"});
    get(kUrl);
    // Even an answer without delay must not call back from inside getData().
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(client()->getPendingCount(), 1u);
    tick();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].url, kUrl);
    EXPECT_TRUE(answers[0].succeeded);
    EXPECT_EQ(answers[0].body, "zip bytes");
    EXPECT_EQ(client()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, ARequestWhoseCallbackWasEmptiedCompletesSilentlyAndIsReleased) {
    // The third value delays the answer by 2 s, which leaves time to empty the callback while the
    // request is in flight.
    http->setAnswer(kUrl, {200, "late", 2.0});
    bool called = false;
    engine::RefPtr<engine::HttpRequest> request = ApiCenter::getInstance()->getData(
        kUrl, [&](engine::HttpClient*, engine::HttpResponse*) { called = true; }, false);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->getReferenceCount(), 2u);  // ours and the client's
    request->setResponseCallback(nullptr);
    // Past the 2 s delay, so the transfer is over; the count falling from 2 to 1 shows that the
    // client let go.
    advance(2.5);
    EXPECT_FALSE(called);
    EXPECT_EQ(request->getReferenceCount(), 1u);
}

TEST_F(HttpClientTest, TheConnectTimeOutStaysSetForLaterRequests) {
    EXPECT_EQ(client()->getTimeoutForConnect(), 30);
    EXPECT_EQ(client()->getTimeoutForRead(), 60);
    const std::string slow = "http://content.test/prd/app.json.encrypted.zip";
    http->setAnswer(slow, {200, "app", 10.0});
    get("http://content.test/api/st", 5);
    get(slow);  // sets no time-out of its own
    ASSERT_EQ(http->getTransfers().size(), 2u);
    // The second request passed 0, which leaves the client's value alone, so the 5 s of the first
    // still hold.
    EXPECT_EQ(http->getTransfers()[1].connectTimeoutSeconds, 5);
    // Just past the 5 s limit and well before the slow answer at 10 s, so a completion now can
    // only be a failure.
    advance(5.1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].url, slow);
    EXPECT_FALSE(answers[1].succeeded);  // given up at 5 s, not answered at 10 s
}

TEST_F(HttpClientTest, CompletionsWaitWhileTheDirectorIsPaused) {
    http->setAnswer(kUrl, {200, "x"});
    get(kUrl);
    director()->pause();
    // The answer has no delay, so only the pause can hold it back; the same tick after resume()
    // delivers it.
    tick();
    EXPECT_TRUE(answers.empty());
    director()->resume();
    tick();
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(HttpClientTest, ReplacingTheTransportDropsRequestsInFlight) {
    http->setAnswer(kUrl, {200, "x", 1.0});
    get(kUrl);
    // The request is dropped without any callback, not even one that reports failure, although
    // time then passes its 1 s delay.
    client()->setTransport(std::make_unique<engine::HttpTableTransport>());
    advance(2.0);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(client()->getPendingCount(), 0u);
}

struct SuccessCase {
    // Becomes the suffix of the test's name, where googletest accepts only letters, digits and
    // underscores.
    const char* name;
    engine::HttpTableTransport::Answer answer;
    bool succeeded;
};

class HttpSuccessTest : public HttpClientTest, public ::testing::WithParamInterface<SuccessCase> {};

TEST_P(HttpSuccessTest, SuccessMeansACompletedTransferWithA2xxStatus) {
    http->setAnswer(kUrl, GetParam().answer);
    get(kUrl);
    // One tick is enough, since none of the cases has a delay.
    tick();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].succeeded, GetParam().succeeded);
}

// 299 and 300 lie on either side of the upper bound. The last case has status 200 but a transfer
// marked as broken, so the status alone does not decide.
INSTANTIATE_TEST_SUITE_P(Statuses, HttpSuccessTest,
                         ::testing::Values(SuccessCase{"Ok", {200, "a"}, true},
                                           SuccessCase{"NoContent", {204, ""}, true},
                                           SuccessCase{"Status299", {299, "a"}, true},
                                           SuccessCase{"Status300", {300, "a"}, false},
                                           SuccessCase{"NotFound", {404, "a"}, false},
                                           SuccessCase{"ServerError", {500, "a"}, false},
                                           SuccessCase{"BrokenTransfer", {200, "a", 0, true}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
