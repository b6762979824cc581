/*
 * Prepares the master tables and a saved player for the tutorial tests, and offers the steps they
 * share: entering the room, waiting for a message, reading it, removing items and launching again.
 * SetUp writes the tables and player columns first and loads the game last, so that the loaded
 * player has these values. The scene helpers ask for the running scene at each call instead of
 * keeping a pointer, which lets them be polled while scenes change. The quiz is generated from its
 * answers, so tests can replace it with one of another length.
 */
#pragma once

#include <engine/Widget.h>

#include <string>

#include "../room/MainSceneFixture.h"
#include "Element/IconArrow.h"
#include "Element/PopupTutorial.h"
#include "Element/RoomFooter.h"
#include "Scene/LogoScene.h"
#include "Scene/TutorialMainScene.h"
#include "SoundSwitches.h"

// The room's small world with the tutorial's five messages, and a new player who has seen the
// opening and the first story: tutorial phase 0, still at stage 1.
class TutorialFixture : public MainSceneFixture {
protected:
    // The index is the message kind, and the row id is one higher: kind 2, "mood lesson", is
    // stored under id 3.
    static constexpr const char* kMessages[] = {"item lesson", "swipe it", "mood lesson", "talk lesson",
                                                "well done"};

    void SetUp() override {
        MainSceneFixture::SetUp();
        std::vector<MasterTables::Row> messages;
        for (int kind = 0; kind < 5; ++kind)
            messages.push_back({{"id", std::to_string(kind + 1)}, {"message", kMessages[kind]}});
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableWordMessage, messages));
        fillQuiz("A", {"ひだまりラジオ", "ゆうやけラジオ"});
        setPlayerColumn("tutorialPhase", "0");
        setPlayerColumn("stageId", "1");
        setPlayerColumn("part", "1");
        loadGame();
        setSoundSwitches(true, true, true);
    }

    // The tutorial's quiz talk at stage 2: an opening line, the question, the right answer's two
    // lines (the last one announces the answer) and a line for each wrong answer.
    static void fillQuiz(const std::string& correct, const std::vector<std::string>& answers) {
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableTalk, {{{"talkId", "1"},
                                                                {"stageId", "2"},
                                                                {"charaId", "1"},
                                                                {"routeId", "91"},
                                                                {"correctAnswer", correct},
                                                                {"rarity", "1"},
                                                                {"earnedCount", "20"},
                                                                {"type", "N"}}}));
        std::vector<MasterTables::Row> lines = {quizLine("91", "クイズだよ", "open"),
                                                quizLine("91.1", "どれでしょう？", "none")};
        // The question is the last line so far, so its choices must be added before any branch is
        // appended. Answer 0 goes to the column choice_a, answer 1 to choice_b.
        for (size_t i = 0; i < answers.size(); ++i)
            lines.back()[std::string("choice_") + char('a' + i)] = answers[i];
        for (size_t i = 0; i < answers.size(); ++i) {
            const std::string branch = std::string("91.1.") + char('A' + i);
            // The branch letter is compared with the first character of correct, which must
            // therefore be a capital letter within the answers. With "B" and two answers, 91.1.A
            // gets the wrong line, while 91.1.B gets the right one, followed by 91.1.B.1.
            if (branch.back() != correct[0]) {
                lines.push_back(quizLine(branch, "ざんねん", "none"));
                continue;
            }
            lines.push_back(quizLine(branch, "正解！", "none"));
            lines.push_back(quizLine(branch + ".1", "またね", "share"));
        }
        // The ids are given once all lines are in place, so they follow the script's order from 1.
        // Two answers make five lines: the opening, the question, two for the right answer and one
        // for the wrong one.
        for (size_t i = 0; i < lines.size(); ++i)
            lines[i]["talkDetailId"] = std::to_string(i + 1);
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableTalkDetail, lines));
    }
    static MasterTables::Row quizLine(const std::string& routeId, const std::string& word,
                                      const std::string& textbox) {
        return MasterTables::scriptLine(routeId, word,
                                        {{"gender", "3"}, {"speaker", "ハル"}, {"textbox_anim", textbox}});
    }

    // Returns null when the tutorial room did not become the running scene, so callers can assert
    // on it.
    TutorialMainScene* enterTutorial() {
        director()->replaceScene(TutorialMainScene::createScene(), 0);
        tick();
        return tutorial();
    }
    TutorialMainScene* tutorial() const {
        return dynamic_cast<TutorialMainScene*>(SceneKell::getRunningSceneKell());
    }
    // The next launch on the same save: the boot hands over by the stored stage.
    void relaunchAndHandOver() {
        // The old app must be gone before the process state starts afresh; the asset root and the
        // activity host are then set again before the launch.
        app.reset();
        restartProcess();
        engine::AssetManager::getInstance().setRoot(SPARVO_ASSET_DIR);
        host::HostActivity::install(&host);
        launch();
        loadGame();
        auto* logo = dynamic_cast<LogoScene*>(SceneKell::getRunningSceneKell());
        ASSERT_NE(logo, nullptr);
        logo->onMoveScene(0);
        ASSERT_TRUE(runUntil([&] { return runningType() != SceneKell::kSceneLogo; }, 10));
        advance(0.2);
    }

    // Finds the popup by its name under the base node. Null means that no message is there or that
    // no scene is running, so readMessage can use it to wait for both the arrival and the removal.
    PopupTutorial* message() const {
        SceneKell* scene = SceneKell::getRunningSceneKell();
        return scene ? dynamic_cast<PopupTutorial*>(
                           scene->getBaseNode()->getChildByName(MainScene::kTutorialPopupName))
                     : nullptr;
    }
    static std::string textOf(PopupTutorial* popup) {
        auto* text = dynamic_cast<engine::Text*>(popup->findChild("//Text_01"));
        return text ? text->getString() : "";
    }
    // Waits for the message of that kind, then reads it to its end and closes it.
    ::testing::AssertionResult readMessage(int kind, double within = 3.0) {
        // The limit in seconds becomes a number of steps, 60 to the second: the default 3.0 allows
        // 180 steps, and 0.1 allows 6.
        if (!runUntil([&] { return message() != nullptr; }, static_cast<int>(within * 60)))
            return ::testing::AssertionFailure() << "no message of kind " << kind;
        PopupTutorial* popup = message();
        const std::string expected = std::string(kMessages[kind]) + "\n";
        if (textOf(popup) != expected)
            return ::testing::AssertionFailure() << "the message reads \"" << textOf(popup) << "\"";
        // Each of these messages is a single line and so a single page, which is why one tap is
        // enough to close it.
        advance(0.5);
        tap(popup->getTouchArea());
        if (!runUntil([&] { return message() == nullptr; }, 120))
            return ::testing::AssertionFailure() << "the message did not close";
        return ::testing::AssertionSuccess();
    }
    // Removes every item of the room, one after another.
    void tendAll() {
        for (Item* item : itemNodes())
            ASSERT_TRUE(tend(item));
    }
    // An arrow that was never made, or has no picture yet, counts as not shown; otherwise the
    // visibility of its first child decides.
    static bool arrowShown(IconArrow* arrow) {
        return arrow && !arrow->getChildren().empty() && arrow->getChildren().front()->isVisible();
    }
    // Reads the player through the DAO and not from the game's memory, so a test can tell whether
    // a change has been written.
    PlayerEntity storedPlayer() const {
        PlayerEntity player;
        PlayerDAO::getInstance()->getEntityData(player);
        return player;
    }
};
