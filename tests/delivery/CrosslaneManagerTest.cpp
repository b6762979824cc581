#include <engine/UserDefault.h>
#include <host/ScriptedHost.h>

#include <ctime>
#include <map>

#include "DeliveryHelpers.h"
#include "EngineFixture.h"
#include "Utils/BuildSettings.h"
#include "Utils/CrosslaneManager.h"
#include "Utils/TimeUtil.h"
#include "ZipWriter.h"

namespace {

const std::string kOwnId = "5f3a9c0e7b21d4a68e0c1f27";
constexpr long kDay = 86400;

// Members of one JSON object as raw JSON texts; an empty text leaves the member out.
using Members = std::map<std::string, std::string>;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string object(const Members& members) {
    std::string text;
    for (const auto& [key, value] : members) {
        if (value.empty())
            continue;
        text += (text.empty() ? "" : ",") + quoted(key) + ":" + value;
    }
    return "{" + text + "}";
}

std::string localDate(long time) {
    const std::time_t seconds = time;
    std::tm calendar{};
    localtime_r(&seconds, &calendar);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &calendar);
    return text;
}

Members ownApp(const Members& changes = {}) {
    Members app = {{"_id", quoted(kOwnId)},
                   {"package", quoted("com.example.sparvo")},
                   {"skipFirst", quoted("1")},
                   {"skipInterval", quoted("86400")}};
    for (const auto& [key, value] : changes)
        app[key] = value;
    return app;
}

const Members kPuzzleApp = {{"_id", quoted("puzzle")},
                            {"package", quoted("com.example.puzzle")},
                            {"skipFirst", quoted("1")},
                            {"skipInterval", quoted("0")}};

Members campaign(const std::string& id, const Members& changes = {}) {
    Members members = {{"_id", quoted(id)},
                       {"title", quoted("title " + id)},
                       {"text", quoted("text " + id)},
                       {"buttonText", quoted("見てみる")},
                       {"buttonUrl", quoted("https://example.org/" + id)},
                       {"startDate", quoted("2026-01-01 00:00")},
                       {"endDate", quoted("2030-12-31 23:59")},
                       {"setting", quoted("1")},
                       {"platforms", "[1,2]"},
                       {"dispatchApps", "[" + quoted(kOwnId) + "]"},
                       {"targetId", quoted("puzzle")},
                       {"installedDisplay", "0"}};
    for (const auto& [key, value] : changes)
        members[key] = value;
    return members;
}

std::string campaignFile(const std::vector<Members>& campaigns,
                         const std::vector<Members>& apps = {ownApp(), kPuzzleApp}) {
    auto list = [](const std::vector<Members>& objects) {
        std::string text;
        for (const auto& members : objects)
            text += (text.empty() ? "" : ",") + object(members);
        return "[" + text + "]";
    };
    return R"({"apps":)" + list(apps) + R"(,"campaigns":)" + list(campaigns) + "}";
}

std::vector<std::string> idsOf(const std::vector<CrosslaneInfo>& list) {
    std::vector<std::string> ids;
    for (const auto& info : list)
        ids.push_back(info.id);
    return ids;
}

class CrosslaneManagerTest : public EngineFixture {
protected:
    enum class Outcome { None, Success, Failure };

    void SetUp() override {
        EngineFixture::SetUp();
        installHost();
    }

    void installHost() { host::HostActivity::install(&scripted); }

    // One launch's fetch of the campaign file with this body.
    Outcome fetch(std::vector<char> body, long status = 200) {
        http->setAnswer(BuildSettings::get().campaignUrl, {status, std::string(body.begin(), body.end())});
        Outcome outcome = Outcome::None;
        CrosslaneManager::getInstance()->getPopupInfo(
            kOwnId, [&outcome] { outcome = Outcome::Success; }, [&outcome] { outcome = Outcome::Failure; });
        EXPECT_TRUE(runUntil([&] { return outcome != Outcome::None; }));
        return outcome;
    }
    Outcome fetch(const std::string& json) { return fetch(sealed(json)); }

    // The next launch, `seconds` later on the corrected clock.
    void relaunchAfter(long seconds) {
        restartProcess();
        installHost();
        BKUtils::TimeUtil::setDiffTimeFromServer(static_cast<int>(seconds));
    }

    static void setPacing(double skipCount, double lastDisplayedAt) {
        CrosslaneManager::setPlayerData(CrosslaneManager::kPlayerDataTypeSkipCount, skipCount);
        CrosslaneManager::setPlayerData(CrosslaneManager::kPlayerDataTypeLastDisplayedAt, lastDisplayedAt);
    }
    static double skipCount() {
        return CrosslaneManager::getPlayerData(CrosslaneManager::kPlayerDataTypeSkipCount);
    }
    static double lastDisplayedAt() {
        return CrosslaneManager::getPlayerData(CrosslaneManager::kPlayerDataTypeLastDisplayedAt);
    }
    static std::vector<std::string> selected() {
        return idsOf(CrosslaneManager::getInstance()->getInfoList());
    }

    host::ScriptedHost scripted;
};

struct FirstSkipCase {
    const char* name;
    double storedCount;
    const char* skipFirst;
    bool passes;
    double countAfter;
};

class FirstSkipTest : public CrosslaneManagerTest, public ::testing::WithParamInterface<FirstSkipCase> {};

TEST_P(FirstSkipTest, SkipsTheFirstLaunchesThatReadTheFile) {
    const FirstSkipCase& c = GetParam();
    if (c.storedCount != CrosslaneManager::kNeverSet)
        CrosslaneManager::setPlayerData(CrosslaneManager::kPlayerDataTypeSkipCount, c.storedCount);
    ASSERT_EQ(
        fetch(campaignFile({campaign("a")}, {ownApp({{"skipFirst", quoted(c.skipFirst)}}), kPuzzleApp})),
        Outcome::Success);
    EXPECT_EQ(selected(), c.passes ? std::vector<std::string>{"a"} : std::vector<std::string>{});
    EXPECT_EQ(skipCount(), c.countAfter);
    // Only a launch that passes the first skip starts the interval.
    EXPECT_EQ(lastDisplayedAt() != CrosslaneManager::kNeverSet, c.passes);
}

INSTANTIATE_TEST_SUITE_P(
    Launches, FirstSkipTest,
    ::testing::Values(FirstSkipCase{"FirstLaunchSkipOne", CrosslaneManager::kNeverSet, "1", false, 0},
                      FirstSkipCase{"FirstLaunchSkipZero", CrosslaneManager::kNeverSet, "0", false, -1},
                      FirstSkipCase{"FirstLaunchSkipThree", CrosslaneManager::kNeverSet, "3", false, 2},
                      FirstSkipCase{"CountDown", 2, "3", false, 1},
                      FirstSkipCase{"CountedDown", 0, "3", true, 0},
                      FirstSkipCase{"BelowZero", -1, "1", true, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrosslaneManagerTest, TheNextLaunchPassesTheFirstSkip) {
    const std::string file = campaignFile({campaign("a")});
    ASSERT_EQ(fetch(file), Outcome::Success);
    EXPECT_TRUE(selected().empty());
    relaunchAfter(60);
    ASSERT_EQ(fetch(file), Outcome::Success);
    EXPECT_EQ(selected(), std::vector<std::string>{"a"});
}

TEST_F(CrosslaneManagerTest, AnIntervalMustPassBetweenLaunchesThatShowCampaigns) {
    const std::string file = campaignFile({campaign("a")});
    setPacing(0, CrosslaneManager::kNeverSet);
    ASSERT_EQ(fetch(file), Outcome::Success);
    const long shown = BKUtils::TimeUtil::getNow();
    EXPECT_EQ(lastDisplayedAt(), shown);

    relaunchAfter(kDay - 1);
    ASSERT_EQ(fetch(file), Outcome::Success);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(lastDisplayedAt(), shown);

    relaunchAfter(kDay);
    ASSERT_EQ(fetch(file), Outcome::Success);
    EXPECT_EQ(selected(), std::vector<std::string>{"a"});
    EXPECT_EQ(lastDisplayedAt(), shown + kDay);
}

struct FilterCase {
    const char* name;
    Members changes;
    bool selected;
    bool targetInstalled = false;
};

class CampaignFilterTest : public CrosslaneManagerTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(CampaignFilterTest, SelectsOnlyCampaignsThatPassEveryFilter) {
    setPacing(0, CrosslaneManager::kNeverSet);
    if (GetParam().targetInstalled)
        scripted.state.installedPackages.insert("com.example.puzzle");
    ASSERT_EQ(fetch(campaignFile({campaign("a", GetParam().changes)})), Outcome::Success);
    EXPECT_EQ(selected(), GetParam().selected ? std::vector<std::string>{"a"} : std::vector<std::string>{});
}

constexpr long kNow = 1798761600;  // the fixture's start time

INSTANTIATE_TEST_SUITE_P(
    Campaigns, CampaignFilterTest,
    ::testing::Values(
        FilterCase{"Plain", {}, true},
        FilterCase{"NotStarted", {{"startDate", quoted(localDate(kNow + 60))}}, false},
        FilterCase{"StartsNow", {{"startDate", quoted(localDate(kNow))}}, true},
        FilterCase{"EndsNow", {{"endDate", quoted(localDate(kNow))}}, true},
        FilterCase{"Ended", {{"endDate", quoted(localDate(kNow - 60))}}, false},
        FilterCase{"BadStartCountsAsPast", {{"startDate", quoted("soon")}}, true},
        FilterCase{"BadEndCountsAsPast", {{"endDate", quoted("2030/12/31")}}, false},
        FilterCase{"SwitchedOff", {{"setting", quoted("0")}}, false},
        FilterCase{"OtherPlatform", {{"platforms", "[1]"}}, false},
        FilterCase{"NoPlatform", {{"platforms", "[]"}}, false},
        FilterCase{"OtherApps", {{"dispatchApps", R"(["puzzle"])"}}, false},
        FilterCase{"TargetInstalled", {}, false, true},
        FilterCase{"TargetInstalledShownByNumber", {{"installedDisplay", "1"}}, true, true},
        FilterCase{"TargetInstalledShownByText", {{"installedDisplay", quoted("1")}}, true, true},
        FilterCase{"TargetUnknown", {{"targetId", quoted("nowhere")}, {"installedDisplay", "1"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrosslaneManagerTest, CampaignsEndingSoonestComeLastSoTheyAreShownFirst) {
    setPacing(0, CrosslaneManager::kNeverSet);
    ASSERT_EQ(fetch(campaignFile({campaign("20th", {{"endDate", quoted("2027-03-20 12:00")}}),
                                  campaign("30th", {{"endDate", quoted("2027-03-30 12:00")}}),
                                  campaign("unknown target", {{"targetId", quoted("nowhere")}}),
                                  campaign("10th", {{"endDate", quoted("2027-03-10 12:00")}})})),
              Outcome::Success);
    EXPECT_EQ(selected(), (std::vector<std::string>{"30th", "20th", "10th"}));
}

TEST_F(CrosslaneManagerTest, ACampaignWithoutButtonIsSelectedWithEmptyButton) {
    setPacing(0, CrosslaneManager::kNeverSet);
    ASSERT_EQ(fetch(campaignFile({campaign("a", {{"buttonText", ""}, {"buttonUrl", ""}})})),
              Outcome::Success);
    const auto list = CrosslaneManager::getInstance()->getInfoList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].title, "title a");
    EXPECT_EQ(list[0].text, "text a");
    EXPECT_EQ(list[0].buttonText, "");
    EXPECT_EQ(list[0].buttonUrl, "");
    EXPECT_EQ(list[0].startTime, CrosslaneManager::convertDate("2026-01-01 00:00"));
    EXPECT_EQ(localDate(list[0].endTime), "2030-12-31 23:59");
}

TEST_F(CrosslaneManagerTest, WithoutItsOwnAppTheFileSelectsNothingAndPacingStays) {
    setPacing(0, CrosslaneManager::kNeverSet);
    ASSERT_EQ(fetch(campaignFile({campaign("a")}, {kPuzzleApp})), Outcome::Success);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(skipCount(), 0);
    EXPECT_EQ(lastDisplayedAt(), CrosslaneManager::kNeverSet);
}

struct BadFileCase {
    const char* name;
    std::vector<char> body;
    long status = 200;
};

std::vector<char> unmasked(const std::string& text) {
    const auto archive = ZipWriter::build({{"crosslane.json", {text.begin(), text.end()}}});
    return {archive->begin(), archive->end()};
}

std::vector<BadFileCase> makeBadFiles() {
    const std::string good = campaignFile({campaign("a")});
    auto withCampaign = [](const Members& changes) { return sealed(campaignFile({campaign("a", changes)})); };
    auto withApp = [](const Members& changes) {
        return sealed(campaignFile({campaign("a")}, {ownApp(changes), kPuzzleApp}));
    };
    return {
        {"NotFound", sealed(good), 404},
        {"EmptyBody", {}},
        {"NotAnArchive", bytesOf(good)},
        {"Unmasked", unmasked(good)},
        {"Truncated",
         [&] {
             auto body = sealed(good);
             body.resize(body.size() - 10);
             return body;
         }()},
        {"NotAnObject", sealed("[]")},
        {"NoApps", sealed(R"({"campaigns":[]})")},
        {"CampaignsNotAnArray", sealed(R"({"apps":[],"campaigns":{}})")},
        {"AppNotAnObject", sealed(R"({"apps":[1],"campaigns":[]})")},
        {"AppLacksSkipFirst", withApp({{"skipFirst", ""}})},
        {"SkipFirstAsNumber", withApp({{"skipFirst", "1"}})},
        {"SkipIntervalNotANumber", withApp({{"skipInterval", quoted("a day")}})},
        {"PackageAsNumber", withApp({{"package", "7"}})},
        {"CampaignLacksEndDate", withCampaign({{"endDate", ""}})},
        {"TitleAsNumber", withCampaign({{"title", "1"}})},
        {"SettingAsNumber", withCampaign({{"setting", "1"}})},
        {"PlatformAsText", withCampaign({{"platforms", R"(["2"])"}})},
        {"DispatchAppsNotAnArray", withCampaign({{"dispatchApps", quoted(kOwnId)}})},
        {"ButtonUrlAsNumber", withCampaign({{"buttonUrl", "0"}})},
        {"InstalledDisplayMissing", withCampaign({{"installedDisplay", ""}})},
        {"InstalledDisplayNotANumber", withCampaign({{"installedDisplay", quoted("yes")}})},
    };
}

// Built once: the test names need them too.
const std::vector<BadFileCase>& badFiles() {
    static const std::vector<BadFileCase> cases = makeBadFiles();
    return cases;
}

class BadCampaignFileTest : public CrosslaneManagerTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(BadCampaignFileTest, RunsTheFailureCallbackAndChangesNothing) {
    const BadFileCase bad = badFiles()[GetParam()];
    setPacing(3, 5);
    const std::vector<CrosslaneInfo> before = {{"kept", "title", "text", "", "", 1, 2}};
    CrosslaneManager::getInstance()->setInfoList(before);
    clearLog();
    EXPECT_EQ(fetch(bad.body, bad.status), Outcome::Failure);
    EXPECT_EQ(selected(), std::vector<std::string>{"kept"});
    EXPECT_EQ(skipCount(), 3);
    EXPECT_EQ(lastDisplayedAt(), 5);
    EXPECT_EQ(countLogged("CrosslaneManager: campaign file not used: "), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, BadCampaignFileTest, ::testing::Range<size_t>(0, badFiles().size()),
                         [](const auto& info) { return std::string(badFiles()[info.param].name); });

}  // namespace
