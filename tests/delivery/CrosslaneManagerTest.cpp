/*
 * Tests which campaigns a fetched file leaves selected, and how pacing and faults in the file
 * change that. Most tests set the stored pacing values, fetch a file built by the fixture and
 * compare the ids in the manager's list. A launch must get through the first skips and the
 * interval before it selects anything. A fault in the file as a whole or in the own app's object
 * fails the fetch and leaves the earlier state alone, while a fault in another object costs only
 * the campaigns that read it.
 */
#include "CampaignFixture.h"
#include "DeliveryHelpers.h"
#include "Utils/CrosslaneManager.h"
#include "Utils/TimeUtil.h"
#include "ZipWriter.h"

namespace {

constexpr long kDay = 86400;
const Members kPuzzleApp = targetApp("puzzle");

class CrosslaneManagerTest : public CampaignFixture {};

// One launch: the count stored before it, the file's skipFirst, whether the campaign gets
// selected, and the count expected afterwards.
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
    // For a first launch the value is left unset, instead of being written as kNeverSet, so the
    // test covers a player with nothing stored.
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

// On a first launch the count starts at skipFirst and the same launch already takes one off: 3
// leaves 2, and 0 leaves -1, yet that launch is skipped too. Later launches go by the stored count
// and not by skipFirst: 2 becomes 1 and is skipped, while 0 or less passes and stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Launches, FirstSkipTest,
    ::testing::Values(FirstSkipCase{"FirstLaunchSkipOne", CrosslaneManager::kNeverSet, "1", false, 0},
                      FirstSkipCase{"FirstLaunchSkipZero", CrosslaneManager::kNeverSet, "0", false, -1},
                      FirstSkipCase{"FirstLaunchSkipThree", CrosslaneManager::kNeverSet, "3", false, 2},
                      FirstSkipCase{"CountDown", 2, "3", false, 1},
                      FirstSkipCase{"CountedDown", 0, "3", true, 0},
                      FirstSkipCase{"BelowZero", -1, "1", true, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// With the default skipFirst of 1, the first launch stores 0 and selects nothing, and the second
// finds 0 and passes. Sixty seconds are enough between them because a skipped launch does not
// start the interval of a day.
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

    // One second short of the 86400 in the file. The stored time must stay as well, or each
    // refused launch would put off the next display.
    relaunchAfter(kDay - 1);
    ASSERT_EQ(fetch(file), Outcome::Success);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(lastDisplayedAt(), shown);

    // Exactly one interval after the display, since the offset counts from the fixture's start.
    // Equality is enough to pass, and the stored time moves on to this launch.
    relaunchAfter(kDay);
    ASSERT_EQ(fetch(file), Outcome::Success);
    EXPECT_EQ(selected(), std::vector<std::string>{"a"});
    EXPECT_EQ(lastDisplayedAt(), shown + kDay);
}

struct FilterCase {
    const char* name;
    // Laid over a campaign that passes every filter, so a refusal comes from the change itself or
    // from the installed target.
    Members changes;
    bool selected;
    bool targetInstalled = false;
};

class CampaignFilterTest : public CrosslaneManagerTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(CampaignFilterTest, SelectsOnlyCampaignsThatPassEveryFilter) {
    setPacing(0, CrosslaneManager::kNeverSet);
    // This is the package that targetApp("puzzle") carries, and "puzzle" is the target a campaign
    // has by default.
    if (GetParam().targetInstalled)
        scripted.state.installedPackages.insert("com.example.puzzle");
    ASSERT_EQ(fetch(campaignFile({campaign("a", GetParam().changes)})), Outcome::Success);
    EXPECT_EQ(selected(), GetParam().selected ? std::vector<std::string>{"a"} : std::vector<std::string>{});
}

// A whole minute, because localDate writes no seconds: StartsNow and EndsNow therefore meet the
// clock exactly. The steps of 60 seconds are the smallest that the date text can express.
constexpr long kNow = 1798761600;  // the fixture's start time

// Both ends of the running time are inclusive. An unreadable date counts as past, so a bad start
// lets the campaign through, while 2030/12/31 rules it out although that day is still to come. An
// installed target rules the campaign out unless installedDisplay is 1, as number or text. A
// target missing from the apps rules it out even then.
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

// The list runs from the latest end date to the soonest. The campaign with the unknown target
// stands between the others in the file and ends in 2030, so it would head the list if it were not
// dropped.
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
    // object() leaves out members with an empty value, so this campaign has no button keys at all,
    // rather than keys with empty texts.
    ASSERT_EQ(fetch(campaignFile({campaign("a", {{"buttonText", ""}, {"buttonUrl", ""}})})),
              Outcome::Success);
    const auto list = CrosslaneManager::getInstance()->getInfoList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].title, "title a");
    EXPECT_EQ(list[0].text, "text a");
    EXPECT_EQ(list[0].buttonText, "");
    EXPECT_EQ(list[0].buttonUrl, "");
    // The start is compared with the manager's own conversion. The end is written back as text
    // instead, which does not rely on that conversion being right.
    EXPECT_EQ(list[0].startTime, CrosslaneManager::convertDate("2026-01-01 00:00"));
    EXPECT_EQ(localDate(list[0].endTime), "2030-12-31 23:59");
}

// A file without the own app is a successful fetch, not a failed one. Pacing stood open here, so a
// launch that counted would have stored a display time.
TEST_F(CrosslaneManagerTest, WithoutItsOwnAppTheFileSelectsNothingAndPacingStays) {
    setPacing(0, CrosslaneManager::kNeverSet);
    ASSERT_EQ(fetch(campaignFile({campaign("a")}, {kPuzzleApp})), Outcome::Success);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(skipCount(), 0);
    EXPECT_EQ(lastDisplayedAt(), CrosslaneManager::kNeverSet);
}

struct BadFileCase {
    const char* name;
    // The bytes of the HTTP answer as they arrive, so a case that needs a sealed archive seals it
    // itself.
    std::vector<char> body;
    long status = 200;
};

// An archive with the same kind of content as a sound file but without the mask that sealed()
// applies, so the missing mask is the reason for the refusal.
std::vector<char> unmasked(const std::string& text) {
    const auto archive = ZipWriter::build({{"crosslane.json", {text.begin(), text.end()}}});
    return {archive->begin(), archive->end()};
}

std::vector<BadFileCase> makeBadFiles() {
    const std::string good = campaignFile({campaign("a")});
    auto withApp = [](const Members& changes) {
        return sealed(campaignFile({campaign("a")}, {ownApp(changes), kPuzzleApp}));
    };
    // The first body is sound, so its status of 404 alone must fail the fetch. The cases then move
    // inwards, from the archive to the shape of the JSON and on to the own app's members, where
    // one missing or mistyped value is enough.
    return {
        {"NotFound", sealed(good), 404},
        {"EmptyBody", {}},
        {"NotAnArchive", bytesOf(good)},
        {"Unmasked", unmasked(good)},
        {"Truncated",
         [&] {
             // Only the last ten bytes are missing, so the body still begins like a sound archive.
             auto body = sealed(good);
             body.resize(body.size() - 10);
             return body;
         }()},
        {"NotAnObject", sealed("[]")},
        {"NoApps", sealed(R"({"campaigns":[]})")},
        {"CampaignsNotAnArray", sealed(R"({"apps":[],"campaigns":{}})")},
        {"OwnAppLacksSkipFirst", withApp({{"skipFirst", ""}})},
        {"OwnSkipFirstAsNumber", withApp({{"skipFirst", "1"}})},
        {"OwnSkipIntervalNotANumber", withApp({{"skipInterval", quoted("a day")}})},
        {"OwnPackageAsNumber", withApp({{"package", "7"}})},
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
    // A fetch that got as far as pacing would count 3 down to 2, so an unchanged 3 shows that it
    // stopped earlier.
    setPacing(3, 5);
    const std::vector<CrosslaneInfo> before = {{"kept", "title", "text", "", "", 1, 2}};
    CrosslaneManager::getInstance()->setInfoList(before);
    // Emptied right before the fetch, so the single log line expected below can only come from it.
    clearLog();
    EXPECT_EQ(fetch(bad.body, bad.status), Outcome::Failure);
    EXPECT_EQ(selected(), std::vector<std::string>{"kept"});
    EXPECT_EQ(skipCount(), 3);
    EXPECT_EQ(lastDisplayedAt(), 5);
    EXPECT_EQ(countLogged("CrosslaneManager: campaign file not used: "), 1);
}

// The parameter is an index into badFiles(), so the number of tests and their names both follow
// from that list and a new case needs no change here.
INSTANTIATE_TEST_SUITE_P(Files, BadCampaignFileTest, ::testing::Range<size_t>(0, badFiles().size()),
                         [](const auto& info) { return std::string(badFiles()[info.param].name); });

// A file whose campaign "b", or an app only "b" reads, is faulty in one way, between two sound ones.
struct FileShapeCase {
    const char* name;
    std::string json;
    // The ids expected in the manager's list, in its order.
    std::vector<std::string> remaining;
    int skipLines = 0;  // log lines naming a skipped campaign
    CampaignFixture::Outcome outcome = CampaignFixture::Outcome::Success;
};

std::string withFaultyB(const Members& changes) {
    return campaignFile({campaign("a"), campaign("b", changes), campaign("c")});
}

// Apps as raw texts: the own app, "puzzle" and then these.
std::string withApps(const Members& bChanges, const std::vector<std::string>& moreApps) {
    // Given as texts because Members can only describe objects, and one case needs apps that are 1
    // and [].
    std::vector<std::string> apps = {object(ownApp()), object(kPuzzleApp)};
    apps.insert(apps.end(), moreApps.begin(), moreApps.end());
    return campaignFileOf({object(campaign("a")), object(campaign("b", bChanges)), object(campaign("c"))},
                          apps);
}

// Names only "puzzle" as the app that shows the campaign, so the own app leaves it out even when
// it is sound.
const Members kForeign = {{"dispatchApps", R"(["puzzle"])"}};
// The default apps contain no "chess", so a case that uses this has to add that app's object.
const Members kTargetsChess = {{"targetId", quoted("chess")}};

// Unlike changed() in the fixture, insert keeps the existing value when both maps hold a key. The
// maps joined here share none.
Members plus(Members members, const Members& more) {
    members.insert(more.begin(), more.end());
    return members;
}

std::vector<FileShapeCase> makeFileShapes() {
    // All these campaigns have the same default end date, so the expected order also requires that
    // equal dates keep the file's order.
    const std::vector<std::string> ac = {"a", "c"};
    const std::vector<std::string> abc = {"a", "b", "c"};
    // A package must be a text, so the number 7 spoils this app for a campaign that advertises it.
    const std::string faultyChess = object({{"_id", quoted("chess")}, {"package", "7"}});
    // Only the package of an advertised app is read; its pacing values are the app's own business.
    const std::string chessWithOddPacing =
        object({{"_id", quoted("chess")}, {"package", quoted("com.example.chess")}, {"skipFirst", "1"}});
    // A campaign's own members are checked even if it is meant for another app, so a mistyped
    // title there still logs a skip. Its target app is not: the foreign campaign with the faulty
    // "chess" drops out without a log line. Elements of apps that no campaign reads, such as 1 or
    // [], cost nothing. Only the own app's fault, in the last case, fails the whole fetch.
    return {
        {"Sound", withFaultyB({}), abc},
        {"TargetOnlyAppFaulty", withApps(kTargetsChess, {faultyChess}), ac, 1},
        {"TargetOnlyAppWithUnreadKeysOfAnotherKind", withApps(kTargetsChess, {chessWithOddPacing}), abc},
        {"TargetOnlyAppFaultyForAForeignCampaign", withApps(plus(kTargetsChess, kForeign), {faultyChess}),
         ac},
        {"AppNotAnObject", withApps({}, {"1", "[]"}), abc},
        {"ForeignCampaignFaulty", withFaultyB(plus(kForeign, {{"title", "1"}})), ac, 1},
        {"CampaignNotAnObject",
         campaignFileOf({object(campaign("a")), "1", object(campaign("c"))},
                        {object(ownApp()), object(kPuzzleApp)}),
         ac, 1},
        {"CampaignLacksEndDate", withFaultyB({{"endDate", ""}}), ac, 1},
        {"TitleAsNumber", withFaultyB({{"title", "1"}}), ac, 1},
        {"SettingAsNumber", withFaultyB({{"setting", "1"}}), ac, 1},
        {"PlatformAsText", withFaultyB({{"platforms", R"(["2"])"}}), ac, 1},
        {"DispatchAppsNotAnArray", withFaultyB({{"dispatchApps", quoted(kOwnId)}}), ac, 1},
        {"ButtonUrlAsNumber", withFaultyB({{"buttonUrl", "0"}}), ac, 1},
        {"InstalledDisplayMissing", withFaultyB({{"installedDisplay", ""}}), ac, 1},
        {"InstalledDisplayNotANumber", withFaultyB({{"installedDisplay", quoted("yes")}}), ac, 1},
        {"OwnAppFaulty",
         campaignFile({campaign("a"), campaign("b"), campaign("c")},
                      {ownApp({{"skipFirst", "1"}}), kPuzzleApp}),
         {},
         0,
         CampaignFixture::Outcome::Failure},
    };
}

const std::vector<FileShapeCase>& fileShapes() {
    static const std::vector<FileShapeCase> cases = makeFileShapes();
    return cases;
}

class CampaignFileShapeTest : public CrosslaneManagerTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(CampaignFileShapeTest, AFaultyObjectCostsOnlyTheCampaignsThatReadIt) {
    const FileShapeCase& shape = fileShapes()[GetParam()];
    // Pacing is open, so a campaign missing from the result is missing because of the file.
    setPacing(0, CrosslaneManager::kNeverSet);
    clearLog();
    EXPECT_EQ(fetch(shape.json), shape.outcome);
    EXPECT_EQ(selected(), shape.remaining);
    EXPECT_EQ(countLogged(" skipped: "), shape.skipLines);
    // The comparison counts as 1 or 0: the line must appear once when the fetch fails and not at
    // all when it succeeds.
    EXPECT_EQ(countLogged("campaign file not used"), shape.outcome == Outcome::Failure);
}

INSTANTIATE_TEST_SUITE_P(Files, CampaignFileShapeTest, ::testing::Range<size_t>(0, fileShapes().size()),
                         [](const auto& info) { return std::string(fileShapes()[info.param].name); });

}  // namespace
