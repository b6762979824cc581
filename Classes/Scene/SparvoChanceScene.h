#pragma once

#include <string>
#include <vector>

#include <engine/ParticleSystem.h>

#include "DataModel/DAO/TalkEntity.h"
#include "Scene/TalkScene.h"

class PopupStoryChoices;
class PopupStoryThreeChoices;
class PopupStoryTwoChoices;

// Plays one quiz talk: a short scripted conversation that ends in a question with two or three
// answers. A right answer earns care points and records the talk; every visit uses one talk
// chance. It leaves for the room, or for the story scene when the points completed a story part.
class SparvoChanceScene : public TalkScene {
public:
    static constexpr const char* kChoicesSound = "30378a5aef491c701523ecae907737c23e68588e.txt";
    static constexpr const char* kAnswerSound = "dcbad3df578ea851ae8e2b534f4bb2c925fbba15.txt";
    static constexpr const char* kClosingSound = "c9019aa0476ee31df8835374371f668cac927fb1.txt";
    static constexpr const char* kPointsSound = "702e314332f66cabbadec40e1e832cd73b2dd786.txt";
    static constexpr const char* kPointsFile = "_PT.csb";
    static constexpr const char* kBadgeFile = "new_pop.csb";
    static constexpr const char* kParticleKey = "schedulePointEffectEmitParticle";
    static constexpr const char* kBadgeIdleKey = "doWaitPopAnimationScheudler";

    ENGINE_CREATE_FUNC(SparvoChanceScene)
    // An engine scene holding a new one; null when there is no talk to play.
    static engine::Scene* createScene();
    SparvoChanceScene() : TalkScene("SparvoChanceScene") {}

    bool init() override;
    // The event item's talk when the room asked for one, else a weighted draw.
    virtual std::string getTalkRouteId();
    void onProceedScript(const TalkDetailDTO& line) override;
    void onChoicesAppeared(TalkDetailDTO& line, std::vector<std::string> choices,
                           std::function<void(int)> decide) override;
    void onFinishedStory() override;
    void onFinishedTalk();
    void onPressedButtonClose() override { onFinishedTalk(); }
    void onMoveScene(long type) override;
    virtual void succeedSparvoChance(std::function<void()> done);
    virtual engine::ParticleSystem* getPointEffectParticle() const { return pointEffectParticle.get(); }
    virtual void setPointEffectParticle(engine::ParticleSystem* particle) {
        pointEffectParticle = engine::RefPtr<engine::ParticleSystem>(particle);
    }
    void doWaitPopAnimation();

    const std::string& getRouteId() const { return routeId; }
    const TalkEntity& getTalk() const { return talk; }
    int getSelectedIndex() const { return selectedIndex; }
    bool isFirstTime() const { return firstTime; }
    bool isPartChanged() const { return partChanged; }
    // The answers on screen now; empty while no answer popup is open.
    std::vector<std::string> getOfferedChoices() const;

protected:
    void doOwnTextBoxAnimation(const TalkDetailDTO& line, std::function<void()> done) override;
    // The popup that asks this many answers: the two-answer one also asks a single answer.
    PopupStoryChoices* choicesPopupFor(size_t answers) const;
    void setSelectedIndex(int index) { selectedIndex = index; }
    void offerChoices(std::vector<std::string> choices) { offeredChoices = std::move(choices); }

private:
    const TalkDetailDTO* findLine(const std::string& routeId) const;
    void showPoints(int64_t points);
    void emitPointEffect();

    std::string routeId;
    TalkEntity talk;
    std::vector<TalkDetailDTO> script;
    TalkDetailDTO questionLine;
    std::vector<std::string> offeredChoices;
    int selectedIndex = 0;
    bool firstTime = false;
    bool partChanged = false;
    bool endGuard = true;
    PopupStoryTwoChoices* twoChoices = nullptr;
    PopupStoryThreeChoices* threeChoices = nullptr;
    engine::RefPtr<engine::ParticleSystem> pointEffectParticle;
    engine::RefPtr<engine::Node> pointsDisplay;  // kept while its particle waits to start
    int particleFrameCounter = 0;
};
