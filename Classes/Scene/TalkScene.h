#pragma once

#include <functional>
#include <string>

#include "Data/ScriptEngine.h"
#include "Data/TalkDetailDTO.h"
#include "DataModel/DAO/Player/PlayerEntity.h"
#include "Element/ButtonKellAdapter.h"
#include "SceneKell.h"

namespace engine {
class Sprite;
class Text;
}  // namespace engine
class PopupShare;
class RoomPointGauge;

// What the story scene and the quiz talk scene share: the talk screen, the steps that present a
// line and its effect keywords, the timing of the next tap, the fades, the taps and the share and
// camera buttons. A scene adds its own keywords and decides what the end of its script means.
class TalkScene : public SceneKell, public ScriptEngine, public ButtonKellAdapter<int> {
public:
    enum kButton : int {
        kButtonClose = 0,
        kButtonShareTwitter = 13,
        kButtonShareFacebook = 14,
        kButtonShareLine = 15,
        kButtonCamera = 16,
    };
    enum kShareType : int { kShareTwitter = 0, kShareFacebook = 1, kShareLine = 2 };
    // Text box animations run under this tag, so that a new one cancels the one before; the box's
    // idle loop runs under kTagTextBoxWait and is never cancelled by them.
    static constexpr int kTagTextBox = 1;
    static constexpr int kTagTextBoxWait = 0;
    static constexpr const char* kScreenFile = "story_chance.csb";
    static constexpr const char* kStoryImageFile = "story_img.csb";
    static constexpr const char* kWhiteFile = "ef_witeout.csb";
    static constexpr const char* kBlackFile = "ef_brackout.csb";
    static constexpr const char* kTalkBoxFile = "story_chance_fudda.csb";
    static constexpr const char* kLineImageFolder = "material/story/";
    static constexpr const char* kScreenshotFile = "screenshot.jpg";
    // The end of a line is scheduled under this key.
    static constexpr const char* kLineEndKey = "test";

    ~TalkScene() override;

    // The line pipeline.
    void onProceedScript(const TalkDetailDTO& line) override;
    void onPressedNextButton() override;
    virtual void doTransitionEffect(const std::string& keyword, std::function<void()> done);
    virtual void doScreenEffect(const TalkDetailDTO& line, std::function<void()> done);
    virtual void doBackgroundEffect(const std::string& keyword, std::function<void()> done);
    virtual void setConversation(const TalkDetailDTO& line);
    virtual void doTextBoxAnimation(const TalkDetailDTO& line, std::function<void()> done);
    // Seconds from the end of a line's in-transition until the next tap is taken: the longest of
    // its effects at 30 frames a second, a third of a second at least.
    static float calcLongestAnimationTime(const TalkDetailDTO& line);

    // Full-screen fades, and the same over the image area.
    void doWhiteOut(std::function<void()> done);
    void doWhiteIn(std::function<void()> done);
    void doBlackOut(std::function<void()> done);
    void doBlackIn(std::function<void()> done);
    void doImageWhiteOut(std::function<void()> done);
    void doImageWhiteIn(std::function<void()> done);
    void doImageBlackOut(std::function<void()> done);
    void doImageBlackIn(std::function<void()> done);
    void setVisibleTwinkleParticle(bool visible);

    void doShare(int shareType);
    void onSucceedShare(int result);
    void onPressedButtonShareTwitter() { doShare(kShareTwitter); }
    void onPressedButtonShareFacebook() { doShare(kShareFacebook); }
    void onPressedButtonShareLine() { doShare(kShareLine); }
    void onPressedButtonCamera();
    virtual void onPressedButtonClose() = 0;

    // Whether a tap now asks the script for its next step: the line is ready and no title card
    // hides the talk box.
    bool isTapAccepted() const { return !ignore && !isFinished() && talkBox && talkBox->isVisible(); }
    engine::Node* getTalkBox() const { return talkBox; }
    RoomPointGauge* getPointGauge() const { return pointGauge.get(); }

protected:
    // `name` is the scene's class name, which its log lines carry.
    explicit TalkScene(const char* name);

    // Builds the talk screen on the base node, binds its buttons and listens for taps.
    void initTalkScreen();
    // The scene's own screen effects, past "twinkle" and "cloudy".
    virtual void doOwnScreenEffect(const TalkDetailDTO& line, std::function<void()> done);
    // The scene's own text box keywords, past "open" and "close".
    virtual void doOwnTextBoxAnimation(const TalkDetailDTO& line, std::function<void()> done);
    // Plays a talk box animation under kTagTextBox; done when it ends.
    void playTextBoxAnimation(const std::string& animation, std::function<void()> done);
    // Replaces the running scene with a new scene of that type.
    void replaceScene(kSceneType type, float fadeSeconds = 0);
    // A picture into a sprite or an image view; an empty name keeps the picture shown.
    static void loadPicture(engine::Node* node, const std::string& file);
    static void call(const std::function<void()>& done) {
        if (done)
            done();
    }

    engine::Node* getRoot() const { return root; }
    engine::Node* getComment() const;
    engine::Text* getCommentText(const std::string& name) const;
    engine::Node* getCommentChild(const std::string& name) const;
    const std::string& getSceneName() const { return sceneName; }

    PlayerEntity player;  // taken when the scene starts
    int shareType = kShareTwitter;

private:
    void presentLine(const TalkDetailDTO& line);
    void endLine(bool advanceByItself);
    void onScreenCaptured(bool succeeded, const std::string& path);
    void fadeOut(engine::Node* overlay, const char* file, std::function<void()> done);
    void fadeIn(engine::Node* overlay, const char* file, std::function<void()> done);
    void bindButtons();
    void listenForTaps();

    std::string sceneName;
    TalkDetailDTO previousLine;
    std::string lastScreenEffect = "none";
    engine::Node* root = nullptr;
    engine::Node* storyImageNode = nullptr;
    engine::Node* whiteOverlay = nullptr;
    engine::Node* blackOverlay = nullptr;
    engine::Node* imageWhiteOverlay = nullptr;
    engine::Node* imageBlackOverlay = nullptr;
    engine::Node* talkBox = nullptr;
    engine::Node* cloud = nullptr;
    PopupShare* sharePopup = nullptr;           // a child of the base node
    engine::RefPtr<RoomPointGauge> pointGauge;  // works on the header; not in the scene graph
    unsigned long shareTicket = 0;
};
