/*
 * Plays one profile through the actual game on a virtual clock, by finding buttons in the scenes
 * and tapping them. run sets up a throwaway save and the engine, then playDays alternates absences
 * with visits; visit looks at the running scene again and again and hands it to roomStep,
 * playStory or playQuiz. Time moves in two ways: advance plays frames, awayUntil jumps the clock.
 * Both keep the tally of lost talk chances, so game time should pass through them. The player's
 * choices draw from one seeded generator, and sample adds the rows of the record.
 */
#include "Simulation.h"

// Sections: setting up the game and the run; a visit; the room; the talk scenes; the offers, the
// bird's video and the share; the clock and the record.

#include <engine/AutoreleasePool.h>
#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/InstallLayout.h>
#include <engine/Log.h>
#include <engine/ProcessState.h>
#include <engine/TextureCache.h>
#include <host/DesktopHost.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "AppDelegate.h"
#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "Data/StoryData.h"
#include "DataModel/DAO/StoryDAO.h"
#include "DemoPlayer.h"
#include "Element/AlbumPopupBase.h"
#include "Element/PopupChallengeEventSparvoChance.h"
#include "Element/PopupChallengeEventSparvoChanceByWatchCM.h"
#include "Element/PopupChallengeSparvoChance.h"
#include "Element/PopupShare.h"
#include "Element/PopupSuggestWatchCM.h"
#include "Element/PopupWatchCM.h"
#include "FrameLoop.h"
#include "OfflineBoot.h"
#include "RoomItemTap.h"
#include "Scene/MainScene.h"
#include "Scene/SparvoChanceScene.h"
#include "Scene/StoryScene.h"
#include "SceneKell.h"
#include "SceneNodes.h"
#include "Utils/RandomUtil.h"

namespace {

constexpr double kDaySeconds = 86400;
constexpr const char* kMemoryFolder = "/dev/shm";
constexpr std::size_t kDecodedPictureBytes = 96u << 20;
constexpr double kRoomStep = 0.25;  // between two looks at the room
constexpr double kTalkStep = 0.1;   // between two looks at a talk line
// Past a popup's opening and the half second in which the game swallows a second tap.
constexpr double kBeforeTap = 0.6;
constexpr double kPopupOpening = 1.0;
// However a talk goes, the player is done with it by then.
constexpr double kTalkLimit = 1800;

double frameStep() {
    return engine::Director::getInstance()->getTickStep();
}

// Compares addresses, so the caller has to keep its scene alive, or a new scene could turn up at
// the same address.
bool running(const engine::Node& scene) {
    return SceneKell::getRunningSceneKell() == &scene;
}

// The first run leaves the player in the room at stage 3 with the opening and the first story seen.
void setUpPlayerPastFirstRun() {
    DemoPlayer::startInRoom();
    for (const auto& story : StoryDAO::getInstance()->getAllData()) {
        if (story.at("charaId") == "1" && std::stoi(story.at("part")) <= 1)
            StoryData::getInstance()->saveWatchedStory(std::stoi(story.at("storyId")));
    }
}

// Asks the game's records about each story, so stories marked as watched during setup count too.
int storiesWatched() {
    int watched = 0;
    for (const auto& story : StoryDAO::getInstance()->getAllData()) {
        if (StoryData::getInstance()->hasWatchedRecord(std::stoi(story.at("storyId")), true))
            ++watched;
    }
    return watched;
}

}  // namespace

Simulation::Simulation(SimProfile profile, int days, unsigned seed, double start, std::string contentDir)
    : profile(std::move(profile)),
      days(days),
      start(start),
      contentDir(contentDir.empty() ? engine::InstallLayout::contentDir() : std::move(contentDir)),
      random(seed) {
    // The parameter of the same name has been moved from by now, hence this->profile.
    result.profile = this->profile.name;
    result.days = days;
}

// --- Setting up the game and the run

std::optional<SimRun> Simulation::run(std::string& error) {
    // The save is thrown away after the run: in memory where the system offers it, since the game
    // writes the player row every few seconds and a disk would make every write wait for it.
    std::error_code noMemoryFolder;
    // The overload with an error code returns false instead of throwing where the folder does not
    // exist.
    const bool inMemory = std::filesystem::is_directory(kMemoryFolder, noMemoryFolder);
    std::string folder =
        ((inMemory ? std::filesystem::path(kMemoryFolder) : std::filesystem::temp_directory_path()) /
         "sparvo-sim-XXXXXX")
            .string();
    // mkdtemp replaces the X's in place, so the string afterwards holds the real name. Nothing has
    // been installed yet, which is why this failure can return without the teardown below.
    if (!mkdtemp(folder.data())) {
        error = "cannot make a temporary save folder";
        return std::nullopt;
    }
    folder += "/";
    // The offline boot scene reports what it cannot download; the run counts errors and goes on.
    engine::setLogMinimumLevel(engine::LogLevel::Error);
    std::string lastError;
    // The sink holds a reference to the local lastError, so it has to be taken out again before
    // run returns. The last line is kept to explain a failed import.
    engine::setLogSink([this, &lastError](engine::LogLevel, const std::string& line) {
        ++result.errorsLogged;
        lastError = line;
    });
    // The clock starts at the first visit, not at midnight. front() needs at least one hour, a
    // rule SimProfile::check enforces.
    const double firstVisit = start + profile.visitHours.front() * 3600;
    OfflineBoot::prepareEngine(folder, engine::InstallLayout::assetDir(), firstVisit);
    // A month of play rebuilds the room after every quiz talk; its pictures need not be decoded
    // each time.
    engine::TextureCache::getInstance()->setDecodedBytesLimit(kDecodedPictureBytes);
    host::DesktopHost desktopHost{host::DesktopHost::Settings{}};
    host::HostActivity::install(&desktopHost);
    host = &desktopHost;
    bool played = false;
    {
        // The inner block ends the application's life before the engine state is reset and while
        // desktopHost, declared outside it, still exists.
        AppDelegate application;
        app = &application;
        if (!application.launch() || !OfflineBoot::importContent(contentDir)) {
            error = "the game's content does not import from " + contentDir + ": " + lastError;
        } else {
            // The game's own draws come from the run's seed, so that a run repeats.
            srand48(static_cast<long>(random()));
            // The two seeds are the first numbers taken from the generator. Another draw ahead of
            // them, or a swap, changes the run that a given seed produces.
            BKUtils::RandomUtil::seedDraws(static_cast<std::uint32_t>(random()));
            setUpPlayerPastFirstRun();
            GameData* game = GameData::getInstance();
            game->init();
            game->setReady(true);
            result.lastChara = game->getFinalCharaId();
            engine::Director::getInstance()->replaceScene(MainScene::createScene(), 0);
            // Plays a second of frames so that the room is up before it is looked for and sampled.
            // This second already counts as playing time.
            advance(1);
            // As the boot scene does before it hands over.
            if (SceneKell* room = SceneKell::getRunningSceneKell())
                room->registerAd();
            // The offline boot scene has logged its failed download by now; the count is of the play.
            result.errorsLogged = 0;
            // A character's entry starts at 0 when first touched and rises to the highest part,
            // whatever order the rows come in: parts 1, 3, 2 leave 3.
            for (const auto& story : StoryDAO::getInstance()->getAllData()) {
                int& last = result.lastPartOf[std::stoi(story.at("charaId"))];
                last = std::max(last, std::stoi(story.at("part")));
            }
            result.storiesBefore = storiesWatched();
            sample("start");
            playDays();
            // Every full interval spent with all chances there is one refill lost; the cast drops
            // the remainder. With an interval of 600 and 5000 seconds at the cap that is 8. The
            // lower bound of 1 keeps a zero interval from dividing.
            result.chancesWasted =
                static_cast<long>(capSeconds / std::max(1, game->getStageInfo().talk_interval));
            played = true;
        }
        // Still inside the block: the host is withdrawn and the pool drained while the application
        // exists.
        host::HostActivity::install(nullptr);
        engine::AutoreleasePool::getInstance().drain();
    }
    // From here on success and failure share the teardown; `played` decides at the end whether
    // there is a result. Process-wide settings go back, and the members that point at locals of
    // this method are cleared.
    engine::ProcessState::reset();
    engine::FileUtils::setInstance(nullptr);
    engine::setLogSink({});
    engine::setLogMinimumLevel(engine::LogLevel::Debug);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    app = nullptr;
    host = nullptr;
    if (!played)
        return std::nullopt;
    return result;
}

// Walks the planned visits in order of time. On the second day, hour 12.5 begins at start + 86400
// + 45000 seconds. If the talk of an earlier visit ran past that moment, the absence is skipped.
// The end still counts from the planned start, so a delay does not push the later visits back.
void Simulation::playDays() {
    for (int day = 0; day < days; ++day) {
        for (const double hour : profile.visitHours) {
            const double visitStart = start + day * kDaySeconds + hour * 3600;
            if (visitStart > now())
                away(visitStart);
            visit(visitStart + profile.minutesPerVisit * 60);
        }
    }
    // The game stays in the background after the last visit, so this calls awayUntil rather than
    // away. It still reaches the final midnight, which gets its sample.
    app->applicationDidEnterBackground();
    awayUntil(start + days * kDaySeconds);
}

// --- A visit

void Simulation::visit(double end) {
    // `end` is tested between steps, not within them: a talk begun just before it is played out,
    // so a visit can last longer than planned. The record is taken after that.
    ++result.visits;
    chancesThisVisit = 0;
    videoDecidedThisVisit = false;
    // The count of shares starts afresh on the first visit of a new day, the day being counted
    // from the run's first midnight.
    if (const int today = static_cast<int>(std::floor(dayOf(now()))); today != shareDay) {
        shareDay = today;
        sharesToday = 0;
    }
    nextTapAt = now();
    auto* director = engine::Director::getInstance();
    while (now() < end) {
        // Looked up anew on every turn, since any step may have changed the scene.
        SceneKell* scene = SceneKell::getRunningSceneKell();
        if (host->isReviewOpen())
            host->answerReviewDialog(0);  // not now
        // The system's message boxes (a video that could not be shown, say) wait for their button.
        while (host->isMessageBoxOpen())
            host->answerMessageBox();
        if (!scene || director->isInTransition()) {
            advance(kTalkStep);
        } else if (auto* story = dynamic_cast<StoryScene*>(scene)) {
            playStory(*story);
        } else if (auto* quiz = dynamic_cast<SparvoChanceScene*>(scene)) {
            playQuiz(*quiz);
        } else if (auto* room = dynamic_cast<MainScene*>(scene)) {
            roomStep(*room);
        } else {
            advance(kRoomStep);
        }
    }
    sample("visit");
}

// --- The room

void Simulation::roomStep(MainScene& scene) {
    // Does one thing per call, by priority: an open popup, the share, a quiz talk or the bird's
    // video, and last a tap on an item. Each branch lets some time pass, which the loop in visit
    // needs in order to end. The reference keeps the room alive when a tap leads to another scene.
    const engine::RefPtr<MainScene> room(&scene);
    GameData* game = GameData::getInstance();
    if (room->getPopupSuggestWatchCM()->isShown()) {
        // Tapping the button is not enough to count a video: the fever has to be requested or
        // running within 20 seconds.
        if (answerOffer(room->getPopupSuggestWatchCM(), chance(profile.videoShare)) &&
            runUntil([game] { return game->feverRequested || game->isFever; }, 20))
            ++result.videos;
        return;
    }
    if (auto* card = dynamic_cast<AlbumPopupBase*>(room->getPopupListener())) {
        advance(kPopupOpening);
        // The card may have closed by itself during the wait, so its address is compared before it
        // is used again.
        if (room->getPopupListener() == card)
            SceneNodes::tap(card->getPopupBase()->findChild("//btn_01"));
        return;
    }
    const bool wantsQuiz = chancesThisVisit < profile.chancesPerVisit;
    if (room->getPopupChallengeEvent()->isShown()) {
        const bool take = wantsQuiz && game->getTalkRemainCount() > 0;
        if (answerOffer(room->getPopupChallengeEvent(), take))
            enterQuiz();
        return;
    }
    if (room->getPopupChallengeEventByWatchCM()->isShown()) {
        const bool take = wantsQuiz && chance(profile.videoShare);
        // Reaching the quiz scene is the sign that the video was watched to its reward.
        if (answerOffer(room->getPopupChallengeEventByWatchCM(), take)) {
            if (enterQuiz())
                ++result.videos;
        }
        return;
    }
    if (!game->isFever && !game->feverRequested && sharesToday < profile.sharesPerDay) {
        share(*room);
        return;
    }
    if (wantsQuiz && !game->isFever) {
        if (game->getTalkRemainCount() > 0) {
            takeQuiz(*room);
            return;
        }
        // The decision is made once per visit and noted before the draw. Without the note a share
        // of 0.3 would be drawn at every look, and ten looks would already give a yes in about 97
        // of 100 cases.
        if (!videoDecidedThisVisit && game->getTvRemainCount() > 0) {
            videoDecidedThisVisit = true;
            if (chance(profile.videoShare)) {
                watchBirdVideo(*room);
                return;
            }
        }
    }
    // 10 taps a minute put the next one 6 seconds from now. Counting from now keeps taps from
    // piling up during a talk, and the test against 0 comes before the division.
    if (profile.tapsPerMinute > 0 && now() >= nextTapAt) {
        RoomItemTap::tapFreeItem(*room);
        nextTapAt = now() + 60 / profile.tapsPerMinute;
    }
    advance(kRoomStep);
}

// --- The talk scenes

void Simulation::playStory(StoryScene& scene) {
    // Holds the scene, since the story ends by leaving it and running() still compares against it
    // then.
    const engine::RefPtr<StoryScene> story(&scene);
    const StoryEntity watched = story->getStory();
    const double limit = now() + kTalkLimit;
    while (running(*story) && now() < limit) {
        if (engine::Director::getInstance()->isInTransition()) {
            advance(kTalkStep);
            continue;
        }
        // The last part waits on its share box for the close button.
        const engine::Node* close =
            story->getTalkBox() ? story->getTalkBox()->findChild("//btn_challenge_2") : nullptr;
        // The talk box is tapped to move on while the story accepts taps; the close button gets
        // its turn once the story has finished. In between the loop lets time pass.
        if (story->isFinished() && close && SceneNodes::isShown(close)) {
            advance(kBeforeTap);
            SceneNodes::tap(close);
        } else if (story->isTapAccepted()) {
            SceneNodes::tap(story->getTalkBox());
            ++result.storyTaps;
        }
        advance(kTalkStep);
    }
    // A part enters the record if the game itself has it as watched, so a talk cut off by the
    // limit need not. emplace keeps the first day when a part is seen again.
    if (StoryData::getInstance()->hasWatchedRecord(watched.storyId, true))
        result.partDays.emplace(std::make_pair(watched.charaId, watched.part), dayOf(now()));
    noteProgress();
}

// Taps through the talk, answers once, then closes the result. The right answer is chosen with the
// profile's quizRightShare, otherwise one of the wrong ones, each equally likely.
void Simulation::playQuiz(SparvoChanceScene& scene) {
    const engine::RefPtr<SparvoChanceScene> quiz(&scene);
    ++result.quizzes;
    bool answered = false;
    const double limit = now() + kTalkLimit;
    while (running(*quiz) && now() < limit) {
        if (engine::Director::getInstance()->isInTransition()) {
            advance(kTalkStep);
            continue;
        }
        const engine::Node* firstAnswer = SceneNodes::find("btn_Q1_node_1");
        const bool choicesShown = firstAnswer && SceneNodes::isShown(firstAnswer);
        const int offered = std::max(1, static_cast<int>(quiz->getOfferedChoices().size()));
        const engine::Node* close =
            quiz->getTalkBox() ? quiz->getTalkBox()->findChild("//btn_challenge_2") : nullptr;
        if (choicesShown && !answered) {
            const std::string& correct = quiz->getTalk().correctAnswer;
            // The answer is a letter, 'A' for index 0 and 'C' for 2, held within the choices
            // offered. An empty one counts as the first.
            const int right = correct.empty() ? 0 : std::clamp(correct[0] - 'A', 0, offered - 1);
            int chosen = right;
            if (offered > 1 && !chance(profile.quizRightShare)) {
                // Draws among the wrong choices by leaving a gap at the right one. With 4 offered
                // and right at 1, the draws 0, 1, 2 become 0, 2, 3.
                chosen = std::uniform_int_distribution<int>(0, offered - 2)(random);
                if (chosen >= right)
                    ++chosen;
            }
            advance(kPopupOpening);
            // The buttons are numbered from 1. `answered` stays false when the tap does not land,
            // so the next turn chooses and tries again.
            answered = SceneNodes::tap(SceneNodes::find("btn_Q1_node_" + std::to_string(chosen + 1)));
            if (answered && chosen == right)
                ++result.quizzesRight;
        } else if (answered && close && SceneNodes::isShown(close) && !quiz->isTapAccepted()) {
            advance(kBeforeTap);
            SceneNodes::tap(close);
        } else if (quiz->isTapAccepted()) {
            SceneNodes::tap(quiz->getTalkBox());
        }
        advance(kTalkStep);
    }
}

// --- The offers, the bird's video and the share

bool Simulation::answerOffer(PopupChanceBase* popup, bool take) {
    // True means that the offer was accepted and the tap landed. Declining gives false even when
    // it works, so callers follow up on true alone.
    advance(kPopupOpening);
    if (!popup->isShown())
        return false;
    const engine::Node* button = popup->getCsb()->findChild(take ? "//btn_challenge" : "//btn_challenge_2");
    return SceneNodes::tap(button) && take;
}

// Counts the attempt before waiting, so a quiz that does not open still uses up one of the visit's
// chances and cannot be retried without end.
bool Simulation::enterQuiz() {
    ++chancesThisVisit;
    return runUntil(
        [] {
            return dynamic_cast<SparvoChanceScene*>(SceneKell::getRunningSceneKell()) &&
                   !engine::Director::getInstance()->isInTransition();
        },
        10);
}

// Each way out counts one attempt: the failures here do it themselves, the last line leaves it to
// enterQuiz.
bool Simulation::takeQuiz(MainScene& room) {
    advance(kBeforeTap);
    // The footer's challenge button opens the offer of a quiz talk.
    if (!SceneNodes::tap(room.getRoomCsb()->findChild("//btn_sparvo"))) {
        ++chancesThisVisit;
        return false;
    }
    PopupChallengeSparvoChance* offer = room.getPopupChallengeSparvoChance();
    if (!runUntil([offer] { return offer->isShown(); }, 3) || !answerOffer(offer, true)) {
        ++chancesThisVisit;
        return false;
    }
    return enterQuiz();
}

void Simulation::watchBirdVideo(MainScene& room) {
    GameData* game = GameData::getInstance();
    advance(kBeforeTap);
    if (!SceneNodes::tap(room.getRoomCsb()->findChild("//bard")))
        return;
    PopupWatchCM* offer = room.getPopupWatchCM();
    if (!runUntil([offer] { return offer->isShown(); }, 3) || !answerOffer(offer, true))
        return;
    // roomStep comes here when no chance is left, so a chance turning up is taken as the video's
    // reward.
    if (runUntil([game] { return game->getTalkRemainCount() > 0; }, 30))
        ++result.videos;
    runUntil([offer] { return !offer->isShown(); }, 5);
}

// Counted before the first tap, so a share that fails on the way is not tried again that day;
// result.shares grows when the send button is tapped.
void Simulation::share(MainScene& room) {
    ++sharesToday;
    advance(kBeforeTap);
    if (!SceneNodes::tap(room.getRoomCsb()->findChild("//btn_camera")))
        return;
    PopupShare* popup = room.getPopupShare();
    const auto shown = [](const char* name) {
        return [name] {
            const engine::Node* node = SceneNodes::find(name);
            return node && SceneNodes::isShown(node);
        };
    };
    if (!runUntil(shown("btn_twitter"), 5))
        return;
    advance(kPopupOpening);
    SceneNodes::tap(popup->findChild("//btn_twitter"));
    if (!runUntil(shown("alert_button_send"), 5))
        return;
    advance(kPopupOpening);
    if (SceneNodes::tap(SceneNodes::find("alert_button_send")))
        ++result.shares;
    // The host answers the share on the next frame; the popup closes after it.
    runUntil([popup] { return !popup->isShown(); }, 5);
}

// --- The clock and the record

template <class Condition>
bool Simulation::runUntil(Condition condition, double seconds) {
    // The condition is tested before any time passes, so one that already holds costs none, and
    // once more after the last frame before giving up.
    const double limit = now() + seconds;
    while (!condition()) {
        if (now() >= limit)
            return false;
        advance(frameStep());
    }
    return true;
}

// The test for full chances is made once, ahead of the frames, and holds for the whole stretch, so
// the steps should stay short. A fever is counted when it is on after the frames and was not on
// after the previous stretch.
void Simulation::advance(double seconds) {
    GameData* game = GameData::getInstance();
    result.playingSeconds += seconds;
    if (game->getTalkRemainCount() >= game->getStageInfo().talk_max) {
        capSeconds += seconds;
        result.playingCapSeconds += seconds;
    }
    // Frames as the runner plays them: a transfer under way ends before the next frame.
    loop.run(seconds);
    if (game->isFever && !inFever)
        ++fevers;
    inFever = game->isFever;
}

// The clock jumps between the two calls, so the game is in the background for the whole absence.
void Simulation::away(double until) {
    app->applicationDidEnterBackground();
    awayUntil(until);
    app->applicationWillEnterForeground();
    // The server-time answer (a failure, offline) comes on the next frame and resumes the scene.
    advance(frameStep());
}

void Simulation::awayUntil(double until) {
    // Talk chances refill while away; once all of them are there, further refills are lost.
    const PlayerEntity& player = GameData::getInstance()->getPlayerInfo();
    // If all chances are there from 4000 on, an absence from 1000 to 10000 loses 6000 seconds. One
    // that ends before 4000 loses none, thanks to the bound of 0 below. This is read before the
    // clock moves.
    const double fullFrom = std::max(now(), static_cast<double>(player.talkRecoverAt));
    capSeconds += std::max(0.0, until - fullFrom);
    engine::Clock& clock = engine::Clock::getInstance();
    // Stops at each midnight on the way: from day 2.9 to 4.3 that is 3 and 4. Leaving exactly at
    // midnight 3 starts with 4, so no midnight is sampled twice.
    for (double midnight = start + std::floor(dayOf(now()) + 1) * kDaySeconds; midnight <= until;
         midnight += kDaySeconds) {
        clock.advanceVirtual(midnight - now());
        sample("midnight");
    }
    if (until > now())
        clock.advanceVirtual(until - now());
}

// A negative day means not yet reached, so the first day found stays. Called after each story.
void Simulation::noteProgress() {
    GameData* game = GameData::getInstance();
    if (game->getPlayerInfo().charaId >= result.lastChara && result.lastCharaDay < 0)
        result.lastCharaDay = dayOf(now());
    if (game->gameCleared && result.clearedDay < 0)
        result.clearedDay = dayOf(now());
}

// Reads the game as it stands and changes nothing in it; the fevers come from the count kept by
// advance.
void Simulation::sample(const char* kind) {
    GameData* game = GameData::getInstance();
    const PlayerEntity& player = game->getPlayerInfo();
    SimSample row;
    row.time = now();
    row.day = dayOf(row.time);
    row.kind = kind;
    row.points = player.totalCarePoint;
    row.carePoint = player.carePoint;
    row.chara = player.charaId;
    row.part = player.part;
    row.stage = player.stageId;
    row.stories = storiesWatched();
    row.chances = game->getTalkRemainCount();
    row.items = MainSceneItemData::getInstance()->getMainSceneItemNum();
    row.fevers = fevers;
    result.samples.push_back(row);
}

// The draw is at least 0 and below 1, so a share of 0 gives no and a share of 1 gives yes. Each
// call uses up a draw and so shifts all later choices.
bool Simulation::chance(double share) {
    return std::uniform_real_distribution<double>(0, 1)(random) < share;
}

double Simulation::now() const {
    return engine::Clock::getInstance().wallTime();
}

// Noon of the second day is 1.5. The whole part is the day's index, which visit and awayUntil rely
// on.
double Simulation::dayOf(double time) const {
    return (time - start) / kDaySeconds;
}
