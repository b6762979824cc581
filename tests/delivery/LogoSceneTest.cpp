// The boot against packages answered from a table on the engine's clock.
#include <engine/UserDefault.h>
#include <host/ScriptedHost.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "Data/GameData.h"
#include "DataModel/DAO/CharaDAO.h"
#include "DataModel/DAO/DatabaseKey.h"
#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "DeliveryHelpers.h"
#include "GameFixture.h"
#include "PackageCatalog.h"
#include "PackageEncoder.h"
#include "Packer.h"
#include "SaveDamage.h"
#include "Scene/LogoScene.h"
#include "SyntheticTalk.h"
#include "Utils/BuildSettings.h"

namespace {

// Runs whole launches against answers held in a table and checks what the boot downloads, stores
// and shows. The fixture keeps the packages in memory as the server's state, encodes them under
// their URLs, and reads back the transfer log, the database rows and the host's messages. A usual
// test boots once to install, changes a package, an answer or the save file, calls nextLaunch()
// and boots again. Special answers for package URLs must be set after nextLaunch(), because it
// publishes every package anew. This limit bounds each wait for the boot.
constexpr int kBootTicks = 3000;

class LogoSceneTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        host::HostActivity::install(&scripted);
        auto read = Packer::readPackages(SPARVO_CONTENT_DIR);
        // Stops before the packages are moved out of an empty result.
        ASSERT_TRUE(read);
        packages = std::move(*read);
        publishAll();
    }

    static std::string packageUrl(const PackageInfo& info) {
        // The "prd/" segment is also what downloads() looks for to tell packages from other
        // requests.
        return BuildSettings::get().downloadBaseUrl + "prd/" + info.fileName();
    }
    static std::string serverTimeUrl() { return BuildSettings::get().serverTimeUrl; }

    void publish(int type) {
        // The body is encoded once, at this call. A later change to packages[type] stays invisible
        // to the game until the package is published again.
        http->setAnswer(packageUrl(PackageCatalog::packages()[type]),
                        {200, [&] {
                             const auto body = sealed(PackageEncoder::json(packages[type]));
                             return std::string(body.begin(), body.end());
                         }()});
    }
    void publishAll() {
        // The type serves as index into both the packages read from the content folder and the
        // catalog, so the two must have the same order.
        for (int type = 0; type < kMasterTypeCount; ++type)
            publish(type);
    }
    // A new version of a package, announced by the master package.
    void republish(int type, const std::function<void(MasterPackage&)>& change) {
        // The change is made in the fixture's own copy, so it survives nextLaunch(), which
        // publishes from that copy.
        change(packages[type]);
        PackageTable* subMaster = packages[kMasterTypeMaster].findTable("subMaster");
        for (auto& row : subMaster->rows) {
            // Only the version in the master package's row goes up, say from 4 to 5; the version
            // field of packages[type] is left alone. Tests therefore expect packages[type].version
            // + 1 after a republish.
            if (std::get<std::string>(row[1]) == PackageCatalog::packages()[type].subMasterName)
                row[3] = std::get<double>(row[3]) + 1;
        }
        // Both packages must go out: without the new master package the boot would not learn of
        // the new version, and without the other one it would fetch the old content.
        publish(kMasterTypeMaster);
        publish(type);
    }

    SceneKell::kSceneType runningType() const {
        SceneKell* scene = SceneKell::getRunningSceneKell();
        // Having no running scene counts as still being in the logo scene, so handedOver() cannot
        // turn true before another scene really runs.
        return scene ? static_cast<SceneKell::kSceneType>(scene->getSceneType()) : SceneKell::kSceneLogo;
    }
    bool handedOver() const { return runningType() != SceneKell::kSceneLogo; }

    // One launch until the boot hands over; the URLs it fetched, in order.
    std::vector<std::string> boot() {
        // The log may already hold earlier transfers, so the result starts at this position.
        const size_t before = http->getTransfers().size();
        launch();
        // A boot that never hands over is recorded as a failure, and the URLs fetched up to then
        // are still returned for the caller's comparison.
        EXPECT_TRUE(runUntil([&] { return handedOver(); }, kBootTicks));
        std::vector<std::string> urls;
        for (size_t i = before; i < http->getTransfers().size(); ++i)
            urls.push_back(http->getTransfers()[i].url);
        return urls;
    }
    // A new process on the same files; the server still publishes the packages as they are.
    void nextLaunch() {
        // The old app is destroyed before the process state is reset. The host and the answers are
        // then set up again as in SetUp(), while `packages` keeps the changes made by the test.
        app.reset();
        restartProcess();
        host::HostActivity::install(&scripted);
        publishAll();
    }
    std::vector<std::string> packageUrls(std::initializer_list<int> types) const {
        std::vector<std::string> urls;
        for (int type : types)
            urls.push_back(packageUrl(PackageCatalog::packages()[type]));
        return urls;
    }
    static std::vector<std::string> downloads(const std::vector<std::string>& urls) {
        std::vector<std::string> packageUrls;
        // Drops the server time and campaign requests, so that tests can compare the package
        // downloads alone, in order.
        std::copy_if(urls.begin(), urls.end(), std::back_inserter(packageUrls),
                     [](const std::string& url) { return url.find("/prd/") != std::string::npos; });
        return packageUrls;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        // The text is the first argument of each recorded showMsg call.
        for (const auto& args : scripted.argsOf("showMsg"))
            texts.push_back(std::get<std::string>(args.at(0)));
        return texts;
    }

    std::string dbPath() const { return writableDir + sqliteDAO::databaseFileName(); }

    std::vector<MasterPackage> packages;
    host::ScriptedHost scripted;
};

TEST_F(LogoSceneTest, AFreshInstallDownloadsEveryPackageInOrderAndHandsOverToThePrologue) {
    const auto urls = boot();
    // The order matters as well as the set: the master package comes first because it lists the
    // versions of the others.
    EXPECT_EQ(downloads(urls), packageUrls({kMasterTypeMaster, kMasterTypeSetting, kMasterTypeApp,
                                            kMasterTypeWord, kMasterTypeTalk, kMasterTypeStory}));
    // The clock first, and again before the campaigns, which come last.
    EXPECT_EQ(urls.front(), serverTimeUrl());
    EXPECT_EQ(urls.back(), BuildSettings::get().campaignUrl);
    EXPECT_EQ(std::count(urls.begin(), urls.end(), serverTimeUrl()), 2);
    EXPECT_EQ(runningType(), SceneKell::kScenePrologue);
    GameData* gameData = GameData::getInstance();
    EXPECT_TRUE(gameData->getReady());
    EXPECT_TRUE(gameData->returnWithCurtain);
    for (int type = kMasterTypeApp; type < kMasterTypeCount; ++type)
        EXPECT_EQ(gameData->getUserMasterVer(static_cast<kMasterType>(type)), packages[type].version) << type;
    EXPECT_EQ(rowsOf(sqliteDAO::kTableTalkDetail).size(),
              packages[kMasterTypeTalk].findTable("talk_detail")->rows.size());
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("userDefaultAppVer:"),
              gameData->getAppVersion());
    // A successful boot must not show the player any message.
    EXPECT_TRUE(messages().empty());
}

TEST_F(LogoSceneTest, TheNextLaunchDownloadsOnlyTheMasterPackage) {
    // This launch installs everything; its URLs do not matter here. With the versions stored, the
    // next one finds nothing newer in the master package.
    boot();
    nextLaunch();
    EXPECT_EQ(downloads(boot()), packageUrls({kMasterTypeMaster}));
}

// The loading screen keeps moving while a big package goes in: the import takes several frames,
// the lines read stay the old ones until it ends, and only then does the boot go on.
TEST_F(LogoSceneTest, APackageTooBigForAFrameIsImportedOverSeveralAndTheBootGoesOnAfterIt) {
    boot();
    const size_t oldLines = rowsOf(sqliteDAO::kTableTalkDetail).size();
    nextLaunch();
    constexpr int kLines = 10000;
    // The ASSERT inside the lambda leaves only the lambda, so a failed fill is recorded but the
    // test runs on.
    republish(kMasterTypeTalk, [](MasterPackage& talk) { ASSERT_TRUE(SyntheticTalk::fill(talk, kLines)); });
    // The story package keeps its content and gets a new version only so that the boot asks for
    // it. That request marks the end of the talk import.
    republish(kMasterTypeStory, [](MasterPackage&) {});
    launch();
    const std::string storyUrl = packageUrl(PackageCatalog::packages()[kMasterTypeStory]);
    // Relies on a transfer log that starts afresh with the new process; a story request left from
    // the first boot would end the count at once.
    const auto storyRequested = [&] {
        const auto& transfers = http->getTransfers();
        return std::any_of(transfers.begin(), transfers.end(),
                           [&](const engine::HttpTransfer& transfer) { return transfer.url == storyUrl; });
    };
    // The frames are counted from the moment the talk answer has arrived, so the time spent on the
    // download is left out.
    ASSERT_TRUE(runUntil([&] { return logged("onParse[4] response size"); }, kBootTicks));
    int frames = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            if (storyRequested())
                return true;
            ++frames;
            // Checked on every tick until the story request: a reader must never see a half-filled
            // table, only the old number of rows.
            EXPECT_EQ(rowsOf(sqliteDAO::kTableTalkDetail).size(), oldLines);
            return false;
        },
        kBootTicks));
    // An import done within one tick would leave fewer than two frames before the story request.
    EXPECT_GE(frames, 2);
    EXPECT_EQ(rowsOf(sqliteDAO::kTableTalkDetail).size(), static_cast<size_t>(kLines));
    EXPECT_EQ(countLogged("onParse[4] error"), 0);
    ASSERT_TRUE(runUntil([&] { return handedOver(); }, kBootTicks));
    EXPECT_EQ(GameData::getInstance()->getUserMasterVer(kMasterTypeTalk),
              packages[kMasterTypeTalk].version + 1);
}

TEST_F(LogoSceneTest, TheMasterReadSwitchDownloadsEveryPackageAgain) {
    // Set in the fixture's own copy, so the switch is still on when nextLaunch() publishes again.
    // The second boot then fetches all six packages although no version has changed.
    packages[kMasterTypeMaster].findTable("base")->rows[0][4] = std::string("ON");
    publish(kMasterTypeMaster);
    boot();
    nextLaunch();
    EXPECT_EQ(downloads(boot()), packageUrls({kMasterTypeMaster, kMasterTypeSetting, kMasterTypeApp,
                                              kMasterTypeWord, kMasterTypeTalk, kMasterTypeStory}));
}

struct BrokenDownload {
    const char* name;
    // Replaces the answer for the talk package's URL only; the other packages keep their good
    // answers.
    engine::HttpTableTransport::Answer answer;
};

class FailingTalkTest : public LogoSceneTest, public ::testing::WithParamInterface<BrokenDownload> {};

// Whatever breaks the talk package, a later launch keeps its old tables and version, still takes
// the story package that follows and reaches the room; the next launch asks for talk again.
TEST_P(FailingTalkTest, ALaterLaunchKeepsTheOldTalkTablesAndGoesOn) {
    boot();
    const RecordList oldTalks = rowsOf(sqliteDAO::kTableTalk);
    const int talkVersion = GameData::getInstance()->getUserMasterVer(kMasterTypeTalk);
    // Removing a row makes the new table differ from the old one, so the comparison below can tell
    // a kept table from an imported one.
    republish(kMasterTypeTalk, [](MasterPackage& talk) { talk.findTable("talk")->rows.pop_back(); });
    republish(kMasterTypeStory, [](MasterPackage& story) { story.findTable("story")->rows.pop_back(); });

    nextLaunch();
    // Has to follow nextLaunch(), which has just put the good talk package back.
    http->setAnswer(packageUrl(PackageCatalog::packages()[kMasterTypeTalk]), GetParam().answer);
    // The story package comes after talk, so its request shows that the broken download did not
    // end the boot.
    EXPECT_EQ(downloads(boot()), packageUrls({kMasterTypeMaster, kMasterTypeTalk, kMasterTypeStory}));
    EXPECT_EQ(rowsOf(sqliteDAO::kTableTalk), oldTalks);
    EXPECT_EQ(GameData::getInstance()->getUserMasterVer(kMasterTypeTalk), talkVersion);
    EXPECT_EQ(rowsOf(sqliteDAO::kTableStory).size(),
              packages[kMasterTypeStory].findTable("story")->rows.size());
    // The story's new version is stored on its own, although talk failed in the same launch.
    EXPECT_EQ(GameData::getInstance()->getUserMasterVer(kMasterTypeStory),
              packages[kMasterTypeStory].version + 1);
    EXPECT_TRUE(messages().empty());

    nextLaunch();
    http->setAnswer(packageUrl(PackageCatalog::packages()[kMasterTypeTalk]), GetParam().answer);
    // Story is now up to date and is not requested, while talk still has its old version stored
    // and is tried again.
    EXPECT_EQ(downloads(boot()), packageUrls({kMasterTypeMaster, kMasterTypeTalk}));
}

INSTANTIATE_TEST_SUITE_P(Downloads, FailingTalkTest,
                         ::testing::Values(BrokenDownload{"ServerError", {500, "", 0, false}},
                                           BrokenDownload{"BrokenTransfer", {200, "", 0, true}},
                                           BrokenDownload{"EmptyBody", {200, "", 0, false}},
                                           BrokenDownload{"NotAnArchive",
                                                          {200, "<html>maintenance</html>", 0, false}},
                                           BrokenDownload{"NotJson",
                                                          {200,
                                                           [] {
                                                               // The archive and the mask are good here and only
                                                               // the text inside is cut short, so this case gets as
                                                               // far as the JSON parser, unlike the plain HTML body
                                                               // above.
                                                               const auto body = sealed("{\"gameMaster\":");
                                                               return std::string(body.begin(), body.end());
                                                           }(),
                                                           0, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A gauge as the sample game's characters fill it: the span between the previous character's
// count and its own.
enum class Gauge { kEmpty, kOneShortOfFull, kFull };
// A placeholder that the test replaces with the highest character id, so that the cases need not
// know how many characters the content has.
constexpr int kLastChara = -1;

// One saved player row and what the next launch must make of it. The gauge is given as a level
// because its size depends on the content, and charaIdAfter accepts kLastChara as well.
struct HandOver {
    const char* name;
    int stageId, charaId;  // kLastChara: the sample game's last
    Gauge gauge;
    SceneKell::kSceneType scene;
    int charaIdAfter;
    bool gameCleared;
};

class HandOverTest : public LogoSceneTest, public ::testing::WithParamInterface<HandOver> {};

// The player row as the previous launch left it decides the first scene.
TEST_P(HandOverTest, TheStageChoosesTheSceneAndAFullGaugeMovesOn) {
    const HandOver& c = GetParam();
    boot();
    // The map is sorted by id, so its last entry is the last character.
    std::map<int, int64_t> unlockCounts;
    for (const CharaEntity& chara : CharaDAO::getInstance()->getAllEntityDataList())
        unlockCounts[chara.charaId] = chara.unlockCounts;
    ASSERT_FALSE(unlockCounts.empty());
    const auto charaOf = [&](int id) { return id == kLastChara ? unlockCounts.rbegin()->first : id; };
    const int charaId = charaOf(c.charaId), charaIdAfter = charaOf(c.charaIdAfter);
    // The unlock counts add up from character to character, so a gauge is the difference from the
    // previous one. With counts of 100 and 250, character 2 has a span of 150: full is 150 and one
    // short is 149. The first character has no predecessor and subtracts 0.
    const int64_t span =
        unlockCounts[charaId] - (unlockCounts.count(charaId - 1) ? unlockCounts[charaId - 1] : 0);
    const int64_t carePoint = c.gauge == Gauge::kEmpty ? 0 : c.gauge == Gauge::kFull ? span : span - 1;
    GameData* gameData = GameData::getInstance();
    PlayerEntity player = gameData->getPlayerInfo();
    player.stageId = c.stageId;
    player.charaId = charaId;
    player.carePoint = carePoint;
    // A recognisable number that must turn up below as the fan count of the character moved on to.
    player.totalCarePoint = 1234;
    gameData->setPlayerInfo(player);
    // Saves the row, since the next process knows only what is in the database.
    gameData->updatePlayerInfo();

    nextLaunch();
    boot();
    EXPECT_EQ(runningType(), c.scene);
    // Fetched again because the process was restarted in between; the earlier pointer belongs to
    // the old one.
    gameData = GameData::getInstance();
    EXPECT_EQ(gameData->getPlayerInfo().charaId, charaIdAfter);
    EXPECT_EQ(gameData->gameCleared, c.gameCleared);
    // Both rooms take the curtain down as they enter; the opening has none to take down.
    EXPECT_EQ(gameData->returnWithCurtain, c.scene == SceneKell::kScenePrologue);
    // The last character has nobody to move on to, so a full gauge leaves the id as it is and only
    // sets gameCleared.
    const bool movedOn = charaIdAfter != charaId;
    // Moving on empties the gauge. In the other cases, the cleared one included, the saved points
    // stay.
    EXPECT_EQ(gameData->getPlayerInfo().carePoint, movedOn ? 0 : carePoint);
    const auto reached = PlayerCharaDAO::getInstance()->getAllEntityDataList();
    // Moving on adds one row for the new character; otherwise the list still holds a single row.
    ASSERT_EQ(reached.size(), movedOn ? 2u : 1u);
    if (movedOn) {
        EXPECT_EQ(reached.back().charaId, charaIdAfter);
        EXPECT_EQ(reached.back().fanCount, 1234);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PlayerRows, HandOverTest,
    ::testing::Values(
        HandOver{"StageOneOpensThePrologue", 1, 1, Gauge::kEmpty, SceneKell::kScenePrologue, 1, false},
        HandOver{"StageTwoOpensTheTutorialRoom", 2, 1, Gauge::kEmpty, SceneKell::kSceneTutorialMain, 1,
                 false},
        HandOver{"StageThreeOpensTheRoom", 3, 1, Gauge::kEmpty, SceneKell::kSceneMain, 1, false},
        HandOver{"ALaterStageOpensTheRoom", 7, 1, Gauge::kEmpty, SceneKell::kSceneMain, 1, false},
        HandOver{"AFullGaugeMovesOnToTheNextCharacter", 3, 1, Gauge::kFull, SceneKell::kSceneMain, 2, false},
        HandOver{"AGaugeShortOfFullStays", 3, 1, Gauge::kOneShortOfFull, SceneKell::kSceneMain, 1, false},
        HandOver{"AFullGaugeInTheTutorialRoomMovesOnToo", 2, 2, Gauge::kFull, SceneKell::kSceneTutorialMain,
                 3, false},
        HandOver{"TheLastCharacterWithAFullGaugeIsCleared", 3, kLastChara, Gauge::kFull,
                 SceneKell::kSceneMain, kLastChara, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing is installed yet, so no word table can supply the text and the message must come from
// the build settings.
TEST_F(LogoSceneTest, AFirstLaunchWithoutTheServerShowsTheFallbackMessageAndWaits) {
    for (const auto& info : PackageCatalog::packages())
        http->setAnswer(packageUrl(info), {503, ""});
    launch();
    // The expected result is a timeout: after 600 ticks the boot must still be in the logo scene.
    EXPECT_FALSE(runUntil([&] { return handedOver(); }, 600));
    EXPECT_EQ(messages(), std::vector<std::string>{BuildSettings::get().downloadFailedMessage});
    EXPECT_EQ(downloads([&] {
                  std::vector<std::string> urls;
                  for (const auto& transfer : http->getTransfers())
                      urls.push_back(transfer.url);
                  // Only the master package may appear in the list, which shows that the boot
                  // neither goes on to the others nor repeats the request while it waits.
                  return urls;
              }()),
              packageUrls({kMasterTypeMaster}));
    EXPECT_FALSE(GameData::getInstance()->getReady());
}

TEST_F(LogoSceneTest, AFirstLaunchThatLosesAPackageShowsTheWordPackagesMessageAndWaits) {
    // Talk follows the word package in the download order, so the message table is already stored
    // when this failure occurs.
    http->setAnswer(packageUrl(PackageCatalog::packages()[kMasterTypeTalk]), {503, ""});
    launch();
    EXPECT_FALSE(runUntil([&] { return handedOver(); }, 600));
    // Message 37 is the row with id 38.
    std::string downloadFailed;
    for (const auto& row : packages[kMasterTypeWord].findTable("word_message")->rows) {
        if (std::get<double>(row[0]) == 38)
            downloadFailed = std::get<std::string>(row[1]);
    }
    // A missing row would otherwise leave an empty text to compare with, and the failure would not
    // show the cause.
    ASSERT_FALSE(downloadFailed.empty());
    EXPECT_EQ(messages(), std::vector<std::string>{downloadFailed});
}

// The return to the foreground re-syncs the clock, which supersedes the boot's own request.
TEST_F(LogoSceneTest, TheResumeHookStartsTheDownloadWhenTheServerTimeNeverAnswered) {
    http->setAnswer(serverTimeUrl(), {200, "", 4, false});
    launch();
    // The condition never holds, so this simply lets 30 ticks pass with the server time still
    // open.
    runUntil([] { return false; }, 30);
    goBackground();
    goForeground();
    EXPECT_TRUE(runUntil([&] { return handedOver(); }, kBootTicks));
    std::vector<std::string> urls;
    for (const auto& transfer : http->getTransfers())
        urls.push_back(transfer.url);
    // Both the resume and a server time answer can start the download. Exactly one request for the
    // first package shows that they did not both do so.
    EXPECT_EQ(std::count(urls.begin(), urls.end(), packageUrl(PackageCatalog::packages()[0])), 1);
}

TEST_F(LogoSceneTest, TheResumeHookFetchesTheCampaignsWhenTheLastServerTimeIsSuperseded) {
    launch();
    const std::string masterUrl = packageUrl(PackageCatalog::packages()[kMasterTypeMaster]);
    // True once the URL has been requested at least the given number of times in this process.
    auto started = [&](const std::string& url, int times) {
        const auto& transfers = http->getTransfers();
        return std::count_if(transfers.begin(), transfers.end(), [&](const engine::HttpTransfer& transfer) {
                   return transfer.url == url;
               }) >= times;
    };
    // The master request follows the first server time, so from here on a changed answer can
    // affect only the second one, made before the campaigns.
    ASSERT_TRUE(runUntil([&] { return started(masterUrl, 1); }));
    http->setAnswer(serverTimeUrl(), {200, "", 4, false});
    // The app must go to the background while the second request is still open, hence the wait for
    // its start and not for its answer.
    ASSERT_TRUE(runUntil([&] { return started(serverTimeUrl(), 2); }, kBootTicks));
    goBackground();
    goForeground();
    EXPECT_TRUE(runUntil([&] { return handedOver(); }, kBootTicks));
    // Handing over is not enough: a boot that skipped the campaigns would also reach the next
    // scene.
    EXPECT_TRUE(started(BuildSettings::get().campaignUrl, 1));
}

struct LostTables {
    const char* name;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    void (*lose)(const std::string& dbPath);
};

class LostTablesTest : public LogoSceneTest, public ::testing::WithParamInterface<LostTables> {};

// The store still records the installed versions, but the tables are gone: every package comes again.
TEST_P(LostTablesTest, TheNextLaunchDownloadsEveryPackageAgain) {
    boot();
    GetParam().lose(dbPath());
    nextLaunch();
    EXPECT_EQ(downloads(boot()), packageUrls({kMasterTypeMaster, kMasterTypeSetting, kMasterTypeApp,
                                              kMasterTypeWord, kMasterTypeTalk, kMasterTypeStory}));
    // The rows must be back in the table; a list of downloads alone would not show that they were
    // imported.
    EXPECT_EQ(rowsOf(sqliteDAO::kTableTalkDetail).size(),
              packages[kMasterTypeTalk].findTable("talk_detail")->rows.size());
    // One more launch shows that the loss was fully repaired: if the tables still counted as
    // missing, every package would be fetched again.
    nextLaunch();
    EXPECT_EQ(downloads(boot()), packageUrls({kMasterTypeMaster}));
}

INSTANTIATE_TEST_SUITE_P(
    Saves, LostTablesTest,
    ::testing::Values(LostTables{"Deleted", [](const std::string& path) { std::filesystem::remove(path); }},
                      LostTables{"Emptied",
                                 [](const std::string& path) { std::filesystem::resize_file(path, 0); }},
                      LostTables{"WithoutATable",
                                 [](const std::string& path) {
                                     SqliteConnection connection;
                                     ASSERT_EQ(connection.open(path), SQLITE_OK);
                                     // The file still opens and keeps its other tables, so this
                                     // case passes only if the boot notices a single missing table
                                     // and does not stop at finding a database.
                                     ASSERT_EQ(connection.execute("DROP TABLE talk_detail;"), SQLITE_OK);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnreadableSave {
    const char* name;
    void (*damage)(const std::string& dbPath);
};

class UnreadableSaveTest : public LogoSceneTest, public ::testing::WithParamInterface<UnreadableSave> {};

// One line says why, the player is told, and the boot waits without writing: the file, and a
// journal beside it, stay as they were for whoever recovers them.
TEST_P(UnreadableSaveTest, TheBootTellsThePlayerAndWritesNothing) {
    boot();
    GetParam().damage(dbPath());
    // Taken after the damage and before the new process starts, so that any write by the next
    // launch shows up in the comparison at the end.
    const std::string save = SaveDamage::bytesOf(dbPath());
    const std::string journal = SaveDamage::bytesOf(dbPath() + "-journal");
    nextLaunch();
    // The log lines are counted below, so those of the first boot must go.
    clearLog();
    const size_t transfers = http->getTransfers().size();
    launch();
    EXPECT_FALSE(runUntil([&] { return handedOver(); }, 600));
    // Coming back to the foreground can start a waiting boot, as the resume tests show. With an
    // unreadable save it must start nothing.
    goBackground();
    goForeground();
    runUntil([] { return false; }, 60);

    // Exactly one message, even after the return to the foreground.
    EXPECT_EQ(messages(), std::vector<std::string>{BuildSettings::get().saveUnreadableMessage});
    // Only package downloads are ruled out; a request for the server time may still appear.
    for (size_t i = transfers; i < http->getTransfers().size(); ++i)
        EXPECT_EQ(http->getTransfers()[i].url.find("/prd/"), std::string::npos);
    EXPECT_EQ(countLogged("cannot be used"), 1);
    // None of these texts may be logged: they come from failing storage calls and would mean that
    // the game went on using the database after finding it unusable.
    for (const char* storageFailure : {"失敗", "OPEN WRONG", "cannot be read", "function:"})
        EXPECT_FALSE(logged(storageFailure)) << storageFailure;
    EXPECT_EQ(SaveDamage::bytesOf(dbPath()), save);
    EXPECT_EQ(SaveDamage::bytesOf(dbPath() + "-journal"), journal);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, UnreadableSaveTest,
    ::testing::Values(
        UnreadableSave{"OtherKey", [](const std::string& path) { SaveDamage::rekey(path); }},
        UnreadableSave{"Truncated",
                       [](const std::string& path) { std::filesystem::resize_file(path, 8192); }},
        UnreadableSave{"Overwritten", [](const std::string& path) { SaveDamage::overwriteHead(path); }},
        UnreadableSave{"PlainDatabase",
                       [](const std::string& path) { SaveDamage::replaceWithPlainDatabase(path); }},
        UnreadableSave{"UnfinishedUnderOtherKey",
                       [](const std::string& path) {
                           // The order matters: the file changes its key first and the transaction
                           // is then left under that same key, so neither the file nor its journal
                           // can be read with the game's key.
                           SaveDamage::rekey(path);
                           SaveDamage::leaveUnfinishedTransaction(path, SaveDamage::otherKey());
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// A killed process's transaction under the game's own key is rolled back and the game goes on.
TEST_F(LogoSceneTest, AnUnfinishedTransactionIsRolledBackAndTheBootGoesOn) {
    boot();
    SaveDamage::leaveUnfinishedTransaction(dbPath(), DatabaseKey::sqlcipherKey());
    nextLaunch();
    // The rollback leaves the tables and stored versions intact, so only the master package is
    // needed.
    EXPECT_EQ(downloads(boot()), packageUrls({kMasterTypeMaster}));
    EXPECT_TRUE(messages().empty());
    // The journal disappears once the rollback is complete.
    EXPECT_FALSE(std::filesystem::exists(dbPath() + "-journal"));
    SqliteConnection connection;
    ASSERT_EQ(connection.open(dbPath()), SQLITE_OK);
    // The table belongs to the abandoned transaction and must be gone. The check on open() above
    // makes sure that this query fails for that reason and not for want of a connection.
    EXPECT_NE(connection.execute("SELECT * FROM unfinished;"), SQLITE_OK);
}

}  // namespace
