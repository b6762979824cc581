/*
 * Checks how the story, history and chance cells turn a data row into a lock state, a title and a
 * picture. The first three tests fill a row by hand, give it to a new cell and only then put the
 * cell in the running scene. The last one takes its row from the master tables through the game
 * data, so the picture name travels the whole way to the file reader.
 */
#include <engine/Scene.h>
#include <engine/Sprite.h>
#include <engine/Widget.h>

#include "AlbumFixture.h"
#include "Element/AlbumItemChance.h"
#include "Element/AlbumItemHistory.h"
#include "Element/AlbumItemStory.h"

namespace {

class AlbumCellTest : public AlbumFixture {
protected:
    // The base set-up comes first because it launches the app, and runPlainScene() needs that
    // app's director.
    void SetUp() override {
        AlbumFixture::SetUp();
        scene = runPlainScene();
    }
    // Shows the cell and lets its lock animation play out.
    void shown(engine::Node* cell) {
        scene->addChild(cell);
        for (int i = 0; i < 5; ++i)
            tick();
    }
    static std::string title(const AlbumItemBase* cell) { return cell->getNameNode()->getString(); }
    // The cast is unchecked, so the helper holds only for cells whose image node is a sprite.
    static std::string picture(const AlbumItemBase* cell) {
        return static_cast<engine::Sprite*>(cell->getImageNode())->getImageFile();
    }
    // Reads the node named "lock" in the cell's layout, so the tests compare what is displayed as
    // well as what isUnlocked() answers.
    static bool lockShown(const AlbumItemBase* cell) {
        return cell->getCsbNode()->getChildByName("lock")->isVisible();
    }

    engine::Scene* scene = nullptr;
};

TEST_F(AlbumCellTest, AStoryCellIsOpenOnceWatchedAndAlwaysShowsTheStoryPicture) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched);
        AlbumStoryDTO story;
        story.index = 3;
        story.title = "episode";
        story.watched = watched;
        auto* cell = AlbumItemStory::create();
        cell->setDto(story);
        shown(cell);
        EXPECT_EQ(cell->isUnlocked(), watched);
        EXPECT_EQ(cell->getIdx(), 3);
        EXPECT_EQ(title(cell), "episode");
        // The row names no picture and has index 3, yet story_00.jpg is expected: the picture
        // depends on neither the index nor the watched flag.
        EXPECT_EQ(picture(cell), "material/album_story/story_00.jpg");
        EXPECT_EQ(lockShown(cell), !watched);
        EXPECT_FALSE(cell->getCsbNode()->getChildByName("part00_node")->isVisible());
        EXPECT_TRUE(logged(std::string("!!!!!!!!!! isReleased: ") + (watched ? "true" : "false")));
    }
}

TEST_F(AlbumCellTest, AHistoryCellIsOpenOnceTheCharacterIsReached) {
    for (bool reached : {true, false}) {
        AlbumHistoryDTO chara;
        chara.index = 1;
        chara.skill_name = "Haru";
        // The file number differs from the index, 02 against 1, so the picture must come from the
        // name in the row.
        chara.thumbnail_history = "history_tmb_02.png";
        chara.reached = reached;
        auto* cell = AlbumItemHistory::create();
        cell->setDto(chara);
        shown(cell);
        EXPECT_EQ(cell->isUnlocked(), reached);
        EXPECT_EQ(title(cell), "Haru");
        EXPECT_EQ(picture(cell), "material/album_history/history_tmb_02.png");
        EXPECT_EQ(lockShown(cell), !reached);
    }
}

TEST_F(AlbumCellTest, AChanceCellIsOpenOncePlayedOrAtAlbumOrderOne) {
    struct Case {
        bool played;
        float albumOrder;
        bool unlocked;
    };
    // Each way to open is tried alone: played at order 4, and unplayed at order 1. The 1.5 case
    // guards the comparison, since cutting the order down to a whole number would give 1 and open
    // the cell.
    for (const Case& c :
         {Case{true, 4, true}, Case{false, 4, false}, Case{false, 1, true}, Case{false, 1.5f, false}}) {
        SCOPED_TRACE(c.albumOrder);
        AlbumChanceDTO talk;
        talk.index = 7;
        talk.title = "quiz";
        talk.listIcon = "chance_icon_04.png";
        talk.played = c.played;
        talk.albumOrder = c.albumOrder;
        auto* cell = AlbumItemChance::create();
        cell->setDto(talk);
        shown(cell);
        EXPECT_EQ(cell->isUnlocked(), c.unlocked);
        EXPECT_EQ(cell->getIdx(), 7);
        EXPECT_EQ(picture(cell), "material/album_sparvo/chance_icon_04.png");
        EXPECT_EQ(lockShown(cell), !c.unlocked);
    }
}

// Thumbnail names come from downloaded master data: one that climbs out of the asset folders is
// refused by the file reader, and the cell shows no picture.
TEST_F(AlbumCellTest, AHostileThumbnailNameInAnAlbumRowLoadsNothing) {
    fill(sqliteDAO::kTableChara,
         {{{"charaId", "1"}, {"skill_name", "A"}, {"thumbnail_history", "../../../../etc/passwd"}}});
    initGame();
    const auto list = game().getAlbumHistoryData();
    // Stops the test here if the row was not listed, because list[0] is read next.
    ASSERT_EQ(list.size(), 1u);
    auto* cell = AlbumItemHistory::create();
    cell->setDto(list[0]);
    shown(cell);
    // The message holds the folder and the name joined, so the refusal applies to the full asset
    // name. Expecting it tells a refusal apart from a file that merely isn't there.
    EXPECT_TRUE(logged("refusing the asset name material/album_history/../../../../etc/passwd"));
    EXPECT_EQ(static_cast<engine::Sprite*>(cell->getImageNode())->getTexture(), nullptr);
    // The title is still set, so a refused picture does not stop the rest of the cell from being
    // filled.
    EXPECT_EQ(title(cell), "A");
}

}  // namespace
