/*
 * Plays the opening movie once and leaves for the story or the album on the first tap after it.
 * The last frame of the timeline starts the listening for touches, so a tap during the movie does
 * nothing here. An accepted tap runs goOn after a short delay, which picks the destination from
 * the flags in GameData and asks for the move. onMoveScene then closes a white curtain, and the
 * scene is replaced from the curtain's callback.
 */
#include "Scene/PrologueScene.h"

#include <engine/Action.h>
#include <engine/CSLoader.h>
#include <engine/Director.h>
#include <engine/Log.h>

#include "Data/GameData.h"
#include "Element/BaseNode.h"
#include "Element/Talk/TalkCurtain.h"
#include "Scene/SceneFactory.h"
#include "Utils/SoundManager.h"

engine::Scene* PrologueScene::createScene() {
    return SceneFactory::wrap(create());
}

bool PrologueScene::init() {
    if (!SceneKell::init())
        return false;
    initUI();
    return true;
}

// The movie sits on the scene itself: the base node's scaling is not meant for it.
void PrologueScene::initUI() {
    movie = engine::CSLoader::createNode(kMovieFile);
    engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kMovieFile);
    if (!movie || !timeline) {
        engine::logError("PrologueScene: no opening movie in %s", kMovieFile);
        return;
    }
    addChild(movie);
    timeline->play(kMovieAnimation, false);
    timeline->setLastFrameCallFunc([this] { onMovieFinished(); });
    movie->runAction(timeline);
    SoundManager::getInstance()->playBackgroundMusic(kMusic, false);
}

// Taps count only once the movie has played; the touch position does not matter.
void PrologueScene::onMovieFinished() {
    engine::Node* holder = movie;
    // Once a name is not found, holder stays null through the remaining steps, so one check after
    // the loop covers a gap at any level.
    for (const char* name : {"all", "Panel_1", "op4_4"})
        holder = holder ? holder->getChildByName(name) : nullptr;
    if (!holder) {
        engine::logError("PrologueScene: %s has no all/Panel_1/op4_4 to take the tap", kMovieFile);
        holder = movie;
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  holder);
}

bool PrologueScene::onTouchBegan(engine::Touch*) {
    // Later taps are still claimed but start nothing, so the voice plays once and goOn is
    // scheduled once, even for a second tap within the 0.2 seconds of delay.
    if (tapped)
        return true;
    SoundManager::getInstance()->playVoice(kTapVoice);
    runAction(engine::Sequence::create(engine::DelayTime::create(kTapDelay),
                                       engine::CallFunc::create([this] { goOn(); })));
    tapped = true;
    return true;
}

void PrologueScene::goOn() {
    GameData* gameData = GameData::getInstance();
    if (!gameData->storyFromAlbum)
        return moveScene(kSceneStory);
    // Both flags change before the move is requested: the replay request is used up here, and
    // openAlbumOnReturn is left set in GameData, which outlives this scene.
    gameData->openAlbumOnReturn = true;
    gameData->storyFromAlbum = false;
    moveScene(kSceneAlbum);
}

void PrologueScene::onMoveScene(long destination) {
    switch (destination) {
        case kSceneStory:
        case kSceneAlbum:
            // The destination is captured by value because the callback can run after this method
            // has returned.
            whiteInCurtain([this, destination] { replaceWith(static_cast<kSceneType>(destination)); });
            return;
        default:
            engine::logAssertion(__FILE__, "onMoveScene", 94);
            cancelMoveScene();
    }
}

void PrologueScene::whiteInCurtain(std::function<void()> done) {
    TalkCurtain* curtain = TalkCurtain::create(TalkCurtain::kCurtainWhite);
    // Without a curtain the move still goes ahead, just uncovered.
    if (!curtain)
        return done();
    setTalkCurtain(curtain);
    getBaseNode()->addChild(curtain, 2);
    curtain->whiteIn(std::move(done));
}

// At once, behind the closed curtain.
void PrologueScene::replaceWith(kSceneType type) {
    // A scene that could not be built arrives as null and gives false, with this scene still
    // running, so the pending move is cancelled below.
    if (SceneFactory::replaceRunningScene(SceneFactory::create(type), 0))
        return;
    ENGINE_ASSERT_LOG();
    cancelMoveScene();
}
