// Sections: the screen; the line pipeline; effect keywords; fades; taps, share and camera.
#include "Scene/TalkScene.h"

#include <engine/CSLoader.h>
#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/Log.h>
#include <engine/ParticleSystem.h>
#include <engine/ScreenCapture.h>
#include <engine/Sprite.h>
#include <engine/TextureCache.h>
#include <engine/Widget.h>

#include <algorithm>
#include <array>

#include "Data/GameData.h"
#include "Element/BaseNode.h"
#include "Element/PopupShare.h"
#include "Element/PopupShareAlert.h"
#include "Element/RoomPointGauge.h"
#include "Element/Shake.h"
#include "Scene/SceneFactory.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/ShareNativeBridge.h"
#include "Utils/SoundManager.h"
#include "Utils/Util.h"

namespace {

// These are the names of nodes in the screen layout; setVisibleTwinkleParticle skips any that are
// not there.
constexpr std::array<const char*, 4> kTwinkleParticles = {"kirakira01", "kirakira01_0", "kirakira02",
                                                          "kirakira02_0"};
constexpr const char* kArrow = "chara_comment_next_25";
constexpr int kOverlayZOrder = 2;
constexpr int kShareAlertZOrder = 21;
constexpr float kFramesPerSecond = 30;
// A line's end waits at least this long after its in-transition; a line that advances by itself
// subtracts it again, so a line without long effects ends at once.
constexpr float kShortestLine = 1.0f / 3.0f;

// What each effect keyword counts towards the end of its line, in frames at 30 a second.
struct EffectFrames {
    const char* keyword;
    int frames;
};
// These numbers must keep step with doBackgroundEffect: 15 frames are the 0.5 seconds of "quake",
// and 39 are the 1.3 seconds of "quake_long". If an effect is made longer without changing its
// entry, the line can end while it still runs.
constexpr EffectFrames kBackgroundFrames[] = {
    {"quake", 15},          {"quake_long", 39},          {"slide_whiteout", 60},
    {"slide_blackout", 60}, {"slide_whiteout_slow", 91}, {"slide_blackout_slow", 91}};
// With 0 frames "twinkle" never lengthens a line; it keeps running across lines instead.
constexpr EffectFrames kScreenFrames[] = {{"twinkle", 0}};

// A keyword that is not in the table, or an empty one, counts as 0 frames. Taking the array by
// reference keeps its size, which the loop needs.
template <size_t N>
int framesOf(const EffectFrames (&table)[N], const std::string& keyword) {
    for (const auto& entry : table) {
        if (keyword == entry.keyword)
            return entry.frames;
    }
    return 0;
}

struct Speaker {
    engine::Color4B textColour;
    const char* box;
    const char* namePlate;  // null: unchanged
};

// By `gender`; gender 2 takes the _03 pictures and gender 3 the _02 ones.
const Speaker* speakerOf(int gender) {
    // The order of the rows is the lookup: gender 1 takes the first and gender 4 the last. A new
    // row also needs the upper limit in the return below.
    static const Speaker kSpeakers[] = {
        {{0, 81, 164, 255},
         "chara_comment_color/chara_comment_01.png",
         "chara_comment_color/chara_NameLine_01.png"},
        {{12, 83, 11, 255},
         "chara_comment_color/chara_comment_03.png",
         "chara_comment_color/chara_NameLine_03.png"},
        {{182, 32, 173, 255},
         "chara_comment_color/chara_comment_02.png",
         "chara_comment_color/chara_NameLine_02.png"},
        {{0, 81, 164, 255}, "chara_comment_color/chara_comment_04.png", nullptr},
    };
    // For any other gender the answer is null, and setConversation then leaves the colours and
    // pictures of the line before.
    return gender >= 1 && gender <= 4 ? &kSpeakers[gender - 1] : nullptr;
}

}  // namespace

TalkScene::TalkScene(const char* name) : sceneName(name) {
    setSceneType(kSceneStory);
}

// The share callback holds a bare pointer to this scene, so a callback still registered has to be
// withdrawn before the scene goes.
TalkScene::~TalkScene() {
    if (shareTicket)
        NativeExt::ShareNativeBridge::clearCallFunc(shareTicket);
}

// An empty name keeps the present picture. A null node, or one that is neither a sprite nor an
// image view, is passed over, so callers can hand in lookups unchecked.
void TalkScene::loadPicture(engine::Node* node, const std::string& file) {
    if (file.empty())
        return;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
        sprite->setTexture(file);
    else if (auto* image = dynamic_cast<engine::ImageView*>(node))
        image->loadTexture(file);
}

// ---- the screen -----------------------------------------------------------------------------

void TalkScene::initTalkScreen() {
    BaseNode* base = getBaseNode();
    root = engine::CSLoader::createNode(kScreenFile);
    // An empty node stands in when the layout cannot be loaded. Later code can then use root
    // without a test, and its lookups simply find nothing.
    if (!root) {
        ENGINE_ASSERT_LOG();
        root = engine::Node::create();
    }
    base->addChild(root);
    storyImageNode = engine::CSLoader::createNode(kStoryImageFile);
    if (storyImageNode) {
        storyImageNode->setName("storyImageNode");
        root->addChild(storyImageNode);
    }
    whiteOverlay = engine::CSLoader::createNode(kWhiteFile);
    if (whiteOverlay)
        base->addChild(whiteOverlay, kOverlayZOrder);
    blackOverlay = engine::CSLoader::createNode(kBlackFile);
    if (blackOverlay) {
        blackOverlay->setVisible(false);
        base->addChild(blackOverlay, kOverlayZOrder);
    }
    // The table holds the addresses of the two members, so the loop can fill them. These overlays
    // are part of root and serve the transitions between lines, while the two above lie on the
    // base node over all of root.
    for (auto [overlay, name] :
         {std::pair{&imageWhiteOverlay, "csb_witeout"}, {&imageBlackOverlay, "csb_brackout"}}) {
        *overlay = root->getChildByName(name);
        if (*overlay) {
            (*overlay)->setLocalZOrder(kOverlayZOrder);
            (*overlay)->setVisible(false);
        }
    }
    if (engine::Node* header = root->getChildByName("csb_header")) {
        pointGauge = RoomPointGauge::create(header);
        if (pointGauge)
            pointGauge->initView(GameData::getInstance()->getPointGuagePercent());
    }
    talkBox = root->getChildByName("csb_story_sharenge_fudda");
    cloud = root->getChildByName("cloud");

    if (talkBox) {
        // The idle loop is an overlay of the arrow alone: started after the entrance, it leaves
        // the box as the lines have set it meanwhile.
        BKUtils::Util::doAction(
            kTalkBoxFile, "in_01", talkBox,
            [this] {
                // The idle loop gets a tag of its own. doTextBoxAnimation stops only actions
                // tagged kTagTextBox, so the arrow keeps moving from line to line.
                if (auto* wait = BKUtils::Util::doAction(kTalkBoxFile, "wait", talkBox, nullptr, true))
                    wait->setTag(kTagTextBoxWait);
            },
            false);
    }
    setVisibleTwinkleParticle(false);
    GameData* gameData = GameData::getInstance();
    // The badge shows that today's share bonus can still be earned, and it stays hidden until the
    // tutorial is finished.
    if (engine::Node* badge = root->getChildByName("btn_camera_02"))
        badge->setVisible(gameData->getDailyShareFlg() && gameData->isTutorialFinish());
    sharePopup = PopupShare::create();
    if (sharePopup)
        base->addChild(sharePopup);
    // Both calls need talkBox, and the camera button needs root, so they come after the layout has
    // been searched.
    bindButtons();
    listenForTaps();
}

// This lookup and the two below return null when a step on the way is missing, so their results
// need a test before use.
engine::Node* TalkScene::getComment() const {
    return talkBox ? talkBox->getChildByName("comment") : nullptr;
}

engine::Node* TalkScene::getCommentChild(const std::string& name) const {
    engine::Node* comment = getComment();
    return comment ? comment->getChildByName(name) : nullptr;
}

engine::Text* TalkScene::getCommentText(const std::string& name) const {
    return dynamic_cast<engine::Text*>(getCommentChild(name));
}

void TalkScene::setVisibleTwinkleParticle(bool visible) {
    for (const char* name : kTwinkleParticles) {
        // root is tested too, so a call before initTalkScreen does nothing.
        if (engine::Node* particle = root ? root->getChildByName(name) : nullptr)
            particle->setVisible(visible);
    }
}

void TalkScene::replaceScene(kSceneType type, float fadeSeconds) {
    // If the next scene cannot be created or shown, the move is called off, so this scene does not
    // stay stuck in a move that will not happen.
    if (SceneFactory::replaceRunningScene(SceneFactory::create(type), fadeSeconds))
        return;
    ENGINE_ASSERT_LOG();
    cancelMoveScene();
}

// ---- the line pipeline ----------------------------------------------------------------------

void TalkScene::onProceedScript(const TalkDetailDTO& line) {
    // ignore stays set from here until endLine, which covers the out-transition, the in-transition
    // and the effects of the line. The hidden arrow tells the player the same.
    ignore = true;
    if (engine::Node* arrow = getCommentChild(kArrow))
        arrow->setVisible(false);
    // The voice starts together with the previous line's out-transition.
    doTransitionEffect(previousLine.out_effect, [this, line] { presentLine(line); });
    SoundManager::getInstance()->playVoice(line.voice.c_str());
}

void TalkScene::presentLine(const TalkDetailDTO& line) {
    const bool advanceByItself = line.skip_tap == "on";
    // A line that waits for a tap has the shortest time taken off again: without effects it gets
    // 1/3 - 1/3 = 0 seconds, and with "quake" 0.5 - 0.33, about 0.17. A line that advances by
    // itself adds its own delay instead: "quake" and a skip_tap_delay of 2 make 2.5 seconds.
    const float delay =
        calcLongestAnimationTime(line) + (advanceByItself ? line.skip_tap_delay : -kShortestLine);
    // The delay starts only when the in-transition has ended, while the effects below start
    // together with the transition. The end goes through the scheduler even with a delay of 0, so
    // previousLine is set before the line can end.
    doTransitionEffect(line.in_effect, [this, delay, advanceByItself] {
        scheduleOnce([this, advanceByItself](float) { endLine(advanceByItself); }, delay, kLineEndKey);
    });
    doScreenEffect(line, nullptr);
    doBackgroundEffect(line.bg_effect, nullptr);
    // The words and the speaker's pictures come before the box animation, because a scene's own
    // animation may replace some of them, as the share box does.
    setConversation(line);
    doTextBoxAnimation(line, nullptr);
    previousLine = line;
}

void TalkScene::endLine(bool advanceByItself) {
    // ignore is cleared first, since a line that advances by itself presses the button in this
    // same call.
    ignore = false;
    if (engine::Node* arrow = getCommentChild(kArrow))
        arrow->setVisible(true);
    if (advanceByItself)
        onPressedNextButton();
}

// Taps and lines that advance by themselves both come through here, so both are subject to the
// same rules in ScriptEngine.
void TalkScene::onPressedNextButton() {
    engine::logInfo("[virtual void %s::onPressedNextButton()] finish: %s, ignore: %s", sceneName.c_str(),
                    isFinished() ? "true" : "false", ignore ? "true" : "false");
    ScriptEngine::onPressedNextButton();
}

float TalkScene::calcLongestAnimationTime(const TalkDetailDTO& line) {
    // The two effects run side by side, so the longer one counts. Anything under 10 frames is
    // raised to the shortest time, which is 10 frames at 30 a second; 60 frames give 2 seconds.
    const int frames =
        std::max(framesOf(kBackgroundFrames, line.bg_effect), framesOf(kScreenFrames, line.screen_effect));
    return frames < 10 ? kShortestLine : static_cast<float>(frames) / kFramesPerSecond;
}

// ---- effect keywords ------------------------------------------------------------------------

void TalkScene::doTransitionEffect(const std::string& keyword, std::function<void()> done) {
    if (keyword == "white_in")
        doImageWhiteIn(std::move(done));
    else if (keyword == "white_out")
        doImageWhiteOut(std::move(done));
    else if (keyword == "black_in")
        doImageBlackIn(std::move(done));
    else if (keyword == "black_out")
        doImageBlackOut(std::move(done));
    else
        call(done);
}

void TalkScene::doBackgroundEffect(const std::string& keyword, std::function<void()> done) {
    engine::logInfo("%s::doBackgroundEffect: %s", sceneName.c_str(), keyword.c_str());
    if (!storyImageNode) {
        call(done);
        return;
    }
    // This runs for every line, even one without a keyword, and before the line's own effect
    // starts.
    BKUtils::Util::doAction(kStoryImageFile, "in_02", storyImageNode, nullptr, false);
    const char* animation = nullptr;
    if (keyword == "quake" || keyword == "quake_long") {
        const float seconds = keyword == "quake" ? 0.5f : 1.3f;
        // The sequence calls done after the shake, not when it begins.
        storyImageNode->runAction(engine::Sequence::create(Shake::create(seconds, 9, 16),
                                                           engine::CallFunc::create([done] { call(done); })));
        return;
    }
    if (keyword == "slide_whiteout")
        animation = "in_01";
    else if (keyword == "slide_blackout")
        animation = "in_03";
    else if (keyword == "slide_whiteout_slow")
        animation = "in_04";
    // One call covers two cases: the keyword has no animation, or the animation could not be
    // started. If it did start, its end calls done.
    if (!animation || !BKUtils::Util::doAction(kStoryImageFile, animation, storyImageNode, done, false))
        call(done);
}

void TalkScene::doScreenEffect(const TalkDetailDTO& line, std::function<void()> done) {
    const std::string& keyword = line.screen_effect;
    engine::logInfo("%s::doScreenEffect: %s", sceneName.c_str(), keyword.c_str());
    // A repeated keyword leaves the screen as it is. "twinkle" on two lines in a row runs on
    // without a break, and a title card is not shown a second time.
    if (keyword == lastScreenEffect)
        return;
    lastScreenEffect = keyword;
    // Whatever the last keyword switched on is cleared first, so the particles and the cloud are
    // never on together through this method.
    setVisibleTwinkleParticle(false);
    if (cloud)
        cloud->setVisible(false);
    if (keyword == "twinkle") {
        setVisibleTwinkleParticle(true);
    } else if (keyword == "cloudy") {
        if (cloud)
            cloud->setVisible(true);
    } else {
        // Subclasses get every keyword that is not handled above, including the empty one when an
        // effect has just ended.
        doOwnScreenEffect(line, std::move(done));
        return;
    }
    call(done);
}

void TalkScene::doOwnScreenEffect(const TalkDetailDTO&, std::function<void()> done) {
    call(done);
}

void TalkScene::setConversation(const TalkDetailDTO& line) {
    // A line without a picture must pass an empty name, which loadPicture ignores; the folder
    // alone would be taken for a file. The background of the line before then stays.
    if (engine::Node* image = storyImageNode ? storyImageNode->getChildByName("story_img") : nullptr)
        loadPicture(image, line.image_talkBG.empty() ? "" : kLineImageFolder + line.image_talkBG);
    engine::Text* words = getCommentText("Text_com");
    if (words) {
        words->setString(line.word);
        // The transparent shadow wipes out the white one that a line with gender 4 may have left.
        words->enableShadow({0, 0, 0, 0}, {2, -2}, 0);
    }
    if (engine::Text* speaker = getCommentText("Text_name"))
        speaker->setString(line.speaker);
    if (talkBox)
        BKUtils::Util::doAction(kTalkBoxFile, "text_change01", talkBox, nullptr, false);
    const Speaker* speaker = speakerOf(line.gender);
    // The text and the speaker's name are already set by now, so an unknown gender loses only the
    // change of colours and pictures.
    if (!speaker)
        return;
    if (words)
        words->setTextColor(speaker->textColour);
    loadPicture(getCommentChild("chara_comment"), speaker->box);
    if (speaker->namePlate)
        loadPicture(getCommentChild("chara_NameLine"), speaker->namePlate);
    // These go last because they override the plain shadow and the text animation started above
    // for every line.
    if (line.gender == 4) {
        if (words)
            words->enableShadow({255, 255, 255, 255}, {1, -1}, 0);
        if (talkBox)
            BKUtils::Util::doAction(kTalkBoxFile, "text_change02", talkBox, nullptr, false);
    }
}

void TalkScene::doTextBoxAnimation(const TalkDetailDTO& line, std::function<void()> done) {
    // A box animation left over from the line before is stopped, so that two of them do not move
    // the box at once.
    if (talkBox)
        talkBox->stopActionByTag(kTagTextBox);
    if (line.textbox_anim == "open")
        playTextBoxAnimation(line.gender == 4 ? "in_03" : "in_01", std::move(done));
    else if (line.textbox_anim == "close")
        playTextBoxAnimation(line.gender == 4 ? "out_03" : "out_01", std::move(done));
    else
        doOwnTextBoxAnimation(line, std::move(done));
}

void TalkScene::doOwnTextBoxAnimation(const TalkDetailDTO&, std::function<void()> done) {
    call(done);
}

void TalkScene::playTextBoxAnimation(const std::string& animation, std::function<void()> done) {
    // done is copied, not moved, because it is needed again if no timeline comes back. The tag is
    // what lets the next line stop this animation.
    engine::ActionTimeline* timeline =
        talkBox ? BKUtils::Util::doAction(kTalkBoxFile, animation, talkBox, done, false) : nullptr;
    if (timeline)
        timeline->setTag(kTagTextBox);
    else
        call(done);
}

// ---- fades ----------------------------------------------------------------------------------

void TalkScene::fadeOut(engine::Node* overlay, const char* file, std::function<void()> done) {
    if (!overlay) {
        call(done);
        return;
    }
    overlay->setVisible(true);
    auto hideThenDone = [overlay, done] {
        overlay->setVisible(false);
        call(done);
    };
    if (!BKUtils::Util::doAction(file, "in_01", overlay, hideThenDone, false))
        hideThenDone();
}

// The counterpart uncovers the picture by playing the overlay's exit. The overlay is not hidden
// afterwards; the next fadeOut on it does that.
void TalkScene::fadeIn(engine::Node* overlay, const char* file, std::function<void()> done) {
    if (!overlay) {
        call(done);
        return;
    }
    overlay->setVisible(true);
    if (!BKUtils::Util::doAction(file, "out_01", overlay, done, false))
        call(done);
}

// This and the next three fades use the overlays on the base node, which lie over the whole
// screen. Scene changes go through doWhiteOut.
void TalkScene::doWhiteOut(std::function<void()> done) {
    fadeOut(whiteOverlay, kWhiteFile, std::move(done));
}

void TalkScene::doWhiteIn(std::function<void()> done) {
    fadeIn(whiteOverlay, kWhiteFile, std::move(done));
}

void TalkScene::doBlackOut(std::function<void()> done) {
    fadeOut(blackOverlay, kBlackFile, std::move(done));
}

void TalkScene::doBlackIn(std::function<void()> done) {
    fadeIn(blackOverlay, kBlackFile, std::move(done));
}

// The image fades play the same animation files on overlays inside root. They are the ones
// doTransitionEffect uses between lines.
void TalkScene::doImageWhiteOut(std::function<void()> done) {
    fadeOut(imageWhiteOverlay, kWhiteFile, std::move(done));
}

void TalkScene::doImageWhiteIn(std::function<void()> done) {
    fadeIn(imageWhiteOverlay, kWhiteFile, std::move(done));
}

void TalkScene::doImageBlackOut(std::function<void()> done) {
    fadeOut(imageBlackOverlay, kBlackFile, std::move(done));
}

void TalkScene::doImageBlackIn(std::function<void()> done) {
    fadeIn(imageBlackOverlay, kBlackFile, std::move(done));
}

// ---- taps, share and camera -----------------------------------------------------------------

void TalkScene::bindButtons() {
    initBtn();
    const struct {
        int key;
        engine::Node* root;
        const char* name;
        // The handlers are member pointers, so a virtual one such as onPressedButtonClose still
        // reaches the override in the subclass.
        void (TalkScene::*handler)();
    } buttons[] = {
        {kButtonClose, talkBox, "//btn_challenge_2", &TalkScene::onPressedButtonClose},
        {kButtonShareTwitter, talkBox, "//btn_twitter", &TalkScene::onPressedButtonShareTwitter},
        {kButtonShareFacebook, talkBox, "//btn_facebook", &TalkScene::onPressedButtonShareFacebook},
        {kButtonShareLine, talkBox, "//btn_Line", &TalkScene::onPressedButtonShareLine},
        {kButtonCamera, root, "//btn_camera", &TalkScene::onPressedButtonCamera},
    };
    for (const auto& button : buttons) {
        // Without a talk box its four buttons are left out, while the camera button, which hangs
        // on root, is still bound.
        if (!button.root)
            continue;
        // The handler is copied into the callback because the table is gone when this method
        // returns.
        bindEnded(button.key, button.root, button.name,
                  [this, handler = button.handler] { (this->*handler)(); });
    }
}

void TalkScene::listenForTaps() {
    if (!talkBox)
        return;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, without which onTouchEnded would not be called. The
    // position is not checked, so a tap anywhere counts.
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*) { onPressedNextButton(); };
    // The listener is tied to the talk box and goes with it. Touch nodes drawn above the box, such
    // as the blocker of a title card, get the touch first.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  talkBox);
}

void TalkScene::doShare(int type) {
    // The type is kept in a field because the alert that needs it is created only after the
    // capture has answered.
    shareType = type;
    engine::RefPtr<TalkScene> self(this);  // the answer comes after this tick's drawing
    engine::ScreenCapture::captureScreen(
        [self](bool succeeded, const std::string& path) { self->onScreenCaptured(succeeded, path); },
        kScreenshotFile);
}

void TalkScene::onScreenCaptured(bool succeeded, const std::string& path) {
    if (!succeeded) {
        engine::logInfo("%s::doShare: no screen capture, nothing to share", sceneName.c_str());
        return;
    }
    // Each capture reuses the same file name, so a texture cached from an earlier one would
    // otherwise be shown in place of the new picture.
    engine::TextureCache::getInstance()->removeTextureForKey(path);
    // At most one share callback is registered at a time; one from a share that never answered is
    // withdrawn first.
    if (shareTicket)
        NativeExt::ShareNativeBridge::clearCallFunc(shareTicket);
    shareTicket = NativeExt::ShareNativeBridge::setCallFunc([this](int result) {
        // The ticket has been used up, and clearing it keeps the destructor and the next share
        // from withdrawing it again.
        shareTicket = 0;
        onSucceedShare(result);
    });
    if (PopupShareAlert* alert = PopupShareAlert::create()) {
        getBaseNode()->addChild(alert, kShareAlertZOrder);
        alert->show(path, static_cast<PopupShareAlert::kShareType>(shareType));
    }
}

// The fever is the daily share bonus: only the first share of a day earns it, as from the share popup.
void TalkScene::onSucceedShare(int) {
    GameData* gameData = GameData::getInstance();
    // Lowering the flag here makes the bonus available once; the events below are sent for every
    // share, also without a bonus.
    if (gameData->getDailyShareFlg()) {
        gameData->setDailyShareFlg(false);
        gameData->feverRequested = 1;
    }
    NativeExt::CommonNativeBridge::sendEvent("share", "story", "_shareType", 0);
    NativeExt::CommonNativeBridge::sendAdbrixEvent("_shareType", 0);
}

void TalkScene::onPressedButtonCamera() {
    GameData* gameData = GameData::getInstance();
    if (!gameData->isTutorialFinish() || !sharePopup)
        return;
    sharePopup->show(kSceneStory, [this] {
        // A share made from the popup may have used up the daily bonus, so the badge is set again
        // from the flag. The tutorial needs no second test, as the popup opens only after it.
        if (engine::Node* badge = root->getChildByName("btn_camera_02"))
            badge->setVisible(GameData::getInstance()->getDailyShareFlg());
    });
}
