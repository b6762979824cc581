/*
 * Checks the three album detail popups, for a chance, a character's history and a story: the texts
 * and pictures they show, how they close, and when their callbacks run. A popup is created, added
 * to a plain running scene and filled by show() with a DTO and a callback, which may be null. It
 * ignores a second show() while it is open. Callbacks are dropped once used, so a popup shown
 * again needs them anew. For the history popup, small part files whose probe node reveals the
 * current frame make the animation measurable.
 */
#include <engine/AudioEngine.h>
#include <engine/Scene.h>
#include <engine/Sprite.h>
#include <engine/Widget.h>

#include "AlbumFixture.h"
#include "Element/PopupAlbumChance.h"
#include "Element/PopupAlbumHistory.h"
#include "Element/PopupAlbumStory.h"
#include "Element/PopupShare.h"

namespace {

// A part of the character's photo: its "probe" child stands at x = the frame shown.
constexpr const char* kPartFile = R"({"name": "part", "frameRate": 60,
  "animations": {"wait": [10, 40], "motion": [50, 80]},
  "nodes": [{"kind": "node", "name": "probe", "keyframes": {"position": [[0, 0, 0], [100, 100, 0]]}},
            {"kind": "layout", "name": "collision", "size": [100, 100], "touchEnabled": true}]})";

class PopupAlbumTest : public AlbumFixture {
protected:
    void SetUp() override {
        AlbumFixture::SetUp();
        initGame();
        scene = runPlainScene();
    }
    // Puts the popup into the running scene, where it can be tapped and animated, and hands it
    // back with its own type.
    template <class Popup>
    Popup* add(Popup* popup) {
        EXPECT_NE(popup, nullptr);
        scene->addChild(popup);
        return popup;
    }
    // The cast isn't checked, so name must belong to a text node. The same goes for picture() and
    // sprites, whereas widget() gives null for a node of another type.
    static std::string text(engine::Node* popup, const char* name) {
        return static_cast<engine::Text*>(popup->findChild(std::string("//") + name))->getString();
    }
    static engine::Widget* widget(engine::Node* root, const char* name) {
        return dynamic_cast<engine::Widget*>(root->findChild(std::string("//") + name));
    }
    static std::string picture(engine::Node* popup, const char* name) {
        return static_cast<engine::Sprite*>(popup->findChild(std::string("//") + name))->getImageFile();
    }
    void press(engine::Node* popup, const char* name) {
        tap(popup->findChild(std::string("//") + name));
        advance(0.6);
    }

    engine::Scene* scene = nullptr;
};

// Only the title varies, which lets a test see which of several show() calls took effect.
AlbumChanceDTO talk(const char* title) {
    AlbumChanceDTO dto;
    dto.index = 2;
    dto.talkId = 3;
    dto.title = title;
    dto.description = "about it";
    dto.earnedCount = 1234567;
    dto.thumbnail = "chance_tmb_03.png";
    dto.sparvo_image = "chance_03.jpg";
    return dto;
}

TEST_F(PopupAlbumTest, AChanceDetailShowsOnceAndHidesWithItsCloseCallbackOnce) {
    auto* popup = add(PopupAlbumChance::create());
    EXPECT_FALSE(popup->isVisible());
    popup->show(talk("first"), nullptr);
    popup->show(talk("second"), nullptr);  // already shown: the first stays
    advance(0.5);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->getDto().title, "first");
    EXPECT_EQ(text(popup, "Text_01"), "first");
    // The points are written as plain digits with a plus sign, without separators.
    EXPECT_EQ(text(popup, "Text_02"), "スパルヴォポイント+1234567");
    EXPECT_EQ(text(popup, "Text_03"), "about it");
    // The thumbnail and the large picture come from different folders, and the DTO holds just the
    // file names.
    EXPECT_EQ(picture(popup, "BGimg"), "material/album_sparvo/chance_tmb_03.png");
    EXPECT_EQ(picture(popup, "story_img"), "material/story/chance_03.jpg");
    EXPECT_FALSE(popup->findChild("//btn_next")->isVisible());
    EXPECT_FALSE(popup->findChild("//btn_next2")->isVisible());

    press(popup, "btn_01");
    ASSERT_NE(popup->getSharePopup(), nullptr);
    EXPECT_TRUE(popup->getSharePopup()->isShown());
    EXPECT_EQ(popup->getSharePopup()->getKind(), SceneKell::kSceneAlbum);
    // The share popup is put away before the test goes on with the detail's own buttons.
    popup->getSharePopup()->hide();
    advance(1);

    int closed = 0;
    // Set after show(), so it belongs to the showing in progress. Closing runs it once and clears
    // it, and the second round below, closed with hide(), must not count again.
    popup->setOnClosePopup([&closed] { ++closed; });
    press(popup, "btn_challenge_2");
    EXPECT_FALSE(popup->isShown());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->getOnClosePopup());
    popup->show(talk("again"), nullptr);
    advance(0.5);
    popup->hide();
    advance(0.5);
    EXPECT_EQ(closed, 1);
    // After a close, show() accepts new data again. It is refused only while the popup is open.
    EXPECT_EQ(popup->getDto().title, "again");
}

TEST_F(PopupAlbumTest, WhileZoomedOnThePictureTheChanceDetailCannotClose) {
    auto* popup = add(PopupAlbumChance::create());
    popup->show(talk("quiz"), nullptr);
    advance(0.5);
    auto* thumbnail = popup->findChild("//collision");
    auto* pictureTouch = widget(popup, "collision_0");
    EXPECT_FALSE(popup->findChild("//kirakira01")->isVisible());

    // The zoomed state and the sparkles start with the tap, but the large picture takes touches
    // only once the zoom has ended.
    tap(thumbnail);
    EXPECT_TRUE(popup->isZoomed());
    EXPECT_TRUE(popup->findChild("//kirakira01")->isVisible());
    EXPECT_TRUE(popup->findChild("//kirakira02_0")->isVisible());
    advance(0.5);
    EXPECT_TRUE(pictureTouch->isTouchEnabled());
    EXPECT_TRUE(popup->findChild("//comment_0")->isVisible());
    // With the close button disabled, the picture has to be tapped to zoom out before the popup
    // can be closed.
    EXPECT_FALSE(popup->getButton(PopupAlbumDetail::kButtonClose)->isEnabled());

    // Zooming out turns off the picture's touch and the sparkles at once. The zoomed state and the
    // disabled close button last until the animation is over.
    tap(pictureTouch);
    EXPECT_FALSE(pictureTouch->isTouchEnabled());
    EXPECT_FALSE(popup->findChild("//kirakira01")->isVisible());
    EXPECT_TRUE(popup->isZoomed());  // until the zoom-out ends
    advance(0.5);
    EXPECT_FALSE(popup->isZoomed());
    EXPECT_FALSE(popup->findChild("//comment_0")->isVisible());
    EXPECT_TRUE(popup->getButton(PopupAlbumDetail::kButtonClose)->isEnabled());
    press(popup, "btn_challenge_2");
    EXPECT_FALSE(popup->isShown());
}

class PopupAlbumHistoryTest : public PopupAlbumTest {
protected:
    void SetUp() override {
        // Calls the base SetUp and skips the one of PopupAlbumTest, because that would load the
        // game before the part file and the item row exist.
        AlbumFixture::SetUp();
        const std::string part = writeAsset("part.csb", kPartFile);
        // Item 2 has the same number as the character below and uses the part file as its image.
        fill(sqliteDAO::kTableItem, {{{"itemId", "2"}, {"image", part}, {"baseCarePoint", "15"}}});
        initGame();
        scene = runPlainScene();
        chara.charaId = 2;
        chara.skill_name = "Sora";
        chara.carePoint = 15;
        chara.storyDescription = "a night show";
        chara.image_historyBG = "history_bg_02.png";
        chara.csb_back_of_gimmick = part;
        // Back, front and character share one file, so one probe can be read the same way in all
        // three.
        chara.csb_front_of_gimmick = part;
        // Moves the gimmicks' starting frame: their wait begins at 10, so they stand at 15.
        chara.frameOffset = 5;
    }
    // The probe moves evenly from x = 0 at frame 0 to x = 100 at frame 100, so its x is the frame
    // number itself.
    static float frameShown(engine::Node* part) { return part->getChildByName("probe")->getPositionX(); }

    AlbumHistoryDTO chara;
};

TEST_F(PopupAlbumHistoryTest, TheCharacterStandsBetweenItsGimmicksFrozenUntilThePhotoIsTapped) {
    auto* popup = add(PopupAlbumHistory::create());
    engine::Node* root = popup->getCharaRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "charaRoot");
    EXPECT_EQ(popup->findChild("//korvant"), nullptr);
    EXPECT_FLOAT_EQ(root->getScale(), 0.6f);
    // The root is lowered by 320 units at its own scale: 271 - 0.6 * 320 = 79.
    EXPECT_FLOAT_EQ(root->getPositionY(), 271 - 0.6f * 320);

    popup->show(chara, nullptr);
    advance(0.5);
    EXPECT_EQ(text(popup, "Text_01"), "Sora");
    EXPECT_EQ(text(popup, "Text_02"), "スパルヴォポイント+15");
    EXPECT_EQ(text(popup, "Text_03"), "a night show");
    EXPECT_EQ(picture(popup, "BGimg"), "material/album_history/history_bg_02.png");
    ASSERT_EQ(root->getChildrenCount(), 3u);
    EXPECT_EQ(root->getChildren()[0], popup->getBackGimmick());
    EXPECT_EQ(root->getChildren()[1], popup->getCharaNode());
    EXPECT_EQ(root->getChildren()[2], popup->getFrontGimmick());
    // The part file makes its collision layer touchable. The popup turns that off for the
    // character and leaves it on for the gimmicks.
    EXPECT_FALSE(widget(popup->getCharaNode(), "collision")->isTouchEnabled());
    EXPECT_TRUE(widget(popup->getBackGimmick(), "collision")->isTouchEnabled());
    // The gimmicks at the start of their wait plus the character's offset, the character at the
    // start of its motion.
    EXPECT_FLOAT_EQ(frameShown(popup->getBackGimmick()), 15);
    EXPECT_FLOAT_EQ(frameShown(popup->getFrontGimmick()), 15);
    // The offset doesn't apply to the character, which stands at 50, the first frame of its
    // motion.
    EXPECT_FLOAT_EQ(frameShown(popup->getCharaNode()), 50);

    const size_t effects = engine::AudioEngine::getInstance()->getRecord().effects.size();
    tap(popup->findChild("//collision"));
    EXPECT_TRUE(popup->isAnimating());
    EXPECT_EQ(engine::AudioEngine::getInstance()->getRecord().effects.size(), effects + 1);
    advance(0.25);
    EXPECT_GT(frameShown(popup->getCharaNode()), 50);
    // One motion has 30 frames, half a second at 60 frames a second. After 1.25 seconds it has
    // gone round more than twice, so only the range from 50 to 80 can be checked.
    advance(1.0);  // past the end of one motion: it loops
    EXPECT_GE(frameShown(popup->getCharaNode()), 50);
    EXPECT_LE(frameShown(popup->getCharaNode()), 80);

    // The second tap stops the animation and puts the parts back on their starting frames, not on
    // the frame they had reached.
    tap(popup->findChild("//collision"));
    EXPECT_FALSE(popup->isAnimating());
    advance(0.5);
    EXPECT_FLOAT_EQ(frameShown(popup->getCharaNode()), 50);
    EXPECT_FLOAT_EQ(frameShown(popup->getBackGimmick()), 15);
    advance(0.6);
    press(popup, "btn_01");
    EXPECT_TRUE(popup->getSharePopup()->isShown());
    EXPECT_EQ(popup->getSharePopup()->getKind(), SceneKell::kSceneAlbum);
    EXPECT_EQ(popup->getSharePopup()->getShareWord(), 2);  // the character's share text
}

// A gimmick that can't be loaded is null, so code that animates the parts has to check each one.
// The character must still load and move without them.
TEST_F(PopupAlbumHistoryTest, MissingPartFilesLeaveTheirPlaceEmpty) {
    chara.csb_back_of_gimmick = "no_such_gimmick.csb";
    chara.csb_front_of_gimmick = "";
    auto* popup = add(PopupAlbumHistory::create());
    popup->show(chara, nullptr);
    advance(0.5);
    EXPECT_EQ(popup->getBackGimmick(), nullptr);
    EXPECT_EQ(popup->getFrontGimmick(), nullptr);
    ASSERT_NE(popup->getCharaNode(), nullptr);
    tap(popup->findChild("//collision"));
    advance(0.5);
    EXPECT_TRUE(popup->isAnimating());
}

TEST_F(PopupAlbumTest, AStoryDetailRunsItsPlayCallbackOnlyWhenPlayIsPressed) {
    auto* popup = add(PopupAlbumStory::create());
    AlbumStoryDTO story;
    story.storyId = 6;
    int plays = 0;
    popup->show(story, [&plays] { ++plays; });
    advance(0.5);
    // Closing the detail must not count as playing, though a play callback was passed to show().
    press(popup, "btn_challenge_2");
    EXPECT_EQ(plays, 0);
    EXPECT_FALSE(popup->isVisible());

    // The callback is passed again, since each showing gets its own.
    popup->show(story, [&plays] { ++plays; });
    advance(0.5);
    EXPECT_EQ(popup->getDto().storyId, 6);
    press(popup, "btn_01");
    EXPECT_EQ(plays, 1);
    EXPECT_FALSE(popup->isShown());
    // Calls the handler directly on the closed popup, as a late second press would. It has to cope
    // with the callback being gone.
    popup->onPressedButtonPlay();  // the callback went with the first press
    EXPECT_EQ(plays, 1);
}

}  // namespace
