#pragma once

#include <functional>

#include "SceneKell.h"

class TalkCurtain;
namespace engine {
class Scene;
class Touch;
}  // namespace engine

// The opening movie with its music; once it has played, the first tap goes on to the first story
// on a new game, or back to the album when the opening was replayed from there.
class PrologueScene : public SceneKell {
public:
    static constexpr const char* kMovieFile = "OP_scene.csb";
    static constexpr const char* kMovieAnimation = "OP";
    static constexpr const char* kMusic = "4824169412d31f1018fb9fb470992132b9d096a1.txt";
    static constexpr const char* kTapVoice = "eeb7ef9ae318d36aca3406a322e85f19879d81b8.png";
    static constexpr float kTapDelay = 0.2f;

    ENGINE_CREATE_FUNC(PrologueScene)
    // An engine scene holding a new prologue; empty when the prologue could not be built.
    static engine::Scene* createScene();
    PrologueScene() { setSceneType(kScenePrologue); }

    bool init() override;
    void onMoveScene(long destination) override;

    // Covers the screen with the white curtain; done runs once it covers it.
    void whiteInCurtain(std::function<void()> done);
    TalkCurtain* getTalkCurtain() const { return talkCurtain; }
    void setTalkCurtain(TalkCurtain* curtain) { talkCurtain = curtain; }
    bool isTapped() const { return tapped; }

private:
    void initUI();
    void onMovieFinished();
    bool onTouchBegan(engine::Touch* touch);
    void goOn();
    void replaceWith(kSceneType type);

    engine::Node* movie = nullptr;
    TalkCurtain* talkCurtain = nullptr;
    bool tapped = false;
};
