#pragma once

#include "DataModel/DAO/StoryEntity.h"
#include "Scene/TalkScene.h"

// Plays one story episode: the next part of the current character's gauge, or a replay from the
// album. At its end the story is recorded as watched and the game moves on to the next part, the
// next character or back to the album.
class StoryScene : public TalkScene {
public:
    static constexpr const char* kTitleFile = "story_title.csb";
    static constexpr const char* kMusic = "4824169412d31f1018fb9fb470992132b9d096a1.txt";
    static constexpr const char* kPrologueDelayKey = "SCHEDULE_ONCE_DELAY_START_PROLOGUE";

    ENGINE_CREATE_FUNC(StoryScene)
    // An engine scene holding a new one; null when there is no talk to play.
    static engine::Scene* createScene();
    StoryScene() : TalkScene("StoryScene") {}

    bool init() override;
    void onChoicesAppeared(TalkDetailDTO& line, std::vector<std::string> choices,
                           std::function<void(int)> decide) override;
    void onFinishedStory() override;
    void onFinishedTalk();
    void onPressedButtonClose() override { onFinishedTalk(); }
    void onMoveScene(long type) override;

    const StoryEntity& getStory() const { return story; }

protected:
    void doOwnScreenEffect(const TalkDetailDTO& line, std::function<void()> done) override;
    void doOwnTextBoxAnimation(const TalkDetailDTO& line, std::function<void()> done) override;

private:
    void showTitleCard(std::function<void()> done);
    void moveBehindWhiteOut(kSceneType type, bool withCurtain);

    StoryEntity story;
    bool fromAlbum = false;
    bool endGuard = true;
};
