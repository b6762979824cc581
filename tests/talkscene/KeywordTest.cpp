/*
 * Plays short story scripts through a running StoryScene and checks what their keywords do to
 * pictures, colours, overlays, the text box, sounds, events and share popups. Script rows go into
 * the master tables first, then the game is initialised and the scene shown, which presents the
 * first line. A test then moves to the following line, lets virtual time pass and reads the result
 * from the node tree or the recorded host calls. A tap is refused while a line is still being
 * presented, so tests wait for tap acceptance or advance the clock far enough before they go on.
 */
#include <engine/ParticleSystem.h>
#include <engine/Sprite.h>

#include <filesystem>

#include "Element/PopupShare.h"
#include "Element/PopupShareAlert.h"
#include "Scene/StoryScene.h"
#include "TalkSceneFixture.h"
#include "Utils/ShareNativeBridge.h"

// Every keyword of a script line reaches the node it drives.
namespace {

// Gives the keyword tests one way to start a story and to read a node's picture. The parameterised
// suites below and the share box tests build on it, so a change to the story row here reaches them
// too.
class KeywordTest : public TalkSceneFixture {
protected:
    // Story 3 (the first character's first part) with these lines under its route "1003".
    void playStory(std::vector<Row> lines, const std::string& title = "ひだまりラジオ") {
        // The route in this row is what ties the story to its script: lines must start at "1003",
        // and each further line appends ".1", as in "1003.1" and "1003.1.1". Both tables are
        // filled before the game starts and the scene is shown. The fatal assertions need a void
        // function and end only this helper, not the calling test.
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableStory, {{{"storyId", "3"},
                                                                 {"stageId", "3"},
                                                                 {"charaId", "1"},
                                                                 {"part", "1"},
                                                                 {"talkRouteId", "1003"},
                                                                 {"story_num_text", "第1話"},
                                                                 {"title", title}}}));
        fillLines(sqliteDAO::kTableStoryTalkDetail, std::move(lines));
        initGame();
        ASSERT_NE(show<StoryScene>(), nullptr);
    }
    // A node that is missing or of another type gives the text "(not a sprite)", since a
    // dynamic_cast of null is null. A comparison with an image path then fails with a readable
    // message instead of crashing.
    static std::string pictureOf(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite ? sprite->getImageFile() : "(not a sprite)";
    }
    engine::Node* storyImage() const { return find("//storyImageNode"); }
    int opacityOf(const std::string& path) const { return find(path)->getOpacity(); }
};

// The look expected for one gender value. The two paths are compared as the sprites report them,
// folder included. whiteShadow picks between an opaque white shadow and one that is enabled but
// fully transparent.
struct SpeakerCase {
    int gender;
    engine::Color4B textColour;
    const char* box;
    const char* namePlate;
    bool whiteShadow;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SpeakerCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SpeakerCase& speaker, std::ostream* out) {
    *out << "gender " << speaker.gender;
}

// The fixture already descends from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class SpeakerTest : public KeywordTest, public ::testing::WithParamInterface<SpeakerCase> {};

// The line before speaks with gender 1, so "unchanged" shows as gender 1's look.
TEST_P(SpeakerTest, GenderPicksTheColoursOfTheBox) {
    const SpeakerCase& speaker = GetParam();
    playStory({line("1003", "まえ", {{"gender", "1"}}),
               line("1003.1", "ためし", {{"gender", std::to_string(speaker.gender)}, {"speaker", "ミオ"}})});
    // The first line has put gender 1's look on the box. The checks start only once the second
    // line takes a tap, when its own look has been applied.
    next();
    ASSERT_TRUE(waitForTap());
    engine::Text* words = commentText("Text_com");
    EXPECT_EQ(words->getString(), "ためし");
    EXPECT_EQ(commentText("Text_name")->getString(), "ミオ");
    EXPECT_EQ(words->getTextColor(), speaker.textColour);
    EXPECT_EQ(pictureOf(comment("chara_comment")), speaker.box);
    EXPECT_EQ(pictureOf(comment("chara_NameLine")), speaker.namePlate);
    const engine::TextShadow& shadow = words->getShadow();
    EXPECT_TRUE(shadow.enabled);
    if (speaker.whiteShadow) {
        EXPECT_EQ(shadow.color, engine::Color4B(255, 255, 255, 255));
        EXPECT_EQ(shadow.offset, engine::Size(1, -1));
    } else {
        // The shadow stays enabled in this case too. Only its alpha of 0 hides it, so testing the
        // enabled flag alone would not tell the two looks apart.
        EXPECT_EQ(shadow.color.a, 0);
        EXPECT_EQ(shadow.offset, engine::Size(2, -2));
    }
}

// Gender 4 shares its text colour and name plate with gender 1 and differs in the box picture and
// the white shadow. Gender 7 has no look of its own: it expects box 01 and plate 01, just what the
// gender 1 line before it left behind.
INSTANTIATE_TEST_SUITE_P(Genders, SpeakerTest,
                         ::testing::Values(SpeakerCase{1,
                                                       {0, 81, 164, 255},
                                                       "chara_comment_color/chara_comment_01.png",
                                                       "chara_comment_color/chara_NameLine_01.png",
                                                       false},
                                           SpeakerCase{2,
                                                       {12, 83, 11, 255},
                                                       "chara_comment_color/chara_comment_03.png",
                                                       "chara_comment_color/chara_NameLine_03.png",
                                                       false},
                                           SpeakerCase{3,
                                                       {182, 32, 173, 255},
                                                       "chara_comment_color/chara_comment_02.png",
                                                       "chara_comment_color/chara_NameLine_02.png",
                                                       false},
                                           SpeakerCase{4,
                                                       {0, 81, 164, 255},
                                                       "chara_comment_color/chara_comment_04.png",
                                                       "chara_comment_color/chara_NameLine_01.png",
                                                       true},
                                           SpeakerCase{7,
                                                       {0, 81, 164, 255},
                                                       "chara_comment_color/chara_comment_01.png",
                                                       "chara_comment_color/chara_NameLine_01.png",
                                                       false}),
                         [](const auto& info) { return "gender" + std::to_string(info.param.gender); });

TEST_F(KeywordTest, ALineShowsItsImageAndPlaysItsVoice) {
    playStory({line("1003", "いち", {{"image_talkBG", "story_03.jpg"}, {"voice", "voice_one.txt"}}),
               line("1003.1", "に")});
    EXPECT_EQ(pictureOf(storyImage()->getChildByName("story_img")), "material/story/story_03.jpg");
    // The list holds the effects sounded so far, not those of the current line. The same single
    // entry after the second line therefore proves that nothing was added.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"voice_one.txt"});
    next();
    ASSERT_TRUE(waitForTap());
    // No image keeps the one shown; no voice plays nothing.
    EXPECT_EQ(pictureOf(storyImage()->getChildByName("story_img")), "material/story/story_03.jpg");
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"voice_one.txt"});
}

// One colour of the fade. The colour is the stem of both keywords, so "white" gives "white_out" on
// the first line and "white_in" on the second. The overlay is the node made visible and the layer
// is its child whose opacity changes; both must match the scene's node names letter for letter.
struct TransitionCase {
    const char* colour;
    const char* overlay;
    const char* layer;
};

class TransitionTest : public KeywordTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTest, TheImageAreaFadesOutBetweenLinesAndBackIn) {
    const TransitionCase& fade = GetParam();
    const std::string colour = fade.colour;
    playStory({line("1003", "まえ", {{"out_effect", colour + "_out"}}),
               line("1003.1", "あと", {{"in_effect", colour + "_in"}})});
    const std::string layer = std::string("//") + fade.overlay + "/" + fade.layer;
    engine::Node* overlay = find(std::string("//") + fade.overlay);
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isVisible());
    next();
    // A fade lasts half a second, so this is its middle, where the opacity should be near 127. The
    // bounds of 60 and 200 leave room for the tick step and the easing. The further 0.3 s make
    // 0.55 s, just past the end of the fade-out, when the second line is presented and its fade-in
    // begins.
    advance(0.25);
    EXPECT_TRUE(overlay->isVisible());
    const int fadingOut = overlay->getChildByName(fade.layer)->getOpacity();
    EXPECT_GT(fadingOut, 60);
    EXPECT_LT(fadingOut, 200);
    EXPECT_EQ(commentText("Text_com")->getString(), "まえ");  // the next line waits for the fade
    advance(0.3);
    EXPECT_EQ(commentText("Text_com")->getString(), "あと");
    EXPECT_TRUE(overlay->isVisible());
    ASSERT_TRUE(waitForTap());
    EXPECT_TRUE(overlay->isVisible());  // a fade-in leaves its overlay shown, and clear
    EXPECT_EQ(overlay->getChildByName(fade.layer)->getOpacity(), 0);
}

INSTANTIATE_TEST_SUITE_P(Colours, TransitionTest,
                         ::testing::Values(TransitionCase{"white", "csb_witeout", "white"},
                                           TransitionCase{"black", "csb_brackout", "black"}),
                         [](const auto& info) { return std::string(info.param.colour); });

struct BackgroundCase {
    const char* keyword;
    const char* layer;  // the veil the keyword's animation lifts; null: none
    double seconds;     // while it is still up
};

class BackgroundTest : public KeywordTest, public ::testing::WithParamInterface<BackgroundCase> {};

// Samples the animation while it runs and again after it has ended, when both veils must be clear
// and the picture back at its resting place.
TEST_P(BackgroundTest, SlidesPlayTheirAnimationOnTheImage) {
    const BackgroundCase& background = GetParam();
    playStory({line("1003", "まえ"), line("1003.1", "あと", {{"bg_effect", background.keyword}})});
    next();
    advance(background.seconds);
    // Both layers are checked each time, so a keyword that raises the wrong veil fails as well as
    // one that raises none.
    for (const char* layer : {"white", "black"}) {
        const int opacity = storyImage()->getChildByName(layer)->getOpacity();
        // The null test must come first, because building a std::string from a null pointer is
        // undefined.
        if (background.layer && std::string(layer) == background.layer)
            EXPECT_GT(opacity, 100) << layer;
        else
            EXPECT_EQ(opacity, 0) << layer;
    }
    ASSERT_TRUE(waitForTap());
    advance(0.4);  // the tap is taken a third of a second before the animation ends
    EXPECT_EQ(storyImage()->getChildByName("white")->getOpacity(), 0);
    EXPECT_EQ(storyImage()->getChildByName("black")->getOpacity(), 0);
    EXPECT_EQ(storyImage()->getChildByName("story_img")->getPosition(), engine::Vec2(320, 703));
}

// The sampling times follow the length of each animation: 2 s for the plain slides and 91 frames
// at 30 a second, about 3 s, for the slow ones. The slow blackout shows neither veil at 1.0 s,
// hence its null layer.
INSTANTIATE_TEST_SUITE_P(Keywords, BackgroundTest,
                         ::testing::Values(BackgroundCase{"slide_whiteout", "white", 1.0},
                                           BackgroundCase{"slide_blackout", "black", 1.0},
                                           BackgroundCase{"slide_whiteout_slow", "white", 1.8},
                                           BackgroundCase{"slide_blackout_slow", nullptr, 1.0}),
                         [](const auto& info) { return std::string(info.param.keyword); });

TEST_F(KeywordTest, QuakesShakeTheImageAndPutItBack) {
    playStory({line("1003", "まえ"), line("1003.1", "ゆれ", {{"bg_effect", "quake_long"}})});
    // The resting place is read before the quake line is presented, as the offsets below and the
    // final check are measured from it.
    const engine::Vec2 rest = storyImage()->getPosition();
    next();
    bool moved = false;
    for (int i = 0; i < 60; ++i) {
        tick();
        const engine::Vec2 now = storyImage()->getPosition();
        // One tick away from the resting place is enough, since a shake may pass through it again.
        // The limits of 9 across and 16 up or down hold at every sampled tick.
        moved = moved || now != rest;
        EXPECT_LE(std::abs(now.x - rest.x), 9.0f);
        EXPECT_LE(std::abs(now.y - rest.y), 16.0f);
    }
    EXPECT_TRUE(moved);
    advance(0.5);  // 1.3 s in all
    EXPECT_EQ(storyImage()->getPosition(), rest);
}

TEST_F(KeywordTest, TwinkleAndCloudShowTheirNodesAndARepeatLeavesThemAlone) {
    playStory({line("1003", "きらきら", {{"screen_effect", "twinkle"}}),
               line("1003.1", "くも", {{"screen_effect", "cloudy"}}),
               line("1003.1.1", "まだくも", {{"screen_effect", "cloudy"}})});
    for (const char* particle : {"//kirakira01", "//kirakira01_0", "//kirakira02", "//kirakira02_0"})
        EXPECT_TRUE(find(particle)->isVisible()) << particle;
    EXPECT_FALSE(find("//cloud")->isVisible());
    next();
    ASSERT_TRUE(waitForTap());
    EXPECT_TRUE(find("//cloud")->isVisible());
    EXPECT_FALSE(find("//kirakira01")->isVisible());
    // Hiding the cloud by hand makes a repeat visible to the test. If the third line applied
    // "cloudy" again, the node would be shown once more and the last check would fail.
    find("//cloud")->setVisible(false);
    tapScreen();
    ASSERT_TRUE(waitForTap());
    EXPECT_EQ(commentText("Text_com")->getString(), "まだくも");
    EXPECT_FALSE(find("//cloud")->isVisible());
}

TEST_F(KeywordTest, AnotherScreenKeywordIsReportedWhenItChanges) {
    playStory({line("1003", "あめ", {{"screen_effect", "rain"}}),
               line("1003.1", "まだあめ", {{"screen_effect", "rain"}})});
    next();
    ASSERT_TRUE(waitForTap());
    // The second line repeats "rain", so after both lines there must still be one call of each
    // kind. The label "story3" carries the story id set in playStory.
    EXPECT_EQ(scripted.argsOf("sendEvent"), (std::vector<host::HostArgs>{{"story", "storyId", "story3"}}));
    EXPECT_EQ(scripted.countCalls("sendAdbrixEvent"), 1);
}

// A title as stored and as the card shows it, with full-width spaces put in front of the longer
// ones.
struct TitleCase {
    const char* title;
    const char* shown;
};

class TitleTest : public KeywordTest, public ::testing::WithParamInterface<TitleCase> {};

// The card is still up after 1.0 s and gone by 2.6 s. In between, the text box stays hidden and a
// tap leaves the route at "1003"; the same tap afterwards moves on to "1003.1".
TEST_P(TitleTest, TheTitleCardShowsTheEpisodeAndHoldsTheScriptUntilItIsGone) {
    playStory({line("1003", "はじまり", {{"screen_effect", "title"}}), line("1003.1", "つづき")},
              GetParam().title);
    engine::Node* card = find("//story_title_T2");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Text*>(card->getChildByName("Text_title_1"))->getString(),
              GetParam().shown);
    EXPECT_EQ(
        dynamic_cast<engine::Text*>(find("//story_title_T1")->getChildByName("Text_title"))->getString(),
        "第1話");
    EXPECT_EQ(pictureOf(find("//Story_T_shadow")), "title_silhouette/Story_T_shadow_01.png");
    EXPECT_FALSE(talk()->getTalkBox()->isVisible());
    advance(1.0);
    EXPECT_FALSE(talk()->isTapAccepted());
    tapScreen();  // the card takes it
    EXPECT_EQ(talk()->getCurrentRouteId(), "1003");
    advance(1.6);
    EXPECT_EQ(find("//story_title_T2"), nullptr);
    EXPECT_TRUE(talk()->getTalkBox()->isVisible());
    tapScreen();
    EXPECT_EQ(talk()->getCurrentRouteId(), "1003.1");
}

// The titles are 11, 12 and 13 characters long and get 0, 1 and 2 leading spaces; adding 11 to the
// case index gives the length for the test's name. The final "A" is one byte against three for a
// kana in UTF-8, yet it adds a whole space, so characters count and not bytes.
INSTANTIATE_TEST_SUITE_P(
    Lengths, TitleTest,
    ::testing::Values(TitleCase{"あいうえおかきくけこさ", "あいうえおかきくけこさ"},
                      TitleCase{"あいうえおかきくけこさし", "　あいうえおかきくけこさし"},
                      TitleCase{"あいうえおかきくけこさしA", "　　あいうえおかきくけこさしA"}),
    [](const auto& info) { return "length" + std::to_string(info.index + 11); });

TEST_F(KeywordTest, CloseLeavesTheBoxClosedAndOpenBringsItBack) {
    playStory({line("1003", "まえ"), line("1003.1", "とじる", {{"textbox_anim", "close"}}),
               line("1003.1.1", "ひらく", {{"textbox_anim", "open"}})});
    next();
    advance(1.5);
    EXPECT_EQ(find("//comment")->getOpacity(), 0);  // the box's idle loop keeps it closed
    next();
    // Read right after the tap, the box is not yet fully opaque, which shows that opening is
    // animated and not a jump. Half a second later it is done.
    EXPECT_LT(find("//comment")->getOpacity(), 255);
    advance(0.5);
    EXPECT_EQ(find("//comment")->getOpacity(), 255);
}

// The idle loop follows the box's entrance and moves only the arrow, whatever the first lines did.
TEST_F(KeywordTest, TheBoxIdlesAfterItsEntranceMovingOnlyTheArrow) {
    playStory({line("1003", "まえ", {{"textbox_anim", "close"}})});
    engine::Node* box = find("//csb_story_sharenge_fudda");
    // The idle action is absent at first and found by its tag 0.6 s later, so it starts only after
    // the entrance. The arrow's position is taken before that, to have something to compare its
    // movement with.
    EXPECT_EQ(box->getActionByTag(TalkScene::kTagTextBoxWait), nullptr);
    engine::Node* arrow = comment("chara_comment_next_25");
    const engine::Vec2 resting = arrow->getPosition();
    advance(0.6);
    ASSERT_NE(box->getActionByTag(TalkScene::kTagTextBoxWait), nullptr);
    EXPECT_EQ(find("//comment")->getOpacity(), 0);
    EXPECT_NE(arrow->getPosition(), resting);
}

// Starts each test on a line whose text box has turned into the share box, with one second given
// for the change to play.
class ShareBoxTest : public KeywordTest {
protected:
    void SetUp() override {
        KeywordTest::SetUp();
        playStory({line("1003", "まえ"), line("1003.1", "またね", {{"textbox_anim", "share"}})});
        next();
        advance(1.0);
    }
    engine::Node* shareButton(const char* name) { return find(std::string("//") + name); }
    // Walks the tree depth first, calling back for a node before its children, with the starting
    // node included.
    static void visit(const engine::Node* node, const std::function<void(const engine::Node&)>& see) {
        see(*node);
        for (const engine::Node* child : node->getChildren())
            visit(child, see);
    }
    // Sheets may sit in the tree without being open, so only one that reports itself shown counts.
    // Null means that none is open; if several were, the last in tree order would be returned.
    const PopupShareAlert* openSheet() const {
        const PopupShareAlert* sheet = nullptr;
        visit(running(), [&](const engine::Node& node) {
            if (auto* found = dynamic_cast<const PopupShareAlert*>(&node); found && found->isShown())
                sheet = found;
        });
        return sheet;
    }
};

TEST_F(ShareBoxTest, TheShareBoxShowsItsLineAndButtonsWithoutTheName) {
    EXPECT_FALSE(comment("Text_name")->isVisible());
    EXPECT_FALSE(comment("chara_NameLine")->isVisible());
    EXPECT_EQ(pictureOf(comment("chara_comment")), "chara_comment_color/chara_comment_01.png");
    EXPECT_EQ(commentText("Text_Fever")->getTextColor(), engine::Color4B(246, 0, 233, 255));
    EXPECT_TRUE(commentText("Text_Fever")->isVisible());
    for (const char* name : {"btn_twitter", "btn_facebook", "btn_Line", "btn_challenge_2"})
        EXPECT_TRUE(shareButton(name)->isVisible()) << name;
}

TEST_F(ShareBoxTest, AShareCapturesTheScreenAndOpensItsSheetAndTheAnswerRequestsAFever) {
    tap(shareButton("btn_facebook"));
    tick();
    const PopupShareAlert* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->getShareType(), PopupShareAlert::kShareTypeFacebook);
    EXPECT_EQ(sheet->getImagePath(), writableDir + "screenshot.jpg");
    EXPECT_NE(find("//screenShotPreview"), nullptr);
    // Calling the bridge's callback directly plays the part of the platform's answer to the share.
    // The fever is checked only after it, as the open sheet alone is not a finished share.
    NativeExt::ShareNativeBridge::cbShare(0);
    EXPECT_EQ(game().feverRequested, 1);
    EXPECT_EQ(scripted.argsOf("sendEvent").back(), (host::HostArgs{"share", "story", "_shareType"}));
}

TEST_F(ShareBoxTest, OnlyTheFirstShareOfADayRequestsAFever) {
    for (const int expectedFever : {1, 0}) {
        // The counter is cleared in each round, so the 0 expected in the second one means that no
        // new request was made. The daily flag must be false after both rounds.
        game().feverRequested = 0;
        tap(shareButton("btn_Line"));
        tick();
        ASSERT_NE(openSheet(), nullptr);
        NativeExt::ShareNativeBridge::cbShare(0);
        EXPECT_EQ(game().feverRequested, expectedFever);
        EXPECT_FALSE(game().getDailyShareFlg());
        advance(2);
    }
}

TEST_F(ShareBoxTest, AFailedCaptureSharesNothing) {
    // A directory already holding the picture's name makes the file impossible to write. The
    // answer sent at the end must then request no fever, as no sheet was opened for it.
    std::filesystem::create_directory(writableDir + "screenshot.jpg");  // no picture can be written there
    tap(shareButton("btn_twitter"));
    tick();
    EXPECT_TRUE(logged("StoryScene::doShare: no screen capture, nothing to share"));
    EXPECT_EQ(openSheet(), nullptr);
    NativeExt::ShareNativeBridge::cbShare(0);
    EXPECT_EQ(game().feverRequested, 0);
}

TEST_F(ShareBoxTest, TheCameraOpensTheSharePopupOnlyAfterTheTutorial) {
    const PopupShare* popup = nullptr;
    visit(running(), [&](const engine::Node& node) {
        // Keeps the first popup found. It is in the tree before it is opened, so the same pointer
        // serves to check both that it stays hidden in phase 3 and that it is shown in phase 6.
        if (!popup)
            popup = dynamic_cast<const PopupShare*>(&node);
    });
    ASSERT_NE(popup, nullptr);
    changePlayer([](PlayerEntity& player) { player.tutorialPhase = 3; });
    tap(find("//btn_camera"));
    EXPECT_FALSE(popup->isShown());
    changePlayer([](PlayerEntity& player) { player.tutorialPhase = 6; });
    advance(0.6);
    tap(find("//btn_camera"));
    EXPECT_TRUE(popup->isShown());
    EXPECT_EQ(popup->getKind(), SceneKell::kSceneStory);
}

}  // namespace
