#include "SampleRoom.h"

#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/ProcessState.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "AppDelegate.h"
#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "Data/StoryData.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/StoryDAO.h"
#include "Element/PopupChallengeEventSparvoChance.h"
#include "Element/PopupChallengeEventSparvoChanceByWatchCM.h"
#include "OfflineBoot.h"
#include "RoomItemTap.h"
#include "Scene/MainScene.h"

namespace {

constexpr double kStart = 1798761600;  // 2027-01-01T00:00:00Z

}  // namespace

SampleRoom::SampleRoom() = default;

SampleRoom::~SampleRoom() {
    app.reset();
    engine::ProcessState::reset();
    engine::FileUtils::setInstance(nullptr);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

bool SampleRoom::start(int feverSeconds) {
    char pattern[] = "/tmp/sparvo-bench-room-XXXXXX";
    if (!mkdtemp(pattern))
        return false;
    folder = std::string(pattern) + "/";
    // The boot scene, offline here, reports what it cannot download; a benchmark prints figures only.
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    OfflineBoot::prepareEngine(folder, SPARVO_ASSET_DIR, kStart);
    host::HostActivity::install(&host);
    srand48(2027);
    app = std::make_unique<AppDelegate>();
    if (!app->launch() || !OfflineBoot::importContent(SPARVO_CONTENT_DIR)) {
        std::cerr << "the sample game does not import" << std::endl;
        return false;
    }
    if (feverSeconds > 0)
        sqliteDAO::getInstance(sqliteDAO::kTableSetting)
            ->updateBySentence({{"fever_time", std::to_string(feverSeconds)}}, {});
    PlayerDAO* player = PlayerDAO::getInstance();
    player->updateData("stageId", "3");
    player->updateData("tutorialPhase", "6");
    PlayerEntity record;
    player->getEntityData(record);
    for (const auto& story : StoryDAO::getInstance()->getAllData()) {
        if (story.at("charaId") == std::to_string(record.charaId))
            StoryData::getInstance()->saveWatchedStory(std::stoi(story.at("storyId")));
    }
    GameData* game = GameData::getInstance();
    if (!game->init())
        return false;
    game->setReady(true);
    return true;
}

MainScene* SampleRoom::enter() {
    engine::Director::getInstance()->replaceScene(MainScene::createScene(), 0);
    advance(1.0 / 60);
    return room();
}

MainScene* SampleRoom::room() const {
    return dynamic_cast<MainScene*>(SceneKell::getRunningSceneKell());
}

void SampleRoom::fillRoom() {
    GameData* game = GameData::getInstance();
    while (game->canAddMainSceneItem()) {
        ItemEntity item;
        game->getNextItemEntity(game->getAvailableItemEntityList(true), item);
        MainSceneItemData::getInstance()->addMainSceneItem({-1, 0, 0, item.itemId, 0, 0, 0});
    }
    if (MainScene* scene = room())
        scene->deployAllItem(true);
}

void SampleRoom::requestFever() {
    GameData::getInstance()->feverRequested = 1;
}

void SampleRoom::tapAnItem() {
    if (MainScene* scene = room())
        RoomItemTap::tapFreeItem(*scene);
}

void SampleRoom::closePopups() {
    MainScene* scene = room();
    if (!scene)
        return;
    if (scene->getPopupChallengeEvent()->isShown())
        scene->getPopupChallengeEvent()->hide();
    if (scene->getPopupChallengeEventByWatchCM()->isShown())
        scene->getPopupChallengeEventByWatchCM()->hide();
}

void SampleRoom::advance(double seconds) {
    engine::Director::getInstance()->advance(seconds);
}
