/*
 * Boots the game against a server held in memory and plays it on the virtual clock. boot has to
 * succeed first, since it sets up the engine, then the application, then the player's place in the
 * room. Waiting comes down to frame, which moves the clock by one step and ticks the director, so
 * a simulated minute takes only as long as its frames do to compute. Taps by name go through
 * touch, which refuses them during a scene transition.
 */
#include "SampleGame.h"

#include <engine/Clock.h>
#include <engine/Director.h>

#include <chrono>
#include <iostream>

#include "AppDelegate.h"
#include "CampaignSource.h"
#include "DemoPlayer.h"
#include "OfflineTransport.h"
#include "PackageCatalog.h"
#include "PackageEncoder.h"
#include "Packer.h"
#include "RoomItemTap.h"
#include "RoomTouches.h"
#include "Scene/MainScene.h"
#include "Scene/TalkScene.h"
#include "SceneKell.h"
#include "SceneNodes.h"
#include "SceneTypeNames.h"
#include "Utils/BuildSettings.h"

namespace {

constexpr double kTapGuardSeconds = 0.6;

// The content server in memory: the packages and the campaign file as delivered, beside the
// offline server time, which follows the virtual clock. Null when they do not encode.
std::unique_ptr<OfflineTransport> memoryServer(const std::vector<MasterPackage>& packages) {
    const BuildSettings& settings = BuildSettings::get();
    auto server = std::make_unique<OfflineTransport>();
    for (const MasterPackage& package : packages) {
        const PackageInfo* info = PackageCatalog::find(package.name);
        const auto archive = PackageEncoder::seal(package, settings.packageMask);
        if (!info || !archive)
            return nullptr;
        server->setAnswer(settings.downloadBaseUrl + "prd/" + info->fileName(),
                          {200, std::string(archive->begin(), archive->end())});
    }
    const auto campaign = CampaignSource::read(
        std::string(SPARVO_CONTENT_DIR) + "/" + Packer::campaignSourceName(), settings.crosslaneAppId);
    // An unreadable campaign file becomes nullopt here, so the one check below covers both reading
    // and sealing.
    const auto sealed =
        campaign ? PackageEncoder::seal("campaign.json", *campaign, settings.packageMask) : std::nullopt;
    if (!sealed)
        return nullptr;
    server->setAnswer(settings.campaignUrl, {200, std::string(sealed->begin(), sealed->end())});
    return server;
}

}  // namespace

SampleGame::SampleGame() = default;

SampleGame::~SampleGame() = default;

std::optional<std::vector<MasterPackage>> SampleGame::samplePackages() {
    return Packer::readPackages(SPARVO_CONTENT_DIR);
}

bool SampleGame::boot(const std::vector<MasterPackage>& packages) {
    auto server = memoryServer(packages);
    if (!server) {
        std::cerr << "the packages do not encode" << std::endl;
        return false;
    }
    // The transport and host must be in place before the application is made and launched.
    if (!bench.start("game", std::move(server), host))
        return false;
    app = std::make_unique<AppDelegate>();
    if (!app->launch()) {
        std::cerr << "the game does not launch" << std::endl;
        return false;
    }
    // Placed before waitForScene, which runs the first frames of the boot.
    DemoPlayer::startInRoom();
    if (!waitForScene(SceneKell::kSceneMain, 60)) {
        std::cerr << "the boot did not hand over to the room" << std::endl;
        return false;
    }
    return true;
}

void SampleGame::frame() {
    engine::Director* director = engine::Director::getInstance();
    const float step = director->getTickStep();
    // The clock moves before the tick, so whatever runs in the tick sees the new time. Only the
    // tick is measured, in real seconds; neither the clock's step nor the observer is in the
    // figure.
    engine::Clock::getInstance().advanceVirtual(step);
    const auto started = std::chrono::steady_clock::now();
    director->tick(step);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (frameObserver)
        frameObserver(seconds);
}

// The condition is checked before each frame and once more after the last, so a change made by the
// final frame still counts. With zero seconds no frame runs and the condition is checked once.
bool SampleGame::runUntil(const std::function<bool()>& condition, double seconds) {
    const double step = engine::Director::getInstance()->getTickStep();
    for (double t = 0; t < seconds; t += step) {
        if (condition())
            return true;
        frame();
    }
    return condition();
}

void SampleGame::run(double seconds) {
    runUntil([] { return false; }, seconds);
}

// A transition gives -1 just as a missing scene does, so waitForScene succeeds only once the new
// scene has fully taken over.
long SampleGame::scene() const {
    const SceneKell* running = SceneKell::getRunningSceneKell();
    if (!running || engine::Director::getInstance()->isInTransition())
        return -1;
    return SceneTypeNames::typeOf(*running);
}

bool SampleGame::waitForScene(long type, double seconds) {
    return runUntil([&] { return scene() == type; }, seconds);
}

bool SampleGame::tap(const std::string& name) {
    return touch(SceneNodes::find(name));
}

// Up to three tries of one second and then at most five, about 18 virtual seconds in all. A tap
// that fails skips its five-second wait.
bool SampleGame::enter(const std::string& button, long type) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (tapAfterASecond(button) && waitForScene(type, 5))
            return true;
    }
    return false;
}

bool SampleGame::tapAfterASecond(const std::string& button) {
    run(1);
    return tap(button);
}

bool SampleGame::touch(const engine::Node* node) {
    return !engine::Director::getInstance()->isInTransition() && SceneNodes::tap(node);
}

// The time passes in one leap with no frames in between, and the application is told before and
// after it.
void SampleGame::away(double seconds) {
    app->applicationDidEnterBackground();
    engine::Clock::getInstance().advanceVirtual(seconds);
    app->applicationWillEnterForeground();
}

MainScene* SampleGame::room() const {
    return dynamic_cast<MainScene*>(SceneKell::getRunningSceneKell());
}

void SampleGame::tapAnItem() {
    MainScene* before = room();
    if (!before)
        return;
    RoomTouches::closeOffers(*before);
    // These frames may replace the scene, so the room is asked for again and the earlier pointer
    // is not used after this.
    run(kOffersCloseSeconds);
    // The gauge may have opened a story meanwhile.
    if (MainScene* after = room())
        RoomItemTap::tapFreeItem(*after);
}

bool SampleGame::playTalk(double seconds) {
    // Call this with the talk already settled: during a transition the value would be -1, and the
    // first scene to settle would pass for the end of the talk.
    const long talkScene = scene();
    for (double t = 0; t < seconds; t += kTapGuardSeconds) {
        const long now = scene();
        // A transition alone does not end the loop; another scene has to be in place.
        if (now != -1 && now != talkScene)
            return true;
        auto* talk = dynamic_cast<TalkScene*>(SceneKell::getRunningSceneKell());
        if (talk && now != -1) {
            if (talk->isTapAccepted()) {
                // The text box comes first; when it takes no tap, the first answer is tried, and
                // the challenge button only if that fails and the talk has finished.
                touch(talk->getTalkBox());
            } else if (!tap("btn_Q1_node_1") && talk->isFinished()) {
                tap("btn_challenge_2");
            }
        }
        run(kTapGuardSeconds);
    }
    // When the time runs out, a transition under way counts as having left, because scene then
    // gives -1.
    return scene() != talkScene;
}
