#pragma once

#include <engine/AssetManager.h>
#include <engine/Widget.h>
#include <host/ScriptedHost.h>

#include <functional>
#include <string>
#include <vector>

#include "Data/GameData.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "Element/BaseNode.h"
#include "Element/PopupShare.h"
#include "GameFixture.h"
#include "LocalClock.h"
#include "MasterTables.h"
#include "SceneKell.h"
#include "Utils/TimeUtil.h"

// The game launched on a scripted host in Tokyo time with the packaged assets, a player past the
// tutorial and the share texts in the word table; a screen of a chosen kind with a share popup on
// its base node.
class ShareFixture : public GameFixture {
protected:
    // A plain screen of one kind: a coloured back wall, so that captures can be told apart.
    struct ShareScreen : SceneKell {
        explicit ShareScreen(long type) { setSceneType(type); }
        void onMoveScene(long) override {}
    };

    static constexpr const char* kWord11 = "ラジオを応援中！";
    static constexpr const char* kWord13 = "#スパルヴォ";
    static constexpr const char* kWord14 = "https://sparvo.example/";
    static constexpr const char* kHistoryWord42 = "ミオの番組を\nずっと聴いてきたよ！";

    void SetUp() override {
        useTimeZone("Asia/Tokyo");
        GameFixture::SetUp();
        engine::AssetManager::getInstance().setRoot(SPARVO_ASSET_DIR);
        host::HostActivity::install(&scripted);
        launch();
        ASSERT_TRUE(MasterTables::fillWorld());
        // Message k is the row with id k + 1.
        ASSERT_TRUE(
            MasterTables::fill(sqliteDAO::kTableWordMessage, {{{"id", "12"}, {"message", kWord11}},
                                                              {{"id", "14"}, {"message", kWord13}},
                                                              {{"id", "15"}, {"message", kWord14}},
                                                              {{"id", "43"}, {"message", kHistoryWord42}}}));
        PlayerDAO::getInstance()->updateData("tutorialPhase", "6");
        PlayerDAO::getInstance()->updateData("stageId", "3");
        ASSERT_TRUE(game().init());
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::AssetManager::getInstance().setRoot("");
    }

    GameData& game() const { return *GameData::getInstance(); }
    static long now() { return BKUtils::TimeUtil::getNow(); }

    // Replaces the running screen; its popup is `popup`.
    ShareScreen* showScreen(long type, const engine::Color4B& wall = {40, 160, 90, 255}) {
        screen = engine::createAutoreleased<ShareScreen>(type);
        engine::Layout* back = engine::Layout::create();
        back->setAnchorPoint(engine::Vec2(0, 0));
        back->setContentSize(engine::Size(640, 1133));
        back->setBackGroundColor(wall);
        screen->getBaseNode()->addChild(back);
        popup = PopupShare::create();
        screen->getBaseNode()->addChild(popup, 19);
        engine::Scene* wrapper = engine::Scene::create();
        wrapper->addChild(screen);
        director()->replaceScene(wrapper, 0);
        tick();
        return screen;
    }
    // Shows the popup and waits for it to open; false when it did not.
    bool openPopup(SceneKell::kSceneType kind, std::function<void()> onClose = nullptr) {
        popup->show(kind, std::move(onClose));
        return runUntil([this] { return popup->isVisible(); }, 30);
    }
    // The open alert of the popup, if any.
    PopupShareAlert* alert() const {
        for (engine::Node* child : popup->getChildren()) {
            if (auto* found = dynamic_cast<PopupShareAlert*>(child))
                return found;
        }
        return nullptr;
    }
    // Chooses a service and waits until the host's text field shows.
    PopupShareAlert* chooseService(PopupShare::kButton service) {
        tapButton(popup, service);
        runUntil([this] { return scripted.state.textField.visible; }, 60);
        return alert();
    }
    // A tap through the screen, past the application-wide tap guard of the tap before.
    template <class Owner>
    void tapButton(Owner* owner, int key) {
        advance(0.6);
        tap(owner->getButton(key));
    }
    // The host answers the share, as it does when the player comes back from the service.
    void answerShare(int code = 0) { scripted.answerShare(code); }

    host::ScriptedHost scripted;
    ShareScreen* screen = nullptr;
    PopupShare* popup = nullptr;
};
