/*
 * Drives the album scene through its buttons, tabs and cells, and checks its list rows, detail
 * popups and scene changes. A test first puts rows in the master tables and, where a cell has to
 * be open, in the player's own tables. It then calls enter(), which loads the game, replaces the
 * running scene and keeps the result in album. The list helpers read that pointer, so they can be
 * used only after enter(). Taps go through the real nodes, and time is advanced by hand before the
 * outcome is checked.
 */
#include <engine/AudioEngine.h>
#include <engine/ListView.h>

#include "AlbumFixture.h"
#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "DataModel/DAO/Player/PlayerStoryDAO.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "Element/AlbumElementBase.h"
#include "Element/AlbumItemBase.h"
#include "Element/BaseNode.h"
#include "Element/PopupAlbumChance.h"
#include "Element/PopupAlbumHistory.h"
#include "Element/PopupAlbumStory.h"
#include "Element/PopupSettings.h"
#include "Element/Talk/TalkCurtain.h"
#include "Scene/AlbumScene.h"
#include "Scene/SceneFactory.h"
#include "Scene/StoryScene.h"

namespace {

// Calls row with 1 to count, both included, so the numbers can serve directly as ids and album
// orders. A count of 0 gives an empty table.
std::vector<MasterTables::Row> rows(int count, const std::function<MasterTables::Row(int)>& row) {
    std::vector<MasterTables::Row> out;
    for (int i = 1; i <= count; ++i)
        out.push_back(row(i));
    return out;
}

class AlbumSceneTest : public AlbumFixture {
protected:
    // Talks and characters 1..n by album order; stories 3.. for the characters' parts.
    void fillAlbum(int talks, int charas, int stories) {
        // Id, order and title share one number, so a cell's title tells at once which talk stands
        // there.
        fill(sqliteDAO::kTableTalk, rows(talks, [](int i) {
                 return MasterTables::Row{{"talkId", std::to_string(i)},
                                          {"albumOrder", std::to_string(i)},
                                          {"title", "talk " + std::to_string(i)},
                                          {"listIcon", "chance_icon_01.png"}};
             }));
        fill(sqliteDAO::kTableChara, rows(charas, [](int i) {
                 return MasterTables::Row{{"charaId", std::to_string(i)},
                                          {"albumOrder", std::to_string(i)},
                                          {"unlockCounts", "1000"},
                                          {"skill_name", "chara " + std::to_string(i)}};
             }));
        // The story id runs two ahead of the album order: three stories get the ids 3, 4 and 5 at
        // the orders 1, 2 and 3. Tests that expect "story 3" first rely on this shift.
        auto storyRows = rows(stories, [](int i) {
            return MasterTables::Row{{"storyId", std::to_string(i + 2)},
                                     {"albumOrder", std::to_string(i)},
                                     {"charaId", "1"},
                                     {"stageId", "3"},
                                     {"part", std::to_string(i)},
                                     {"title", "story " + std::to_string(i + 2)}};
        });
        // Story 1 has no album order and no character. It is added even when stories is 0, so the
        // story table is never left empty.
        storyRows.push_back({{"storyId", "1"}, {"title", "prologue"}});
        fill(sqliteDAO::kTableStory, storyRows);
    }
    // Call this after the tables are filled, because the game is loaded here. The scene is looked
    // up only after two ticks, and the cast gives null if some other scene is running by then.
    AlbumScene* enter() {
        initGame();
        director()->replaceScene(AlbumScene::createScene());
        tick();
        tick();
        album = dynamic_cast<AlbumScene*>(SceneKell::getRunningSceneKell());
        EXPECT_NE(album, nullptr);
        return album;
    }
    // The cells of each row between the spacers, by their tags.
    std::vector<std::vector<int>> rowTags() const {
        // The first and last list items are spacers, so the loop covers index 1 up to the one
        // before the last. Writing the limit as i + 1 < size, and not as size - 1, keeps the
        // unsigned arithmetic from wrapping on an empty list.
        std::vector<std::vector<int>> out;
        const auto& items = album->getListView()->getItems();
        for (size_t i = 1; i + 1 < items.size(); ++i) {
            std::vector<int> tags;
            for (engine::Node* child : items[i]->getChildren())
                tags.push_back(child->getTag());
            out.push_back(tags);
        }
        return out;
    }
    // Rows are counted without the top spacer, so row 0 is list item 1. The tag picks the cell
    // within the row, with 4 as the leftmost.
    AlbumItemBase* cell(size_t row, int tag) const {
        return dynamic_cast<AlbumItemBase*>(album->getListView()->getItem(row + 1)->getChildByTag(tag));
    }
    std::string cellTitle(size_t row, int tag) const { return cell(row, tag)->getNameNode()->getString(); }
    bool tabLooksOn(const char* node) const {
        return album->getBG()->getChildByName(node)->getChildByName("tab_on")->isVisible();
    }
    // The record keeps growing during a test, so callers note the count first and compare with it
    // afterwards.
    static size_t pushSounds() {
        size_t count = 0;
        for (const auto& effect : engine::AudioEngine::getInstance()->getRecord().effects)
            count += effect.file == ButtonKellAdapter<int>::kPushSE;
        return count;
    }
    // The wait after the tap gives whatever the button starts, such as a popup or a scene change,
    // time to run before the test looks at it.
    void press(const char* name) {
        tap(album->getBG()->findChild(std::string("//") + name));
        advance(0.6);
    }
    // The button has the same name under the different tab nodes, so it is reached through its own
    // tab and not by a search of the whole background.
    void pressTab(const char* node) {
        tap(album->getBG()->getChildByName(node)->getChildByName("btn_01"));
        advance(0.6);
    }
    void tapCell(size_t row, int tag) {
        tap(cell(row, tag));
        advance(0.6);
    }
    // Asks for the scene running now. After a scene change album still holds the pointer from
    // before, so it can't answer this.
    static long runningType() { return SceneKell::getRunningSceneKell()->getSceneType(); }

    // Set by enter(). The replay test sets it again after the return, when a new album scene is
    // running.
    AlbumScene* album = nullptr;
};

// Talk 1 has no cell on the chance tab. Four talks therefore give three cells, and the tags 4, 5
// and 6 belong to the talks 2, 3 and 4.
TEST_F(AlbumSceneTest, OpensOnTheChanceTabWithoutItsFirstTalk) {
    fillAlbum(4, 1, 0);
    enter();
    EXPECT_EQ(album->getSelectTab(), AlbumScene::kSelectTabChance);
    EXPECT_TRUE(tabLooksOn("btn_02_node"));
    EXPECT_FALSE(tabLooksOn("btn_01_node"));
    EXPECT_FALSE(tabLooksOn("btn_03_node"));
    EXPECT_EQ(rowTags(), (std::vector<std::vector<int>>{{4, 5, 6}}));
    EXPECT_EQ(cellTitle(0, 4), "talk 2");
    EXPECT_EQ(cellTitle(0, 6), "talk 4");
    const auto& items = album->getListView()->getItems();
    // The two spacers differ in height: 10 above the first row and 100 below the last.
    EXPECT_FLOAT_EQ(items.front()->getContentSize().height, 10);
    EXPECT_FLOAT_EQ(items.back()->getContentSize().height, 100);
    EXPECT_FLOAT_EQ(album->getListView()->getItemsMargin(), 10);
}

// One list to build: how many talks and characters exist, which tab is shown, and the cell tags
// expected in each row.
struct GridCase {
    const char* name;
    int talks, charas;
    AlbumScene::kSelectTab tab;
    std::vector<std::vector<int>> rows;
};

// Joins the album fixture with the parameter interface, so that each case can use fillAlbum, enter
// and rowTags.
class AlbumGridTest : public AlbumSceneTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(AlbumGridTest, ThreeCellsARowAndTheLastRowHoldsWhatIsLeft) {
    const GridCase& c = GetParam();
    fillAlbum(c.talks, c.charas, 0);
    enter();
    // The scene has already built the chance list on entry. For the chance cases this builds it a
    // second time, so the expected rows also show that old ones don't pile up.
    album->initListView(c.tab);
    EXPECT_EQ(rowTags(), c.rows);
}

// Chance cases lose their first talk: 5 talks leave 4 cells, a row of three and a row of one,
// while 7 leave 6 cells in two full rows. History cases keep every character, so 4 characters
// already need a second row.
INSTANTIATE_TEST_SUITE_P(
    Lists, AlbumGridTest,
    ::testing::Values(GridCase{"OneTalkShowsNothing", 1, 1, AlbumScene::kSelectTabChance, {}},
                      GridCase{"FiveTalks", 5, 1, AlbumScene::kSelectTabChance, {{4, 5, 6}, {4}}},
                      GridCase{"SevenTalks", 7, 1, AlbumScene::kSelectTabChance, {{4, 5, 6}, {4, 5, 6}}},
                      GridCase{"FourCharacters", 1, 4, AlbumScene::kSelectTabHistory, {{4, 5, 6}, {4}}},
                      GridCase{"TwoCharacters", 1, 2, AlbumScene::kSelectTabHistory, {{4, 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlbumSceneTest, CellsStandEvenlyAcrossTheRow) {
    fillAlbum(1, 3, 0);
    enter();
    album->initListView(AlbumScene::kSelectTabHistory);
    const float width = cell(0, 4)->getContentSize().width;
    // Three cells and four equal gaps share the 640 units. A cell 180 wide would leave gaps of 25
    // and a step of 205, which puts the centres at 115, 320 and 525.
    const float step = width + (640 - 3 * width) / 4;
    EXPECT_FLOAT_EQ(cell(0, 4)->getPositionX(), 320 - step);
    EXPECT_FLOAT_EQ(cell(0, 5)->getPositionX(), 320);
    EXPECT_FLOAT_EQ(cell(0, 6)->getPositionX(), 320 + step);
    // The anchor is in the middle of the bottom edge, which is why the positions above are cell
    // centres and not left edges.
    EXPECT_EQ(cell(0, 4)->getAnchorPoint(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(cellTitle(0, 4), "chara 1");
}

TEST_F(AlbumSceneTest, TheStoryTabStartsWithTheOpeningThenTheStoriesInAlbumOrder) {
    fillAlbum(1, 1, 3);
    enter();
    pressTab("btn_03_node");
    EXPECT_TRUE(tabLooksOn("btn_03_node"));
    EXPECT_FALSE(tabLooksOn("btn_02_node"));
    // Stories stand one to a row, all with tag 4. The opening adds a row of its own, so three
    // stories make four rows.
    EXPECT_EQ(rowTags(), (std::vector<std::vector<int>>{{4}, {4}, {4}, {4}}));
    EXPECT_EQ(cellTitle(0, 4), "オープニングムービー");
    EXPECT_EQ(cellTitle(1, 4), "story 3");
    // Row 0 is the opening, so row 3 is the third story, whose id is 3 + 2 = 5.
    EXPECT_EQ(cellTitle(3, 4), "story 5");
    EXPECT_FLOAT_EQ(cell(1, 4)->getPositionX(), 7);
    // Nothing watched yet: only the opening is open.
    EXPECT_TRUE(dynamic_cast<AlbumElementBase*>(cell(0, 4))->isUnlocked());
    EXPECT_FALSE(dynamic_cast<AlbumElementBase*>(cell(1, 4))->isUnlocked());
}

TEST_F(AlbumSceneTest, AnUnlockedCellOpensItsDetailWithTheSoundAndALockedOneNothing) {
    fillAlbum(5, 1, 0);
    // Talks 2 and 4 count as played. With talk 1 left out of the list they stand at the tags 4 and
    // 6, with the locked talk 3 between them at tag 5.
    PlayerTalkDAO::getInstance()->add(2);
    PlayerTalkDAO::getInstance()->add(4);
    enter();
    const size_t sounds = pushSounds();
    tapCell(0, 5);  // talk 3, never played
    EXPECT_EQ(pushSounds(), sounds);
    EXPECT_FALSE(album->getPopupChance()->isShown());

    // Between two cells nothing is hit.
    const engine::Node* left = cell(0, 4);
    // The point is given in the left cell's own space, 5 units past its right edge, and then
    // turned into world coordinates. It falls in the gap before the next cell.
    tapAt(left->convertToWorldSpace(engine::Vec2(left->getContentSize().width + 5, 20)));
    advance(0.6);
    EXPECT_EQ(pushSounds(), sounds);
    EXPECT_FALSE(album->getPopupChance()->isShown());

    tapCell(0, 6);
    // The sound is heard once, and only for the cell that opens. The two taps before it left the
    // count unchanged.
    EXPECT_EQ(pushSounds(), sounds + 1);
    EXPECT_TRUE(album->getPopupChance()->isShown());
    EXPECT_EQ(album->getPopupChance()->getDto().talkId, 4);
    EXPECT_TRUE(logged("AlbumScene::setPageView: 3, 0"));
}

// No player rows are added here, and still character 1 opens while character 2 stays locked.
TEST_F(AlbumSceneTest, AReachedCharacterOpensItsHistory) {
    fillAlbum(1, 2, 0);
    enter();
    pressTab("btn_01_node");
    EXPECT_TRUE(tabLooksOn("btn_01_node"));
    tapCell(0, 5);  // character 2, never reached
    EXPECT_FALSE(album->getPopupHistory()->isShown());
    tapCell(0, 4);
    EXPECT_TRUE(album->getPopupHistory()->isShown());
    EXPECT_EQ(album->getPopupHistory()->getDto().charaId, 1);
}

TEST_F(AlbumSceneTest, AReplayedStoryLeavesForTheStoryAndComesBackToTheStoryTab) {
    fillAlbum(1, 1, 2);
    // The story rows are given again because story 4 now needs a talkRouteId. Its value matches
    // the routeId of the first talk line below, which gives the replay something to play.
    fill(sqliteDAO::kTableStory,
         {{{"storyId", "1"}},
          {{"storyId", "3"}, {"albumOrder", "1"}, {"charaId", "1"}, {"stageId", "3"}, {"part", "1"}},
          {{"storyId", "4"},
           {"albumOrder", "2"},
           {"charaId", "1"},
           {"stageId", "3"},
           {"part", "2"},
           {"talkRouteId", "1004"}}});
    // Builds a talk line with effects and animation set to "none", so that two lines differ only
    // in id and route.
    auto line = [](const char* id, const char* route) {
        return MasterTables::Row{{"talkDetailId", id},   {"routeId", route},        {"word", "line"},
                                 {"gender", "1"},        {"bg_effect", "none"},     {"in_effect", "none"},
                                 {"out_effect", "none"}, {"screen_effect", "none"}, {"textbox_anim", "none"},
                                 {"skip_tap", "off"},    {"image_talkBG", ""},      {"voice", ""}};
    };
    fill(sqliteDAO::kTableStoryTalkDetail, {line("1", "1004"), line("2", "1004.1")});
    // Marks story 4 as seen by the player. Its cell would otherwise stay locked and the tap below
    // would open nothing.
    PlayerStoryDAO::getInstance()->add(4, "0", false, false, false);
    enter();
    pressTab("btn_03_node");
    tapCell(2, 4);  // story 4, the character's second part
    ASSERT_TRUE(album->getPopupStory()->isShown());
    tap(album->getPopupStory()->findChild("//btn_01"));
    GameData& g = game();
    // The choice travels to the story scene through GameData: the flag says that the album asked,
    // and storyToReplay says which story. Both are already set while the scene change is still
    // under way.
    EXPECT_TRUE(g.storyFromAlbum);
    EXPECT_EQ(g.storyToReplay.storyId, 4);

    // The story scene plays the album's story, whatever part the player is at, and ends the
    // replay by coming back.
    ASSERT_TRUE(runUntil([] { return runningType() == SceneKell::kSceneStory; }));
    const auto* story = dynamic_cast<StoryScene*>(SceneKell::getRunningSceneKell());
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->getStory().storyId, 4);
    // Taps through the talk until another scene runs. The limit of ten keeps a story that doesn't
    // end from hanging the test; the wait for the album below then fails instead.
    for (int taps = 0; taps < 10 && runningType() == SceneKell::kSceneStory; ++taps) {
        // A tap counts only while the talk accepts it, so wait for that first. If the running
        // scene is no talk scene the cast is null, which ends the wait as well.
        runUntil([] {
            auto* talk = dynamic_cast<TalkScene*>(SceneKell::getRunningSceneKell());
            return !talk || talk->isTapAccepted();
        });
        tapAt({320, 700});
        advance(0.5);
    }
    ASSERT_TRUE(runUntil([] { return runningType() == SceneKell::kSceneAlbum; }, 60 * 5));
    // Coming back creates a new album scene, so the pointer from enter() must be replaced before
    // any helper is used.
    album = dynamic_cast<AlbumScene*>(SceneKell::getRunningSceneKell());
    ASSERT_NE(album, nullptr);
    EXPECT_FALSE(g.storyFromAlbum);
    // The white curtain uncovers the album once, and goes.
    engine::Node* curtain = album->getBaseNode()->getChildByTag(9);
    ASSERT_NE(curtain, nullptr);
    // The curtain found by its tag is the very node the scene hands out, not a second one.
    EXPECT_EQ(curtain, static_cast<engine::Node*>(album->getTalkCurtain()));
    EXPECT_EQ(curtain->getLocalZOrder(), 8);
    advance(1);
    EXPECT_EQ(album->getBaseNode()->getChildByTag(9), nullptr);
    EXPECT_EQ(album->getSelectTab(), AlbumScene::kSelectTabStory);
    EXPECT_TRUE(tabLooksOn("btn_03_node"));
    EXPECT_FALSE(tabLooksOn("btn_02_node"));
    // The request to open the album has been used up by now, so it can't act on a later return.
    EXPECT_FALSE(g.openAlbumOnReturn);
    EXPECT_EQ(g.getPlayerInfo().part, 0);  // a replay moves nothing on
}

TEST_F(AlbumSceneTest, TheOpeningReplaysThePrologue) {
    fillAlbum(1, 1, 1);
    enter();
    pressTab("btn_03_node");
    tapCell(0, 4);
    tap(album->getPopupStory()->findChild("//btn_01"));
    advance(0.6);
    // The opening has no story scene of its own: the flag marks the choice, and the prologue scene
    // runs in place of the story scene.
    EXPECT_TRUE(game().storyToReplay.isOpening);
    EXPECT_EQ(runningType(), SceneKell::kScenePrologue);
}

// Pressing back creates and shows the curtain first, and the scene changes only when it has
// closed.
TEST_F(AlbumSceneTest, TheBackButtonReturnsToTheRoomBehindTheCurtain) {
    fillAlbum(1, 1, 0);
    enter();
    EXPECT_EQ(album->getTalkCurtain(), nullptr);  // entered from the room: no curtain to lift
    tap(album->getBG()->findChild("//btn_back"));
    EXPECT_TRUE(game().returnWithCurtain);
    ASSERT_NE(album->getTalkCurtain(), nullptr);
    EXPECT_TRUE(album->getTalkCurtain()->getChildren()[0]->isVisible());
    EXPECT_EQ(runningType(), SceneKell::kSceneAlbum);  // until the curtain has closed
    advance(1);
    EXPECT_EQ(runningType(), SceneKell::kSceneMain);
}

TEST_F(AlbumSceneTest, TheSettingsButtonOpensTheSettings) {
    fillAlbum(1, 1, 0);
    enter();
    press("btn_edit");
    EXPECT_TRUE(album->getPopupSettings()->isShown());
}

TEST_F(AlbumSceneTest, AnUnknownDestinationOrTabOnlyLogs) {
    fillAlbum(1, 1, 0);
    enter();
    album->moveScene(SceneKell::kSceneSparvoChance);
    // No tab has the value 7. The call must leave the list as it is and write to the log.
    album->initListView(7);
    tick();
    // The expected texts contain the place in the source where the message is written. Moving code
    // in AlbumScene.cpp can therefore make these checks fail without any change in behaviour.
    EXPECT_TRUE(logged("Classes/Scene/AlbumScene.cpp function:onMoveScene line:152"));
    EXPECT_TRUE(logged("function:initListView line:361"));
    // The only talk is the one the chance tab leaves out, so the two items are just the spacers.
    EXPECT_EQ(album->getListView()->getItems().size(), 2u);
    EXPECT_EQ(runningType(), SceneKell::kSceneAlbum);
    press("btn_back");  // the failed move left the way out open
    EXPECT_EQ(runningType(), SceneKell::kSceneMain);
}

}  // namespace
