/*
 * Checks the clock that fills the room with items and the weighted draw that picks them. The clock
 * tests set the player's nextAddItemTime, call addNextItem() or onResume() with a time, and
 * compare the room's list and the new due time. The draw tests call getNextItemEntity() on lists
 * of their own, partly with real random numbers and partly with the draw pinned to one value. The
 * fixture writes the item rows before initGame() and then empties the room, so each test starts
 * from no items.
 */
#include "GameStateFixture.h"
#include "Utils/RandomUtil.h"

namespace {

using Row = MasterTables::Row;

class ItemClockTest : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        ASSERT_TRUE(MasterTables::fill(
            sqliteDAO::kTableItem,
            {{{"itemId", "1"}, {"rarity", "N"}, {"baseRate", "100"}},
             {{"itemId", "2"}, {"rarity", "N"}, {"baseRate", "100"}},
             {{"itemId", "5"}, {"rarity", "RE"}, {"baseRate", "10"}},
             {{"itemId", "6"}, {"rarity", "E"}, {"baseRate", "10"}, {"unlock_totalCarePoint", "999999"}},
             {{"itemId", "7"}, {"rarity", "R"}, {"baseRate", "100"}}}));
        initGame();
        room().clearMainSceneItemList();
    }
    void setStage(const Row& values) {
        Row stage = {{"stageId", "3"},           {"talk_max", "3"},
                     {"talk_interval", "600"},   {"tv_max", "5"},
                     {"item_max", "10"},         {"item_Interval_normal", "10"},
                     {"item_Interval_BG", "120"}};
        // The given columns replace the defaults above, so a test names only what it changes.
        for (const auto& [column, value] : values)
            stage[column] = value;
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableStage, {stage}));
        // Initialises the game again after the stage row has changed, then empties the room as
        // SetUp() does.
        initGame();
        room().clearMainSceneItemList();
    }
    // A negative number of seconds makes the item overdue.
    void dueIn(long seconds) {
        changePlayer([&](PlayerEntity& p) { p.nextAddItemTime = now() + seconds; });
    }
    std::vector<int> roomItemIds() const {
        std::vector<int> ids;
        for (const auto& item : room().getMainSceneItemList())
            ids.push_back(item.itemId);
        return ids;
    }
};

TEST_F(ItemClockTest, ResumeAfterTenMinutesAddsOneItemPerBackgroundInterval) {
    dueIn(-600);
    game().onResume(now());
    // Six fits one item at the due time and one more for every further 120 seconds: 600 / 120 = 5.
    EXPECT_EQ(roomItemIds().size(), 6u);
    for (const auto& item : room().getMainSceneItemList()) {
        EXPECT_EQ(item.tag, -1);
        EXPECT_EQ(item.type, 0);
    }
    // After the catch-up the clock goes on at the shorter normal interval of 10 seconds, not the
    // background one.
    EXPECT_EQ(game().getPlayerInfo().nextAddItemTime, now() + 10);
}

TEST_F(ItemClockTest, TheRoomLimitStopsTheCatchUp) {
    setStage({{"item_max", "4"}});
    // The same wait brought six items in the test above; here the limit of 4 ends the catch-up
    // early.
    dueIn(-600);
    EXPECT_TRUE(game().addNextItem(now(), true));
    EXPECT_EQ(room().getMainSceneItemNum(), 4);

    clearLog();
    dueIn(-600);
    game().onResume(now());
    EXPECT_EQ(room().getMainSceneItemNum(), 4);
    EXPECT_TRUE(logged("Can'g AddMainSceneItem"));
    // A full room takes no item, yet the clock still moves on, so the overdue time does not pile
    // up.
    EXPECT_EQ(game().getPlayerInfo().nextAddItemTime, now() + 10);
}

TEST_F(ItemClockTest, SpecialItemsDoNotCountAgainstTheLimit) {
    setStage({{"item_max", "1"}});
    room().addMainSceneItem({1000, 3, 0, 9, 0, 0, 0});
    dueIn(0);
    // With a limit of 1, counting the special item would leave no space. The count of 1 below is
    // the new item alone.
    EXPECT_TRUE(game().addNextItem(now(), false));
    EXPECT_EQ(room().getMainSceneItemNum(), 1);
}

TEST_F(ItemClockTest, AnItemNotYetDueOrAPausedClockAddsNothing) {
    dueIn(5);
    // Kept to show that a refused call leaves the due time as it was.
    const long due = game().getPlayerInfo().nextAddItemTime;
    EXPECT_FALSE(game().addNextItem(now(), false));
    EXPECT_TRUE(logged("elapsedTime < 0: -5.000000"));
    EXPECT_EQ(game().getPlayerInfo().nextAddItemTime, due);

    game().pauseAddNextItem();
    // Pausing sets the due time to 0, which means stopped and not long overdue, so even 1000
    // seconds later nothing is added.
    EXPECT_FALSE(game().addNextItem(now() + 1000, false));
    EXPECT_TRUE(logged("nextAddItemTime"));
    EXPECT_EQ(game().getPlayerInfo().nextAddItemTime, 0);
    game().onResume(now());
    EXPECT_TRUE(room().getMainSceneItemList().empty());
    EXPECT_EQ(game().getPlayerInfo().nextAddItemTime, now() + 10);

    game().pauseAddNextItem();
    game().resumeAddNextItem();
    EXPECT_EQ(game().getPlayerInfo().nextAddItemTime, now() + 10);
    dueIn(3);
    // Resuming starts a full interval only when the clock is paused; a running clock keeps its due
    // time, here 3 seconds away.
    game().resumeAddNextItem();
    EXPECT_EQ(game().getPlayerInfo().nextAddItemTime, now() + 3);
}

TEST_F(ItemClockTest, NoItemsAppearDuringTheTutorial) {
    game().setTutorialPhase(GameData::kTutorialPhaseTalk);
    dueIn(-600);
    EXPECT_FALSE(game().addNextItem(now(), false));
    game().onResume(now());
    EXPECT_TRUE(room().getMainSceneItemList().empty());
    // Unlike a resume after the tutorial, this one leaves the overdue time untouched.
    EXPECT_EQ(game().getPlayerInfo().nextAddItemTime, now() - 600);
}

TEST_F(ItemClockTest, AvailableItemsAreTheCharactersOwnAndTheUnlockedListeners) {
    std::vector<ItemEntity> all;
    // With false as the last argument, item 6 is listed although it is still locked. The call
    // below with true drops it, as the player has not reached its 999999 care points.
    game().getAvailableItemEntityList(3, 1, all, false);
    std::vector<int> ids;
    for (const auto& item : all)
        ids.push_back(item.itemId);
    EXPECT_EQ(ids, (std::vector<int>{1, 5, 6}));

    ids.clear();
    for (const auto& item : game().getAvailableItemEntityList(true))
        ids.push_back(item.itemId);
    EXPECT_EQ(ids, (std::vector<int>{1, 5}));
}

TEST_F(ItemClockTest, AnEmptyChoiceStillFillsASlotWithoutAnItem) {
    // Item 2 is not among the available items, so nothing is left to choose from. The slot is
    // still filled, with an item id of -1.
    ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableItem, {{{"itemId", "2"}, {"rarity", "N"}}}));
    dueIn(0);
    EXPECT_TRUE(game().addNextItem(now(), false));
    EXPECT_EQ(roomItemIds(), std::vector<int>{-1});
}

// Listener items take L percent of the draws whatever the own items' rates add up to. r is uniform
// over 0..100, so the listener between the own items is drawn with probability 20/101 = 19.8 %.
// Over 3000 draws the standard deviation is 0.73 points: the 15..25 % band is about seven of
// them on each side, beyond any flake.
struct ShareCase {
    const char* name;
    // Multiplies the own items' rates, which then add up to 100 or to 10000; the listener's rate
    // stays 1.
    double ownRateScale;
};

class ListenerShareTest : public ItemClockTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(ListenerShareTest, ListenersTakeTheirShareOfTheDraws) {
    const double scale = GetParam().ownRateScale;
    std::vector<ItemEntity> list(4);
    // The own items share 80 of the 100, so rates 40, 35 and 25 weigh 32, 28 and 20 at either
    // scale. Item 1 is drawn for r = 0 to 32 and the listener, item 5, for 33 to 52, which is 20
    // of the 101 values.
    const std::pair<int, double> rows[] = {{1, 40 * scale}, {5, 1}, {2, 35 * scale}, {7, 25 * scale}};
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].itemId = rows[i].first;
        list[i].baseRate = rows[i].second;
        list[i].rarity = rows[i].first == 5 ? "E" : "N";
    }
    constexpr int kDraws = 3000;
    int listener = 0, none = 0;
    for (int i = 0; i < kDraws; ++i) {
        ItemEntity out;
        // A draw that finds nothing leaves the entity as it was, so -1 marks it.
        out.itemId = -1;
        game().getNextItemEntity(list, out);
        listener += out.itemId == 5;
        none += out.itemId == -1;
    }
    // The bounds are 450 and 750 draws, around an expected 594.
    EXPECT_GT(listener, kDraws * 15 / 100);
    EXPECT_LT(listener, kDraws * 25 / 100);
    // r = 100 comes up about 30 times in 3000 draws, well under this limit of 90.
    EXPECT_LT(none, kDraws * 3 / 100);  // only r = 100 may run past the last item
}

INSTANTIATE_TEST_SUITE_P(OwnRates, ListenerShareTest,
                         ::testing::Values(ShareCase{"Hundred", 1}, ShareCase{"TenThousand", 100}),
                         [](const auto& info) { return std::string(info.param.name); });

ItemEntity candidate(int itemId, double baseRate, const char* rarity = "N") {
    ItemEntity item;
    item.itemId = itemId;
    item.baseRate = baseRate;
    item.rarity = rarity;
    return item;
}

// The ends of the draw pinned: listeners ("E") take L = 20 of the 0..100, and a walk that stops
// at c <= 0 would take a weightless item at r = 0.
TEST_F(ItemClockTest, TheEndsOfTheDrawNeverReachAnItemWithoutWeight) {
    struct Case {
        const char* name;
        std::vector<ItemEntity> list;
        int r;
        int drawn;  // -1: nothing
    };
    // With item 5 first, the listeners take r = 0 to 20 and the own items start at 21. When all
    // the own rates are 0, r = 100 lies beyond the listeners' share and nothing is drawn.
    const std::vector<Case> cases = {
        {"r = 0 passes over a first item of rate 0", {candidate(1, 0), candidate(2, 100)}, 0, 2},
        {"r = 0 passes over own items whose rates sum to 0",
         {candidate(1, 0), candidate(2, 0), candidate(5, 10, "E")},
         0,
         5},
        {"r = 0 passes over listeners whose rates sum to 0", {candidate(5, 0, "E"), candidate(2, 100)}, 0, 2},
        {"r = 0 takes the first weighted item", {candidate(1, 40), candidate(2, 60)}, 0, 1},
        {"r = 100 takes the last item when the weights fill 100",
         {candidate(1, 40), candidate(2, 35), candidate(7, 25)},
         100,
         7},
        {"r = 100 stops before a last item of rate 0",
         {candidate(1, 40), candidate(2, 60), candidate(7, 0)},
         100,
         2},
        {"r = 20 is the listeners' last draw", {candidate(5, 10, "E"), candidate(1, 100)}, 20, 5},
        {"r = 21 is the own items' first", {candidate(5, 10, "E"), candidate(1, 100)}, 21, 1},
        {"r = 100 beyond the listeners' share of own items of rate 0",
         {candidate(1, 0), candidate(5, 10, "E")},
         100,
         -1},
        {"every rate 0", {candidate(1, 0), candidate(5, 0, "E")}, 0, -1},
        {"r = 100 reaches the last of twelve equal shares that round below 100",
         [] {
             // Each share is 100 / 12 = 8.33..., and the twelve rounded shares can add up to
             // slightly less than 100. Only the last item has id 2, so the result shows that r =
             // 100 still reached it.
             std::vector<ItemEntity> twelve(11, candidate(1, 1));
             twelve.push_back(candidate(2, 1));
             return twelve;
         }(),
         100, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // r is copied into the lambda because the source stays installed after this pass of the
        // loop.
        BKUtils::RandomUtil::setDrawPercentSource([r = c.r] { return r; });
        ItemEntity out;
        out.itemId = -1;
        game().getNextItemEntity(c.list, out);
        EXPECT_EQ(out.itemId, c.drawn);
    }
}

TEST_F(ItemClockTest, TheChosenItemComesWithItsFullRow) {
    std::vector<ItemEntity> list(1);
    list[0].itemId = 2;
    // The list gives rate 1 and no rarity, so the "N" and the 100 expected below can only come
    // from the item's row in the master table.
    list[0].baseRate = 1;
    ItemEntity out;
    game().getNextItemEntity(list, out);
    EXPECT_EQ(out.itemId, 2);
    EXPECT_EQ(out.rarity, "N");
    EXPECT_DOUBLE_EQ(out.baseRate, 100);

    ItemEntity untouched;
    untouched.itemId = 42;
    // An empty list must leave the caller's entity unchanged.
    game().getNextItemEntity({}, untouched);
    EXPECT_EQ(untouched.itemId, 42);
}

}  // namespace
