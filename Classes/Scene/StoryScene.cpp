/*
 * Picks a story, runs its script through the line pipeline of TalkScene, and then decides where
 * the game goes next. init settles which story it is and whether it is a replay; fromAlbum then
 * steers the share box, the ending and the progress that is saved. While lines play, the base
 * class calls the two doOwn methods for keywords it does not handle, such as the title card. The
 * end runs from onFinishedStory or the close button to onFinishedTalk, which updates the game data
 * before it asks for a move, and onMoveScene carries that out behind a fade.
 */
#include "Scene/StoryScene.h"

#include <engine/CSLoader.h>
#include <engine/Log.h>
#include <engine/Widget.h>

#include <cstdio>

#include "Data/GameData.h"
#include "Data/StoryData.h"
#include "DataModel/DAO/StoryTalkDetailDAO.h"
#include "Scene/SceneFactory.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/SoundManager.h"
#include "Utils/StringUtil.h"
#include "Utils/TimeUtil.h"
#include "Utils/Util.h"

engine::Scene* StoryScene::createScene() {
    return SceneFactory::wrapNew<StoryScene>();
}

bool StoryScene::init() {
    if (!SceneKell::init())
        return false;
    initTalkScreen();
    GameData* gameData = GameData::getInstance();
    player = gameData->getPlayerInfo();
    fromAlbum = gameData->storyFromAlbum;
    if (fromAlbum) {
        const AlbumStoryDTO& replay = gameData->storyToReplay;
        StoryData::getInstance()->getStoryData(replay.charaId, replay.stageId, replay.part, story);
    } else {
        // Stage 1 is reset in the game data as well as in this copy, because onFinishedTalk reads
        // the player from there again.
        if (player.stageId == 1) {
            // The story that follows the prologue: the first character's first part.
            player.charaId = 1;
            player.part = 0;
            gameData->setPlayerInfo(player);
        }
        // The player's part counts finished parts from 0 and the story's part counts from 1, so
        // part 2 plays story part 3. Stage 1 borrows the stories of stage 3: it looks up character
        // 1, stage 3, part 1.
        StoryData::getInstance()->getStoryData(player.charaId, player.stageId == 1 ? 3 : player.stageId,
                                               player.part + 1, story);
    }
    std::vector<TalkDetailDTO> lines;
    StoryTalkDetailDAO::getInstance()->getTalkDetailDataList(story.talkRouteId,
                                                             TalkDetailDTO::kTalkSceneStory, lines);
    engine::logInfo("StoryScene::startTalk - charaId[%d] stageId[%d] routeId[%s] partId[%d]", player.charaId,
                    player.stageId, story.talkRouteId.c_str(), story.part);
    doWhiteIn(nullptr);
    startScript(story.talkRouteId, lines);

    gameData->setScreen("main_screen");
    // A replay never offers the video, and neither does a story played before the tutorial is
    // finished.
    gameData->offerSpeedUpVideo = gameData->isTutorialFinish() && !fromAlbum;
    SoundManager::getInstance()->playBackgroundMusic(kMusic, true);
    return true;
}

void StoryScene::onChoicesAppeared(TalkDetailDTO&, std::vector<std::string>,
                                   std::function<void(int)> decide) {
    // A story asks nothing: it always follows the first branch.
    decide(0);
}

// ---- keywords of its own --------------------------------------------------------------------

void StoryScene::doOwnScreenEffect(const TalkDetailDTO& line, std::function<void()> done) {
    // Any keyword but "twinkle" and "cloudy" arrives here, though only when it differs from the
    // line before. Those other than "title" report the story, for example as "story7" for storyId
    // 7.
    if (line.screen_effect == "title") {
        showTitleCard(std::move(done));
        return;
    }
    const std::string label = "story" + std::to_string(story.storyId);
    NativeExt::CommonNativeBridge::sendEvent("story", "storyId", label.c_str(), 0);
    NativeExt::CommonNativeBridge::sendAdbrixEvent(label.c_str(), 0);
    call(done);
}

void StoryScene::showTitleCard(std::function<void()> done) {
    engine::Node* card = engine::CSLoader::createNode(kTitleFile);
    engine::Node* talkBox = getTalkBox();
    if (!card) {
        call(done);
        return;
    }
    card->setLocalZOrder(10);
    // Nothing reaches the script while the card shows.
    auto* blocker = engine::Widget::create();
    // The blocker is a hundred times as large as the layout in both directions, so it covers the
    // screen wherever the card places its origin.
    blocker->setContentSize({640 * 100, 1133 * 100});
    blocker->setTouchEnabled(true);
    card->addChild(blocker);
    if (talkBox)
        talkBox->setVisible(false);

    std::string padding;
    // The length is counted in characters, not bytes. A title of 12 characters gets one full-width
    // space in front and one of 13 gets two; other lengths stay as they are.
    const int length = BKUtils::StringUtil::countUTF8String(story.title.c_str());
    if (length == 12)
        padding = "　";
    else if (length == 13)
        padding = "　　";
    if (engine::Node* holder = card->getChildByName("story_title_T2")) {
        if (auto* title = holder->getChildByName<engine::Text*>("Text_title_1"))
            title->setString(padding + story.title);
    }
    if (engine::Node* holder = card->getChildByName("story_title_T1")) {
        if (auto* number = holder->getChildByName<engine::Text*>("Text_title"))
            number->setString(story.story_num_text);
    }
    char silhouette[64];
    // The pictures are numbered two behind the stories: storyId 3 loads Story_T_shadow_01.png.
    std::snprintf(silhouette, sizeof silhouette, "title_silhouette/Story_T_shadow_%02d.png",
                  story.storyId - 2);
    loadPicture(card->getChildByName("Story_T_shadow"), silhouette);

    getRoot()->addChild(card);
    // This also runs when the animation cannot start; otherwise the card and its blocker would
    // stay and the talk box would remain hidden. The box is back before done lets the script go
    // on.
    auto ended = [card, talkBox, done] {
        if (talkBox)
            talkBox->setVisible(true);
        card->removeFromParentAndCleanup(true);
        call(done);
    };
    if (!BKUtils::Util::doAction(kTitleFile, "in", card, ended, false))
        ended();
}

void StoryScene::doOwnTextBoxAnimation(const TalkDetailDTO& line, std::function<void()> done) {
    // A replay skips the share box, so it has no close button to wait for and onFinishedStory can
    // end it at once.
    if (line.textbox_anim != "share" || fromAlbum) {
        call(done);
        return;
    }
    for (const char* name : {"Text_name", "chara_NameLine"}) {
        if (engine::Node* node = getCommentChild(name))
            node->setVisible(false);
    }
    // setConversation has just set the speaker's own box picture, so this one has to follow it.
    loadPicture(getCommentChild("chara_comment"), "chara_comment_color/chara_comment_01.png");
    if (engine::Text* fever = getCommentText("Text_Fever"))
        fever->setTextColor({246, 0, 233, 255});
    playTextBoxAnimation("in_02", std::move(done));
}

// ---- the end --------------------------------------------------------------------------------

void StoryScene::onFinishedStory() {
    engine::logInfo("[%s]", __PRETTY_FUNCTION__);
    // The last part waits on its share box for the close button.
    if (story.part != 4 || fromAlbum)
        onFinishedTalk();
}

void StoryScene::onFinishedTalk() {
    engine::logInfo("[%s]", __PRETTY_FUNCTION__);
    GameData* gameData = GameData::getInstance();
    // A replay leaves the player's progress alone. The flag is lowered here so that the next story
    // scene plays the current story again.
    if (fromAlbum) {
        gameData->openAlbumOnReturn = true;
        gameData->storyFromAlbum = false;
        moveScene(kSceneAlbum);
        return;
    }
    StoryData::getInstance()->saveWatchedStory(story.storyId);
    if (!endGuard)
        return;
    // Moving to the next part or stage twice would skip a story, so only the first call gets past
    // this point.
    endGuard = false;
    // The step to take depends on the gauge as it stands now, not on the number of the story just
    // played.
    const int part =
        GameData::getStoryPartFromGaugePercentage(static_cast<int>(gameData->getPointGuagePercent()));
    const PlayerEntity& current = gameData->getPlayerInfo();
    if (part == 4) {
        // The question is asked with the id of the following character: after character 3 it is
        // asked for 4. If the game is cleared, no new stage is set.
        if (gameData->isGameCleared(current.charaId + 1)) {
            gameData->gameCleared = true;
            moveScene(kSceneMain);
            return;
        }
        gameData->afterStageUp = true;
        // The arguments carry the time since the first play, the total care points and the talk
        // count of the stage being left, so they are read before the stage changes.
        gameData->setNextStage(false, BKUtils::TimeUtil::getNow() - current.firstPlayedAt,
                               current.totalCarePoint, gameData->getPlayerTotalTalkCount());
        moveScene(kSceneStory);
        return;
    }
    gameData->setNextPart();
    gameData->afterStoryPart = gameData->versionUpdated;
    // The player is fetched again because setNextPart has run since. Stage 1 returns to the
    // tutorial.
    moveScene(gameData->getPlayerInfo().stageId == 1 ? kSceneTutorialMain : kSceneMain);
}

void StoryScene::onMoveScene(long type) {
    switch (type) {
        case kScenePrologue:
            // The change is put off to the scheduler, even with a delay of 0, so it does not
            // happen inside the call that asked for the move.
            scheduleOnce([this](float) { replaceScene(kScenePrologue, 1.0f); }, 0, kPrologueDelayKey);
            return;
        case kSceneTutorialMain:
        case kSceneMain:
        case kSceneStory:
            moveBehindWhiteOut(static_cast<kSceneType>(type), true);
            return;
        case kSceneAlbum:
            moveBehindWhiteOut(kSceneAlbum, false);
            return;
        default:
            ENGINE_ASSERT_LOG();
            cancelMoveScene();
    }
}

void StoryScene::moveBehindWhiteOut(kSceneType type, bool withCurtain) {
    doWhiteOut([this, type, withCurtain] {
        // The flag is raised before replaceScene, which creates the next scene straight away and
        // may need it during its setup.
        if (withCurtain)
            GameData::getInstance()->returnWithCurtain = true;
        replaceScene(type);
    });
}
