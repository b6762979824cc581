#include "TutorialFixture.h"

namespace {

struct Relaunch {
    const char* name;
    int stageId;
    GameData::kTutorialPhase phase;
    int itemsLeft;  // in the saved room
    long scene;
    int message;  // the message the tutorial room opens with; -1 for none
};

class TutorialRelaunchTest : public TutorialFixture, public ::testing::WithParamInterface<Relaunch> {};

// The app is closed in the middle of a phase; the next launch resumes that phase from its start.
TEST_P(TutorialRelaunchTest, TheNextLaunchResumesThePhaseFromItsStart) {
    const Relaunch& c = GetParam();
    changePlayer([&](PlayerEntity& p) {
        p.stageId = c.stageId;
        p.carePoint = 30;
        p.totalCarePoint = 30;
    });
    game().setTutorialPhase(c.phase);
    items().clearMainSceneItemList();
    // Where the mood lesson puts its last items.
    const engine::Vec2 places[] = {{469, 485.5}, {67, 318}, {569.5, 485.5}};
    for (int i = 0; i < c.itemsLeft; ++i)
        items().addMainSceneItem({1000 + i, 0, 0, kCharaItem, places[i].x, places[i].y, 700});
    game().updatePlayerInfo();

    relaunchAndHandOver();
    ASSERT_EQ(runningType(), c.scene);
    EXPECT_EQ(game().getTutorialPhase(), c.phase);
    if (c.scene != SceneKell::kSceneTutorialMain)
        return;
    const bool itemLesson = c.phase == GameData::kTutorialPhaseItem;
    EXPECT_EQ(game().getPlayerInfo().carePoint, itemLesson ? 0 : 30);
    EXPECT_EQ(itemNodes().size(), itemLesson ? 0u : static_cast<size_t>(c.itemsLeft));
    ASSERT_TRUE(readMessage(c.message));
    if (c.phase != GameData::kTutorialPhaseMood)
        return;
    // What is left of the eight is the lesson: no new items come.
    advance(1.0);
    EXPECT_EQ(itemNodes().size(), static_cast<size_t>(c.itemsLeft));
    tendAll();
    tick();
    EXPECT_EQ(game().getTutorialPhase(), GameData::kTutorialPhaseTalk);
    EXPECT_TRUE(readMessage(3));
}

INSTANTIATE_TEST_SUITE_P(
    Tutorial, TutorialRelaunchTest,
    ::testing::Values(
        Relaunch{"BeforeTheFirstStory", 1, GameData::kTutorialPhaseItem, 0, SceneKell::kScenePrologue, -1},
        Relaunch{"ItemLesson", 2, GameData::kTutorialPhaseItem, 1, SceneKell::kSceneTutorialMain, 0},
        Relaunch{"MoodLesson", 2, GameData::kTutorialPhaseMood, 3, SceneKell::kSceneTutorialMain, 2},
        Relaunch{"TalkLesson", 2, GameData::kTutorialPhaseTalk, 0, SceneKell::kSceneTutorialMain, 3},
        Relaunch{"QuizTalkEnded", 3, GameData::kTutorialPhaseQuizFinished, 0, SceneKell::kSceneMain, -1},
        Relaunch{"Cleared", 3, GameData::kTutorialPhaseAllCleared, 0, SceneKell::kSceneMain, -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
