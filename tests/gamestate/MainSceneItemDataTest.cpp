/*
 * Checks how the room's item list is written to JSON and read back. The tests fill the singleton
 * through addMainSceneItem() or hand it literal JSON, then compare the list, the serialized text
 * and the log. Loading replaces what the list held: an unusable entry is skipped with a log line,
 * a syntax error leaves the list empty, and a list beyond its bound keeps its leading entries.
 */
#include <vector>

#include "Data/MainSceneItemData.h"
#include "EngineFixture.h"

namespace {

class MainSceneItemDataTest : public EngineFixture {
protected:
    // Bound while the fixture is constructed, before SetUp() runs, so it is right only as long as
    // the same instance lives through the whole test.
    MainSceneItemData& list = *MainSceneItemData::getInstance();
};

TEST_F(MainSceneItemDataTest, WritesTheSavedFormAndReadsItBack) {
    list.addMainSceneItem({1000, 0, 0, 3, 320, 100.5f, 1036});
    list.addMainSceneItem({1001, 2, 12, 9, 10, 20, 1116});
    const std::string json = list.serializeMainSceneItemList();
    // The first 100 characters reach exactly through the first entry and its comma. Numbers are
    // written as strings, positions with six decimals.
    EXPECT_EQ(
        json.substr(0, 100),
        R"([{"tag":"1000","type":"0","rId":"0","itemId":"3","x":"320.000000","y":"100.500000","ZOrder":"1036"},)");
    list.parseMainSceneItemList(json);
    ASSERT_EQ(list.getMainSceneItemList().size(), 2u);
    EXPECT_EQ(list.getMainSceneItemList()[1].rId, 12);
    EXPECT_FLOAT_EQ(list.getMainSceneItemList()[0].y, 100.5f);
    // The count is not the list's length: with one entry of type 0 and one of type 2 it is 1.
    EXPECT_EQ(list.getMainSceneItemNum(), 1);
    EXPECT_TRUE(list.hasMainSceneItem(MainSceneItemData::kType(2), 12));
}

TEST_F(MainSceneItemDataTest, OlderListsWithoutTypeAndRouteLoad) {
    list.parseMainSceneItemList(R"([{"tag":"1005","itemId":"2","x":"1.0","y":"2.0","ZOrder":"9"}])");
    ASSERT_EQ(list.getMainSceneItemList().size(), 1u);
    EXPECT_EQ(list.getMainSceneItemList()[0].type, 0);
    EXPECT_EQ(list.getMainSceneItemList()[0].rId, 0);
}

TEST_F(MainSceneItemDataTest, BrokenEntriesAreSkippedAndASyntaxErrorEmptiesTheRoom) {
    // Four of the five elements are dropped, with one log line for each: the first lacks itemId,
    // the second has an array there, the third has an object as rId, and the bare 7 is no object.
    // Tag 4 is kept although it has neither type nor rId, since those two may be missing.
    list.parseMainSceneItemList(R"([{"tag":"1","x":"1","y":"1","ZOrder":"1"},)"
                                R"({"tag":"2","itemId":["x"],"x":"1","y":"1","ZOrder":"1"},)"
                                R"({"tag":"3","itemId":"4","x":"1","y":"1","ZOrder":"1","rId":{}},)"
                                R"({"tag":"4","itemId":"4","x":"1","y":"1","ZOrder":"1"}, 7])");
    ASSERT_EQ(list.getMainSceneItemList().size(), 1u);
    EXPECT_EQ(list.getMainSceneItemList()[0].tag, 4);
    EXPECT_EQ(countLogged("skipping"), 4);

    list.parseMainSceneItemList(R"([{"tag":1e999}])");
    EXPECT_TRUE(list.getMainSceneItemList().empty());

    list.parseMainSceneItemList(R"([{"tag":"1", )");
    EXPECT_TRUE(list.getMainSceneItemList().empty());
    EXPECT_TRUE(logged("syntax error at line 1 near: "));
}

// A position the room cannot hold would be drawn nowhere and saved back as "inf" for good.
TEST_F(MainSceneItemDataTest, AnEntryPlacedBeyondTheRoomOrAtNoNumberIsSkipped) {
    struct Case {
        const char* x;
        const char* y;
        const char* z;
        bool kept;
    };
    // The limit is 100000 either way and includes its ends. The smallest int is a case of its own
    // because negating it overflows, so a check by absolute value could let it through.
    const Case cases[] = {
        {"1e308", "1", "1", false},
        {"inf", "1", "1", false},
        {"1", "nan", "1", false},
        {"1", "-inf", "1", false},
        {"1", "1", "1e308", false},
        {"100000.5", "1", "1", false},
        {"1", "-100001", "1", false},
        {"1", "1", "-2147483648", false},
        {"100000", "-100000", "-100000", true},
        {"320.000000", "100.5", "1036", true},
    };
    for (const auto& c : cases) {
        const std::string json = std::string(R"([{"tag":"1","itemId":"3","x":")") + c.x + R"(","y":")" + c.y +
                                 R"(","ZOrder":")" + c.z + R"("}])";
        clearLog();
        list.parseMainSceneItemList(json);
        EXPECT_EQ(list.getMainSceneItemList().size(), c.kept ? 1u : 0u) << json;
        EXPECT_EQ(countLogged("position or z-order is not a finite number within"), c.kept ? 0 : 1) << json;
        EXPECT_EQ(list.serializeMainSceneItemList().find("inf"), std::string::npos) << json;
    }
    // Unquoted numbers meet the same limit: 1e308 is a valid double but too large for a float.
    list.parseMainSceneItemList(R"([{"tag":"1","itemId":"3","x":1e308,"y":1,"ZOrder":1}])");
    EXPECT_TRUE(list.getMainSceneItemList().empty());
}

TEST_F(MainSceneItemDataTest, RemovingATagKeepsTheOrderOfTheRest) {
    // Tag 1000 is in the list twice, and one call removes both entries.
    for (int tag : {1000, 1001, 1000, 1002})
        list.addMainSceneItem({tag, 0, 0, 1, 0, 0, 0});
    list.removeMainSceneItem(1000);
    auto rest = list.getMainSceneItemList();
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0].tag, 1001);
    EXPECT_EQ(rest[1].tag, 1002);
    EXPECT_FALSE(list.hasMainSceneItem(1000));
}

// Commas inside entries and their strings do not end an entry; a list is cut after its bound.
TEST_F(MainSceneItemDataTest, AListLongerThanItsBoundLoadsItsFirstEntries) {
    for (int tag = 0; tag < 2500; ++tag)
        list.addMainSceneItem({tag, 0, 0, tag, 1, 2, 3});
    const std::string saved = list.serializeMainSceneItemList();
    list.parseMainSceneItemList(saved);
    auto loaded = list.getMainSceneItemList();
    ASSERT_EQ(loaded.size(), MainSceneItemData::kMinimumListBound);
    EXPECT_EQ(loaded.front().tag, 0);
    EXPECT_EQ(loaded.back().tag, 999);
    EXPECT_EQ(countLogged("the saved room holds more than 1000 items"), 1);

    struct Case {
        const char* json;
        std::size_t bound;
        std::vector<int> tags;
    };
    // The first list is exactly as long as its bound and is not cut. In the second, brackets and
    // commas inside values must not be taken for the end of an entry. In the third, the text after
    // the bound is broken but never parsed; otherwise the syntax error would empty the list.
    const Case cases[] = {
        {R"([{"tag":"1","itemId":"1","x":"1","y":"1","ZOrder":"1"},{"tag":"2","itemId":"1","x":"1","y":"1","ZOrder":"1"}])",
         2,
         {1, 2}},
        {R"( [{"tag":"1","itemId":["a,b",{"c":[1,2]}],"x":"1","y":"1","ZOrder":"1"},)"
         R"({"tag":"2","itemId":"1","x":"1","y":"1","ZOrder":"1","rId":"7,]\","}, {"tag":"3"}])",
         2,
         {2}},
        {R"([{"tag":"1","itemId":"1","x":"1","y":"1","ZOrder":"1"}, this is no JSON)", 1, {1}},
    };
    for (const auto& c : cases) {
        list.parseMainSceneItemList(c.json, c.bound);
        std::vector<int> tags;
        for (const auto& item : list.getMainSceneItemList())
            tags.push_back(item.tag);
        EXPECT_EQ(tags, c.tags) << c.json;
    }
}

}  // namespace
