/*
 * Drives the native bridges against a scripted host and checks traffic both ways. Outgoing, an
 * operation must reach one recorded host call with the expected name, signature and arguments, or
 * give a neutral result and a log line when the host can't serve it. Incoming, the scripted host
 * plays an ad, review or share answer, which must land in the callback slot filled earlier. A test
 * therefore prepares the host or the slot first, then calls or answers, then reads the record. The
 * slots and the installed host are shared static state, while the call record belongs to the
 * fixture's own host.
 */
#include <functional>
#include <string>
#include <vector>

#include <host/ImobileModule.h>

#include "BridgeTestBase.h"
#include "Utils/AdNativeBridge.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/NotificationNativeBridge.h"
#include "Utils/ShareNativeBridge.h"

using namespace std::string_literals;
using host::HostArgs;
using NativeExt::AdNativeBridge;
using NativeExt::CommonNativeBridge;
using NativeExt::NotificationNativeBridge;
using NativeExt::ShareNativeBridge;

namespace {

// JNI descriptor of a string. Signatures are compared as text, so the leading L and the closing
// semicolon both count.
constexpr const char* S = "Ljava/lang/String;";

// Joins the parts without separators, as JNI signatures need: sig("F" + kS + "I") gives
// "(FLjava/lang/String;I)V". The result is void unless a second argument names another type.
std::string sig(const std::string& args, const char* result = "V") {
    return "(" + args + ")" + result;
}

// One row of the table: what to run and the single host call it must cause. The label becomes the
// end of the test's name, so it has to be unique in the table and use characters that googletest
// accepts there.
struct HostCallCase {
    const char* label;
    // Wrapped in a function because the table is built before a fixture exists. The bridge call
    // has to wait until SetUp has installed the host.
    std::function<void()> operation;
    // The host's method name, which can differ from the bridge's: launchBrowser arrives as
    // onLaunchBrowser and getAppVersion as getVerString.
    std::string name;
    std::string signature;
    // Expected values in signature order. They are written in the type the signature declares, so
    // 30.0f stands for an F, 2 for an I, and the s suffix makes a std::string instead of a
    // character pointer.
    HostArgs args;
};

// Each case gets a new fixture and with it a new ScriptedHost, so the record starts empty and the
// count of one below is exact.
class BridgeCallTest : public BridgeTestBase, public ::testing::WithParamInterface<HostCallCase> {};

TEST_P(BridgeCallTest, ReachesTheHostMethodWithItsSignatureAndArguments) {
    const HostCallCase& c = GetParam();
    // Checked before the operation runs, so that a method the host lacks is reported by name here
    // and not as a puzzling empty record further down.
    ASSERT_NE(scripted.findMethod(c.name, c.signature), nullptr) << "the hosts must serve " << c.name;
    c.operation();
    // Has to stop the test on failure, because the next lines index the first call.
    ASSERT_EQ(scripted.calls().size(), 1u);
    EXPECT_EQ(scripted.calls()[0].name, c.name);
    EXPECT_EQ(scripted.calls()[0].signature, c.signature);
    EXPECT_EQ(scripted.calls()[0].args, c.args);
    // The complaints about missing methods, unfitting arguments and wrongly typed answers begin
    // with this prefix. Its absence shows that the call was accepted as well as recorded.
    EXPECT_FALSE(logged("host:"));
}

// A std::string copy of the descriptor, since two character pointers can't be joined with +.
const std::string kS = S;
// Several rows pin down what happens to arguments on the way. The 2.5 given to loadAdstirVideo and
// the 7 given to sendEvent don't reach the host. A null image path for shareLineRun and the
// omitted third button of showReview arrive as empty strings. cancelAll takes nothing but sends 3,
// and the whole number 3725 for registerNotificationOnce arrives as the float 3725.0. A change to
// one of these conversions must change its row too.
INSTANTIATE_TEST_SUITE_P(
    EveryOperation, BridgeCallTest,
    ::testing::Values(
        HostCallCase{
            "loadAdstirVideo", [] { AdNativeBridge::loadAdstirVideo(2.5f); }, "loadAdstirVideo", "()V", {}},
        HostCallCase{
            "showAdstirVideo", [] { AdNativeBridge::showAdstirVideo(); }, "showAdstirVideo", "()V", {}},
        HostCallCase{
            "showImobileNative", [] { AdNativeBridge::showImobileNative(); }, "showImobileNative", "()V", {}},
        HostCallCase{
            "hideImobileNative", [] { AdNativeBridge::hideImobileNative(); }, "hideImobileNative", "()V", {}},
        HostCallCase{"launchBrowser",
                     [] { CommonNativeBridge::launchBrowser("https://example.org/a"); },
                     "onLaunchBrowser",
                     sig(kS),
                     {"https://example.org/a"s}},
        HostCallCase{"initTextField",
                     [] { CommonNativeBridge::initTextField(30, 80, 200, 150, "タップ"); },
                     "initTextField",
                     sig("FFFF" + kS),
                     {30.0f, 80.0f, 200.0f, 150.0f, "タップ"s}},
        HostCallCase{"setTextFieldVisible",
                     [] { CommonNativeBridge::setTextFieldVisible(true); },
                     "setTextFieldVisible",
                     "(Z)V",
                     {true}},
        HostCallCase{"setTextFieldString",
                     [] { CommonNativeBridge::setTextFieldString("abc"); },
                     "setTextFieldString",
                     sig(kS),
                     {"abc"s}},
        HostCallCase{"getTextFieldString",
                     [] { CommonNativeBridge::getTextFieldString(); },
                     "getTextFieldString",
                     sig("", S),
                     {}},
        HostCallCase{
            "deleteKeyboard", [] { CommonNativeBridge::deleteKeyboard(); }, "deleteKeyboard", "()V", {}},
        HostCallCase{"isInstalledApp",
                     [] { CommonNativeBridge::isInstalledApp("jp.example.app"); },
                     "isInstalledApp",
                     sig(kS, "Z"),
                     {"jp.example.app"s}},
        HostCallCase{"sendScreen",
                     [] { CommonNativeBridge::sendScreen("main_screen"); },
                     "sendScreen",
                     sig(kS),
                     {"main_screen"s}},
        HostCallCase{"sendEvent",
                     [] { CommonNativeBridge::sendEvent("story", "storyId", "story12", 7); },
                     "sendEvent",
                     sig(kS + kS + kS),
                     {"story"s, "storyId"s, "story12"s}},
        HostCallCase{"sendAdbrixScreen",
                     [] { CommonNativeBridge::sendAdbrixScreen("main_screen"); },
                     "sendAdbrixScreen",
                     sig(kS),
                     {"main_screen"s}},
        HostCallCase{"sendAdbrixEvent",
                     [] { CommonNativeBridge::sendAdbrixEvent("chance5", 3); },
                     "sendAdbrixEvent",
                     sig(kS + "I"),
                     {"chance5"s, 3}},
        HostCallCase{"showMsgBox",
                     [] { CommonNativeBridge::showMsgBox("hello", nullptr); },
                     "showMsg",
                     sig(kS),
                     {"hello"s}},
        HostCallCase{"showReviewWithoutThirdButton",
                     [] { CommonNativeBridge::showReview(nullptr, "", "msg", "yes", "no"); },
                     "showMsgReview",
                     sig(kS + kS + kS + kS + kS),
                     {""s, "msg"s, "yes"s, "no"s, ""s}},
        HostCallCase{
            "getAppVersion", [] { CommonNativeBridge::getAppVersion(); }, "getVerString", sig("", S), {}},
        HostCallCase{"initNotification",
                     [] { NotificationNativeBridge::initNotification(); },
                     "onInitNotification",
                     "()V",
                     {}},
        HostCallCase{"registerNotificationOnce",
                     [] { NotificationNativeBridge::registerNotificationOnce(3725, "refilled", 2); },
                     "onRegisterNotificationOnce",
                     sig("F" + kS + "I"),
                     {3725.0f, "refilled"s, 2}},
        HostCallCase{"cancelAll", [] { NotificationNativeBridge::cancelAll(); }, "onCancelAll", "(I)V", {3}},
        HostCallCase{"shareFacebookRun",
                     [] { ShareNativeBridge::shareFacebookRun("t", "/c.png"); },
                     "onShareFacebook",
                     sig(kS + kS),
                     {"t"s, "/c.png"s}},
        HostCallCase{"shareTwitterRun",
                     [] { ShareNativeBridge::shareTwitterRun("t", "/c.png"); },
                     "onShareTwitter",
                     sig(kS + kS),
                     {"t"s, "/c.png"s}},
        HostCallCase{"shareLineRun",
                     [] { ShareNativeBridge::shareLineRun("t", nullptr); },
                     "onShareLine",
                     sig(kS + kS),
                     {"t"s, ""s}},
        HostCallCase{"saveImageToPhotos",
                     [] { ShareNativeBridge::saveImageToPhotos("/c.png"); },
                     "onSaveImageToPhotos",
                     sig(kS),
                     {"/c.png"s}}),
    [](const auto& info) { return std::string(info.param.label); });

class BridgeTest : public BridgeTestBase {};

// The scripted host answers queries from its state, so the state is filled before the bridge asks.
// With one installed package, the same query can be seen to answer both true and false.
TEST_F(BridgeTest, QueriesReturnTheHostsAnswers) {
    scripted.state.appVersion = "2.3.14";
    scripted.state.installedPackages = {"jp.example.other"};
    scripted.typeText("typed by the player");
    EXPECT_EQ(CommonNativeBridge::getAppVersion(), "2.3.14");
    EXPECT_TRUE(CommonNativeBridge::isInstalledApp("jp.example.other"));
    EXPECT_FALSE(CommonNativeBridge::isInstalledApp("jp.example.absent"));
    EXPECT_EQ(CommonNativeBridge::getTextFieldString(), "typed by the player");
}

// A row names the host method to take away and carries its own expectation. Keeping the comparison
// inside the function lets one test body serve text, boolean and void operations.
struct MissingCase {
    const char* label;
    const char* name;
    const char* signature;
    std::function<void()> check;
};

class MissingMethodTest : public BridgeTestBase, public ::testing::WithParamInterface<MissingCase> {};

// Takes one method away from an otherwise working host, then checks three things: the neutral
// return value, an empty call record and exactly one log line.
TEST_P(MissingMethodTest, GivesTheNeutralResultAndOneLogLine) {
    const MissingCase& c = GetParam();
    // The state holds real answers for the three queries, so an empty string or false can't be
    // mistaken for the host's own reply.
    scripted.state.appVersion = "2.0.0";
    scripted.state.installedPackages = {"jp.example.other"};
    scripted.typeText("kept");
    // Also catches a row whose name or signature matches no served method, which would otherwise
    // leave the host unchanged.
    ASSERT_TRUE(scripted.removeMethod(c.name, c.signature));
    c.check();
    EXPECT_TRUE(scripted.calls().empty());
    // The log joins name and signature without a space, as in "host: no static method
    // getVerString()Ljava/lang/String;". An exact count makes a repeated line fail as well.
    EXPECT_EQ(countLogged(std::string("host: no static method ") + c.name + c.signature), 1);
}

// The last row has no return value to compare. Its proof is the empty call record and the log line
// that the test body checks.
INSTANTIATE_TEST_SUITE_P(
    QueriesAndVoidCalls, MissingMethodTest,
    ::testing::Values(MissingCase{"appVersion", "getVerString", "()Ljava/lang/String;",
                                  [] { EXPECT_EQ(CommonNativeBridge::getAppVersion(), ""); }},
                      MissingCase{
                          "installedApp", "isInstalledApp", "(Ljava/lang/String;)Z",
                          [] { EXPECT_FALSE(CommonNativeBridge::isInstalledApp("jp.example.other")); }},
                      MissingCase{"textField", "getTextFieldString", "()Ljava/lang/String;",
                                  [] { EXPECT_EQ(CommonNativeBridge::getTextFieldString(), ""); }},
                      MissingCase{"voidCall", "onRegisterNotificationOnce", "(FLjava/lang/String;I)V",
                                  [] { NotificationNativeBridge::registerNotificationOnce(10, "x", 1); }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BridgeTest, WithoutAnyHostEveryCallIsNeutral) {
    // Replaces the host that SetUp installed. The bridges then behave as they do when a host lacks
    // the method, down to the same log text.
    host::HostActivity::install(nullptr);
    EXPECT_EQ(CommonNativeBridge::getAppVersion(), "");
    EXPECT_FALSE(CommonNativeBridge::isInstalledApp("jp.example.other"));
    AdNativeBridge::showAdstirVideo();
    EXPECT_TRUE(logged("host: no static method showAdstirVideo()V"));
}

TEST_F(BridgeTest, AHostMethodAnsweringTheWrongTypeGivesTheNeutralResult) {
    // Redefines a served method so that its declared result is a string but its answer is the int
    // 7. The bridge must notice the mismatch when it unpacks the answer, and return an empty
    // string without converting the number.
    scripted.defineMethod("getVerString", "()Ljava/lang/String;",
                          [](const host::HostArgs&) { return host::HostValue(7); });
    EXPECT_EQ(CommonNativeBridge::getAppVersion(), "");
    EXPECT_TRUE(logged("host: getVerString()Ljava/lang/String; answered with a value of another type"));
}

TEST_F(BridgeTest, ACallWhoseArgumentsDoNotFitItsSignatureIsRefused) {
    // Goes below the bridge, whose own parameters wouldn't let an int through as a screen name.
    // The int argument is described as (I)V, which differs from the declared
    // (Ljava/lang/String;)V, so the call is dropped before it is recorded.
    host::HostActivity::callStaticVoid("sendScreen", "(Ljava/lang/String;)V", 5);
    EXPECT_TRUE(scripted.calls().empty());
    EXPECT_TRUE(logged("host: sendScreen declared as (Ljava/lang/String;)V but called with (I)V"));
}

// The ad slot stays filled after an answer, unlike the share, review and message box slots. The
// repeated 100 must therefore be heard twice, and 999 shows that the slot itself doesn't filter
// codes. After the replacement, 105 goes to the second callback alone.
TEST_F(BridgeTest, EveryAdCodeReachesTheAdCallbackUntilReplaced) {
    std::vector<int> first, second;
    AdNativeBridge::setAdCallBack([&](int code) { first.push_back(code); });
    for (int code : {100, 100, 200, 999})
        scripted.answerAd(code);
    AdNativeBridge::setAdCallBack([&](int code) { second.push_back(code); });
    scripted.answerAd(105);
    EXPECT_EQ(first, (std::vector<int>{100, 100, 200, 999}));
    EXPECT_EQ(second, std::vector<int>{105});
}

// The first number of each pair tells which callback spoke. The second showReview replaces
// callback 1, so answer 1 is heard as {2, 1}. That answer empties the slot, and the following 0
// finds nobody. Both dialogs were still requested from the host, hence the count of two.
TEST_F(BridgeTest, OnlyTheLatestReviewCallbackHearsTheAnswerAndOnlyOnce) {
    std::vector<std::pair<int, int>> heard;
    CommonNativeBridge::showReview([&](int code) { heard.emplace_back(1, code); }, "", "a", "1", "2", "3");
    CommonNativeBridge::showReview([&](int code) { heard.emplace_back(2, code); }, "", "b", "1", "2", "3");
    scripted.answerReview(1);
    scripted.answerReview(0);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(scripted.countCalls("showMsgReview"), 2);
}

// The first answer uses up the share slot, so the same code sent again finds it empty. The caller
// can rely on one result for each request.
TEST_F(BridgeTest, ASecondShareAnswerIsDropped) {
    std::vector<int> heard;
    ShareNativeBridge::setCallFunc([&](int code) { heard.push_back(code); });
    ShareNativeBridge::shareTwitterRun("text", "/capture.png");
    scripted.answerShare(1);
    scripted.answerShare(1);
    EXPECT_EQ(heard, std::vector<int>{1});
}

// The slot has to be emptied before the callback runs. If it were emptied afterwards, the callback
// registered from inside would be wiped out with the old one. Answer 1 is stored as it is, and
// answer 2 reaches the inner callback, which stores 2 + 10 = 12.
TEST_F(BridgeTest, AShareCallbackMayAskForTheNextShare) {
    std::vector<int> heard;
    ShareNativeBridge::setCallFunc([&](int code) {
        heard.push_back(code);
        ShareNativeBridge::setCallFunc([&](int next) { heard.push_back(next + 10); });
    });
    scripted.answerShare(1);
    scripted.answerShare(2);
    EXPECT_EQ(heard, (std::vector<int>{1, 12}));
}

// A popup that asked for a share and is destroyed before the host answers.
struct ShareAsker {
    explicit ShareAsker(std::vector<int>& sink) : sink(sink), answers(new std::vector<int>) {
        // The ticket identifies this registration, so that the destructor can withdraw it without
        // touching a later one.
        ticket = ShareNativeBridge::setCallFunc([this](int code) {
            answers->push_back(code);
            // Reaches the member through this, because the plain name inside the constructor means
            // the parameter, which the lambda doesn't capture.
            this->sink.push_back(code);
        });
    }
    ~ShareAsker() {
        // Must come before the delete. Once the callback is withdrawn, no answer can reach the
        // freed vector through it.
        ShareNativeBridge::clearCallFunc(ticket);
        delete answers;
    }
    // Belongs to the test and outlives the asker, so the test can still look for a late answer
    // after the asker is gone.
    std::vector<int>& sink;
    std::vector<int>* answers;  // freed memory is what a late answer would touch
    ShareNativeBridge::Ticket ticket = 0;
};

TEST_F(BridgeTest, ALateShareAnswerAfterItsOwnerIsGoneIsDropped) {
    std::vector<int> heard;
    { ShareAsker gone(heard); }
    // The asker died at the end of the inner block and its ticket cleared the slot, so this answer
    // has no receiver.
    scripted.answerShare(1);
    EXPECT_TRUE(heard.empty());
}

// The newer asker takes over the single slot while the older one still holds its ticket.
// Destroying the older one passes a ticket that no longer matches, and the slot must stay filled.
// The answer 4 is then heard once, by the newer asker.
TEST_F(BridgeTest, AnOwnerGoingAwayLeavesANewerOwnersShareCallback) {
    std::vector<int> heard;
    auto older = std::make_unique<ShareAsker>(heard);
    ShareAsker newer(heard);
    older.reset();
    scripted.answerShare(4);
    EXPECT_EQ(heard, std::vector<int>{4});
}

// Both dialog kinds hand back a ticket when shown. Clearing with that ticket leaves nothing to run
// when the answer comes, so the shared counter stays at zero.
TEST_F(BridgeTest, ClearedDialogCallbacksAreNotRun) {
    int runs = 0;
    auto review = CommonNativeBridge::showReview([&](int) { ++runs; }, "", "m", "1", "2");
    CommonNativeBridge::clearReviewCallback(review);
    scripted.answerReview(1);
    auto box = CommonNativeBridge::showMsgBox("m", [&] { ++runs; });
    CommonNativeBridge::clearMsgBoxCallback(box);
    // Called directly, in place of the host reporting that the box was closed.
    CommonNativeBridge::cbShowMsgBox();
    EXPECT_EQ(runs, 0);
}

// The first close runs the callback and empties the slot, and the second does nothing.
TEST_F(BridgeTest, TheMessageBoxCallbackRunsOnceThroughItsOperation) {
    int runs = 0;
    CommonNativeBridge::showMsgBox("m", [&] { ++runs; });
    CommonNativeBridge::cbShowMsgBox();
    CommonNativeBridge::cbShowMsgBox();
    EXPECT_EQ(runs, 1);
}

TEST_F(BridgeTest, ASimulatedNextLaunchStartsWithEmptySlots) {
    int runs = 0;
    ShareNativeBridge::setCallFunc([&](int) { ++runs; });
    AdNativeBridge::setAdCallBack([&](int) { ++runs; });
    // The callbacks live in static slots that would outlast a mere change of host, so the restart
    // has to empty them. That matters most for the ad slot, which keeps its callback after an
    // answer.
    restartProcess();
    // Installed again after the restart, so that the new launch has a host to answer from.
    host::HostActivity::install(&scripted);
    scripted.answerShare(1);
    scripted.answerAd(100);
    EXPECT_EQ(runs, 0);
}

// A spot must be registered before it can be shown. Spots 300 and 301 are, while 999 isn't, so
// showing it adds a log line but no third entry.
TEST_F(BridgeTest, TheAdKitModuleRegistersAndShowsSpots) {
    host::ImobileModule::registerSpotInline("12345", "200", "300");
    host::ImobileModule::showInline("300", host::ImobileModule::kAdTypeBanner,
                                    host::ImobileModule::kAlignCenter, host::ImobileModule::kAlignBottom,
                                    true);
    host::ImobileModule::registerSpotFullScreen("12345", "200", "301");
    host::ImobileModule::showFullScreen("301");
    host::ImobileModule::showFullScreen("999");
    // The named constants travel to the host as the plain ints 1, 1 and 0.
    EXPECT_EQ(scripted.argsOf("imobileShowInline"), std::vector<HostArgs>{HostArgs({"300"s, 1, 1, 0, true})});
    const auto& spots = scripted.state.adSpots;
    ASSERT_EQ(spots.size(), 2u);
    EXPECT_FALSE(spots.at("300").fullScreen);
    EXPECT_TRUE(spots.at("300").shown);
    // The second registration argument is kept as the media id.
    EXPECT_EQ(spots.at("301").mediaId, "200");
    EXPECT_EQ(spots.at("301").showCount, 1);
    EXPECT_TRUE(logged("host: ad spot 999 shown before it was registered"));
}

}  // namespace
