/*
 * Sets the game up without a download: start prepares the engine, launches the app, imports the
 * content, edits the player's save and then initialises GameData. After that, enter replaces the
 * running scene with a room. Taps, closing offers and placing items look up the running scene on
 * each call and skip it when it is not a room. Time passes only through advance, which enter calls
 * once itself.
 */
#include "SampleRoom.h"

#include <engine/Director.h>
#include <engine/HttpTableTransport.h>

#include <iostream>

#include "AppDelegate.h"
#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "Data/StoryData.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/StoryDAO.h"
#include "OfflineBoot.h"
#include "RoomItemTap.h"
#include "RoomTouches.h"
#include "Scene/MainScene.h"

// Defined here, where AppDelegate is a complete type, as the unique_ptr needs to delete it.
SampleRoom::SampleRoom() = default;

SampleRoom::~SampleRoom() = default;

bool SampleRoom::start(int feverSeconds, int roomItems) {
    // Offline: every address answers 404, so the boot scene stays where it is until replaced.
    if (!bench.start("room", std::make_unique<engine::HttpTableTransport>(), host))
        return false;
    app = std::make_unique<AppDelegate>();
    if (!app->launch() || !OfflineBoot::importContent(SPARVO_CONTENT_DIR)) {
        std::cerr << "the sample game does not import" << std::endl;
        return false;
    }
    // Overrides go into the imported tables, so they follow the import; 0 or less keeps the
    // imported value.
    if (feverSeconds > 0)
        sqliteDAO::getInstance(sqliteDAO::kTableSetting)
            ->updateBySentence({{"fever_time", std::to_string(feverSeconds)}}, {});
    if (roomItems > 0)
        sqliteDAO::getInstance(sqliteDAO::kTableStage)
            ->updateBySentence({{"item_max", std::to_string(roomItems)}}, {});
    PlayerDAO* player = PlayerDAO::getInstance();
    player->updateData("stageId", "3");
    player->updateData("tutorialPhase", "6");
    PlayerEntity record;
    // The character's id is read back from the save to pick out its stories.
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
    // One frame lets the director make the switch, so that room() can find the new scene.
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
    // Without a running room the items are still added to the data, just not placed.
    if (MainScene* scene = room())
        scene->deployAllItem(true);
}

void SampleRoom::requestFever() {
    // Only sets a flag, so the caller has to advance before a fever can start.
    GameData::getInstance()->feverRequested = 1;
}

void SampleRoom::tapAnItem() {
    if (MainScene* scene = room())
        RoomItemTap::tapFreeItem(*scene);
}

void SampleRoom::closePopups() {
    if (MainScene* scene = room())
        RoomTouches::closeOffers(*scene);
}

void SampleRoom::advance(double seconds) {
    engine::Director::getInstance()->advance(seconds);
}
