/*
 * Checks how the main character stands in the room, tends the items handed to it, and talks in a
 * balloon. A touched item joins the character's queue; the character goes to it, repeats the
 * gimmick animation in front and behind, and then removes the item, whose callback records the
 * removal. The fixture counts the repetitions up to each removal, which is how the order and
 * length of tending are verified. Tap tests build on the same fixture, while the case of a body
 * without a touch area uses its own set of assets.
 */
#include <engine/ActionTimeline.h>
#include <engine/AudioEngine.h>
#include <engine/Widget.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Element/Item.h"
#include "Element/MainCharacter.h"
#include "RoomElementFixture.h"
#include "Utils/BuildSettings.h"
#include "Utils/PackageMask.h"

namespace {

constexpr const char* kBack = "gimmick_01_back.csb";
constexpr const char* kFront = "gimmick_01_front.csb";

// An item scene file with short animations and a touch area.
constexpr const char* kItemFile = R"({
  "name": "test_item", "size": [100, 100], "frameRate": 60,
  "animations": {"in": [0, 5], "wait": [6, 20], "in_01": [21, 30], "motion": [31, 40], "out": [41, 50]},
  "nodes": [{"kind": "layout", "name": "collision", "anchor": [0.5, 0.5], "size": [100, 100],
             "touchEnabled": true}]
})";

// Sets up a room with one character that needs three repetitions per tending, and short item
// animations to keep the runs brief. The counters and the removal list start fresh for each test.
class MainCharacterTest : public RoomElementFixture {
protected:
    void SetUp() override {
        RoomElementFixture::SetUp();
        // The character row must be in the table before initGame, because initialize later takes
        // the repeat count and both gimmick files from the loaded character.
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableChara, {{{"unlockCounts", "1000"},
                                                                 {"action_repeat_times", "3"},
                                                                 {"csb_back_of_gimmick", kBack},
                                                                 {"csb_front_of_gimmick", kFront}}}));
        setPlayerColumn("charaId", "1");
        initGame();
        itemFile = writeScrambled("test_item.csb", kItemFile);
        room = engine::Node::create();
        stage()->addChild(room);
        character = MainCharacter::create();
        character->setAnchorPoint(engine::Vec2(0, 1));
        character->setPosition(320, 683);
        room->addChild(character, 2);
        // Comes after addChild, since the front gimmick is placed in the character's parent and
        // not in the character.
        character->initialize(game().getCharaInfo());
    }

    std::string writeScrambled(const std::string& name, const std::string& text) const {
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        // Scene files are stored masked, so the bytes get the same mask before they are written
        // and the loader can read them like a packaged file.
        PackageMask::apply(bytes, BuildSettings::get().packageMask);
        const std::string path = writableDir + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Gives each item its own name and tag: the counter is raised while the name is built, so the
    // first item is "garbage_1" with tag 1001.
    Item* addItem(float x, const std::string& rarity = "N") {
        ItemEntity row;
        row.itemId = 1;
        row.rarity = rarity;
        row.image = itemFile;
        Item* item = Item::create(
            row, "garbage_" + std::to_string(++items), engine::Vec2(x, 450), character, room,
            [] { return engine::Rect(128, 380, 384, 233); }, 0);
        room->addChild(item, 10, 1000 + items);
        item->setRemovedCallback([this](const ItemEntity&, int tag, int, bool) {
            // Stores how many repetitions had started in total when this item went, not how many
            // it took by itself.
            removals.push_back({tag, waits});
        });
        return item;
    }
    // As a tap on the item does: it hands itself to the character.
    static void touchItem(Item* item) { item->onTouchItem(item, engine::Widget::TouchEventType::BEGAN); }
    engine::Node* backGimmick() const { return character->getChildByName(kBack); }
    // The front gimmick is a child of the room and the back one of the character, so each is
    // looked up under its own parent.
    engine::Node* frontGimmick() const { return room->getChildByName(kFront); }
    // Runs until the tending is done, counting the back gimmick's repetitions.
    void tendAll() {
        // Holding a reference keeps the last action alive, so a new action can't get the same
        // address and be taken for the old one.
        engine::RefPtr<engine::Action> seen;
        ASSERT_TRUE(runUntil(
            [&] {
                engine::Action* now = backGimmick()->getActionByTag(MainCharacter::kActionTagGimmick);
                // Each repetition runs as a new action under the same tag, so a changed pointer
                // marks one more repetition.
                if (now && now != seen.get()) {
                    seen = now;
                    ++waits;
                }
                // The queue is empty once every item has been removed or given back, so this also
                // ends a run that was cut short.
                return character->getTendingCount() == 0;
            },
            3000));
    }
    engine::Text* balloonText() const { return character->getSpeechTextNode(); }

    std::string itemFile;
    engine::Node* room = nullptr;
    MainCharacter* character = nullptr;
    int items = 0;
    int waits = 0;
    struct Removal {
        int tag, waitsBefore;
        // Lets EXPECT_EQ compare whole vectors of removals.
        bool operator==(const Removal&) const = default;
    };
    std::vector<Removal> removals;
};

TEST_F(MainCharacterTest, StandsWithItsTopCentreAtItsPositionAndKeepsItemsOutOfTheBandBelow) {
    const engine::Size drawn = character->getContentSize();
    // The body file is 300 by 400 and shown at 0.35, which gives 105 by 140.
    EXPECT_FLOAT_EQ(drawn.width, 300 * 0.35f);
    EXPECT_FLOAT_EQ(drawn.height, 400 * 0.35f);
    const engine::Rect rect = character->getRect();
    EXPECT_FLOAT_EQ(rect.getMidX(), 320);
    EXPECT_FLOAT_EQ(rect.getMaxY(), 683);
    // The rect reaches 250 below the drawn body: 683 - 140 - 250 = 293.
    EXPECT_FLOAT_EQ(rect.getMinY(), 683 - drawn.height - 250);
    const engine::Rect body = character->getCsb()->findChild("//collision")->getBoundingBox();
    // Converted to world space, because the touch area's box is given in the coordinates of the
    // scaled body.
    const engine::Vec2 bodyTop =
        character->getCsb()->convertToWorldSpace(engine::Vec2(body.getMidX(), body.getMaxY()));
    EXPECT_NEAR(bodyTop.x, 320, 0.01);
    EXPECT_NEAR(bodyTop.y, 683, 0.01);
    EXPECT_EQ(frontGimmick()->getParent(), room);
    EXPECT_FALSE(backGimmick()->isVisible());
    EXPECT_FALSE(frontGimmick()->isVisible());
}

TEST_F(MainCharacterTest, OneItemIsRemovedAfterTheSetNumberOfRepetitions) {
    Item* item = addItem(200);
    touchItem(item);
    // The item at 200 lies left of the character at 320 and starts "out_01"; the queue test, with
    // its items to the right, expects "out_02".
    EXPECT_EQ(character->getAction()->getAnimationInfo("out_01").startIndex,
              character->getAction()->getStartFrame());
    tendAll();
    EXPECT_EQ(removals, (std::vector<Removal>{{item->getTag(), 3}}));
    EXPECT_EQ(character->getPosition(), item->getPos());
    EXPECT_TRUE(character->getCsb()->isVisible());
    EXPECT_FALSE(backGimmick()->isVisible());
}

TEST_F(MainCharacterTest, QueuedItemsNeedOneRepetitionEachButTheLast) {
    Item* first = addItem(400);
    Item* second = addItem(450);
    Item* third = addItem(500);
    for (Item* item : {first, second, third})
        touchItem(item);
    EXPECT_EQ(character->getAction()->getAnimationInfo("out_02").startIndex,
              character->getAction()->getStartFrame());
    tendAll();
    // The counts are running totals: the first two items take one repetition each, and the last
    // takes the full three, so it goes at 2 + 3 = 5.
    EXPECT_EQ(removals,
              (std::vector<Removal>{{first->getTag(), 1}, {second->getTag(), 2}, {third->getTag(), 5}}));
}

TEST_F(MainCharacterTest, AListenerGivesTheWaitingItemsBack) {
    Item* listener = addItem(300, "ER");
    Item* waiting = addItem(400);
    Item* next = addItem(450);
    for (Item* item : {listener, waiting, next})
        touchItem(item);
    tendAll();
    // The listener is removed before any gimmick repetition, and the items queued behind it are
    // released untended, so they can be touched again.
    EXPECT_EQ(removals, (std::vector<Removal>{{listener->getTag(), 0}}));
    EXPECT_FALSE(waiting->isTouched());
    EXPECT_FALSE(next->isTouched());
    EXPECT_TRUE(listener->isTouched());
    EXPECT_TRUE(character->getCsb()->isVisible());
}

TEST_F(MainCharacterTest, StoppingGivesEveryQueuedItemBackUntended) {
    Item* first = addItem(400);
    Item* second = addItem(450);
    for (Item* item : {first, second})
        touchItem(item);
    advance(1.0);
    character->stopGimmickAction();
    // Far longer than the tending would take, so a step left running after the stop would show up
    // as a removal.
    advance(10.0);
    EXPECT_TRUE(removals.empty());
    EXPECT_FALSE(first->isTouched());
    EXPECT_FALSE(second->isTouched());
    EXPECT_EQ(backGimmick()->getNumberOfRunningActions(), 0u);
}

TEST_F(MainCharacterTest, EveryAnimationRunsAtDoubleSpeedDuringAFever) {
    EXPECT_FLOAT_EQ(character->getAction()->getTimeSpeed(), 0.5f);
    game().isFever = true;
    touchItem(addItem(400));
    // The speed is chosen when an animation starts, so the fever has to be set before the item is
    // touched.
    EXPECT_FLOAT_EQ(character->getAction()->getTimeSpeed(), 1.0f);
    ASSERT_TRUE(runUntil([&] { return backGimmick()->getActionByTag(MainCharacter::kActionTagGimmick); }));
    auto* wait = dynamic_cast<engine::ActionTimeline*>(
        backGimmick()->getActionByTag(MainCharacter::kActionTagGimmick));
    EXPECT_FLOAT_EQ(wait->getTimeSpeed(), 1.0f);
    // The front and back halves must run at the same speed to stay in step.
    EXPECT_FLOAT_EQ(dynamic_cast<engine::ActionTimeline*>(
                        frontGimmick()->getActionByTag(MainCharacter::kActionTagGimmick))
                        ->getTimeSpeed(),
                    1.0f);
}

TEST_F(MainCharacterTest, ALongLineIsNarrowedToTheWidthOfEightCharacters) {
    struct Case {
        std::string line;
        // Up to eight characters keep scale 1, and beyond that it is 8 / length: nine give 8/9 and
        // sixteen give 0.5. Characters are counted, not bytes or drawn width, so sixteen Latin
        // letters shrink just as much.
        float scaleX;
    };
    for (const Case& c :
         {Case{"", 1}, Case{"あ", 1}, Case{"今日もいい天気だ", 1}, Case{"今日もいい天気だね", 8.0f / 9},
          Case{"今日もいい天気だね！お便りまだか", 0.5f}, Case{"abcdefghijklmnop", 0.5f}}) {
        SCOPED_TRACE(c.line);
        character->showCharaTweetBalloon(c.line);
        EXPECT_EQ(balloonText()->getString(), c.line);
        EXPECT_FLOAT_EQ(balloonText()->getScaleX(), c.scaleX);
    }
}

TEST_F(MainCharacterTest, TheBalloonHidesAfterThreeSecondsOrAtTheNextItemTap) {
    character->showCharaTweetBalloon("こんにちは");
    EXPECT_TRUE(character->getSpeechNode()->isVisible());
    advance(2.9);
    EXPECT_TRUE(character->isBalloonShown());
    // 3.9 seconds in total, past the three the balloon stays up.
    advance(1.0);
    EXPECT_FALSE(character->isBalloonShown());
    EXPECT_FALSE(character->getSpeechNode()->isVisible());

    character->showCharaTweetBalloon("こんにちは");
    advance(1.0);
    touchItem(addItem(400));
    // Only 1.5 seconds after the line appeared, so it is the item tap that hid the balloon and not
    // its timer.
    advance(0.5);
    EXPECT_FALSE(character->isBalloonShown());
}

class CharacterTapTest : public MainCharacterTest {
protected:
    // Taps the body's own touch area, so the tap takes the same way as a player's.
    void tapCharacter() { tap(character->getCsb()->findChild("//collision")); }
    size_t effects() const { return engine::AudioEngine::getInstance()->getRecord().effects.size(); }
    // Turns on effects and voice, so that a played voice shows up in the audio record.
    void switchSoundsOn() {
        PlayerSettingEntity setting = game().getPlayerSettingInfo();
        setting.id = 1;
        setting.se = setting.voice = true;
        game().setPlayerSettingInfo(setting);
    }
};

TEST_F(CharacterTapTest, ATapSaysALineWithItsVoiceAndASecondTapKeepsTheLine) {
    ASSERT_TRUE(
        MasterTables::fill(sqliteDAO::kTableWordCharaWordTap,
                           {{{"charaId", "1"}, {"stageId", "0"}, {"word", "やあ"}, {"voice", "v1.txt"}},
                            {{"charaId", "1"}, {"stageId", "0"}, {"word", "どうも"}, {"voice", "v2.txt"}}}));
    switchSoundsOn();
    tapCharacter();
    EXPECT_TRUE(character->isBalloonShown());
    const std::string line = balloonText()->getString();
    // Either row may be picked, so the voice is checked against the line that was actually shown.
    EXPECT_TRUE(line == "やあ" || line == "どうも") << line;
    ASSERT_EQ(effects(), 1u);
    EXPECT_EQ(engine::AudioEngine::getInstance()->getRecord().effects[0].file,
              line == "やあ" ? "v1.txt" : "v2.txt");
    EXPECT_EQ(character->getAction()->getStartFrame(),
              character->getAction()->getAnimationInfo("touch").startIndex);

    advance(0.5);
    // The balloon is still up at this point, so the tap restarts the touch animation but neither
    // changes the line nor plays another voice.
    tapCharacter();
    EXPECT_EQ(balloonText()->getString(), line);
    EXPECT_EQ(effects(), 1u);
    EXPECT_EQ(character->getAction()->getStartFrame(),
              character->getAction()->getAnimationInfo("touch").startIndex);
    // The restarted animation replaces the old one instead of running beside it.
    EXPECT_EQ(character->getCsb()->getNumberOfRunningActions(), 1u);
    advance(3.0);
    // When the touch animation is over, the character returns to its idle loop.
    EXPECT_EQ(character->getAction()->getStartFrame(),
              character->getAction()->getAnimationInfo("wait_01").startIndex);
}

TEST_F(CharacterTapTest, NoTapLineForThisCharacterShowsNothing) {
    ASSERT_TRUE(
        MasterTables::fill(sqliteDAO::kTableWordCharaWordTap,
                           {{{"charaId", "2"}, {"stageId", "0"}, {"word", "やあ"}, {"voice", "v1.txt"}}}));
    switchSoundsOn();
    tapCharacter();
    EXPECT_TRUE(logged("!!!!!キャラクタータップ時の台詞データがありません"));
    EXPECT_FALSE(character->isBalloonShown());
    EXPECT_FALSE(character->getSpeechNode()->isVisible());
    EXPECT_EQ(effects(), 0u);
}

class CharacterWithoutTouchAreaTest : public RoomElementFixture {};

TEST_F(CharacterWithoutTouchAreaTest, ABodyWithoutCollisionIsLoggedAndCannotBeTapped) {
    // An asset set whose body file lacks its touch area.
    const std::string root = writableDir + "assets/";
    std::filesystem::create_directories(root + "csb");
    const std::string text = R"({"name": "chara_sd_01_00", "size": [300, 400],
        "animations": {"wait_01": [0, 10], "touch": [11, 20]}, "nodes": [{"kind": "sprite", "name": "body"}]})";
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    PackageMask::apply(bytes, BuildSettings::get().packageMask);
    std::ofstream(root + "csb/" + MainCharacter::kBodyFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The root must change before the character is created, or the body would be loaded from the
    // usual assets.
    engine::AssetManager::getInstance().setRoot(root);
    initGame();

    MainCharacter* character = MainCharacter::create();
    stage()->addChild(character);
    character->initialize(game().getCharaInfo());
    EXPECT_TRUE(logged("Classes/Element/MainCharacter.cpp function:initialize line:"));
    // The size comes from the file's own size, so it is right even without a touch area.
    EXPECT_EQ(character->getContentSize(), engine::Size(300 * 0.35f, 400 * 0.35f));
    character->setTouchEnabled(true);
    // Nothing is expected of this tap except that it and the following second pass without a
    // crash.
    tapAt(character->getPosition());
    advance(1.0);
}

}  // namespace
