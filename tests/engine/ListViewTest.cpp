/*
 * Scrolls and taps a list of rows through simulated touches and checks which rows are selected and
 * how far the content moved. The fixture's listener collects the index at each end of a selection,
 * and every row has a click listener of its own, so list selection and row clicks can be told
 * apart. A drag scrolls and selects nothing, while a tap selects the row under it at the current
 * offset.
 */
#include <engine/ListView.h>
#include <engine/Scene.h>

#include "AssetFixture.h"

namespace {

using engine::ListView;
using engine::TouchPhase;
using engine::Vec2;

// A 300×200 list at the origin with five 60-high rows 10 apart: 340 of content, so it scrolls
// by up to 140. Row 0 is at the top (y 140–200).
class ListViewTest : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        engine::Scene* scene = runScene();
        list = ListView::create();
        list->setContentSize(engine::Size(300, 200));
        list->setItemsMargin(10);
        list->setTouchEnabled(true);
        scene->addChild(list);
        list->addEventListener([this](engine::Ref*, ListView::EventType type) {
            // Other event types are ignored, so one tap adds one index and not one for each phase
            // of the selection.
            if (type == ListView::EventType::ON_SELECTED_ITEM_END)
                selections.push_back(list->getCurSelectedIndex());
        });
    }
    // With touchable rows the touch lands on the row itself, and the list still has to see it to
    // select and scroll.
    void addRows(bool touchable) {
        for (int i = 0; i < 5; ++i) {
            engine::Layout* row = engine::Layout::create();
            row->setContentSize(engine::Size(280, 60));
            row->setTouchEnabled(touchable);
            row->addClickEventListener([this, i](engine::Ref*) { rowClicks.push_back(i); });
            list->pushBackCustomItem(row);
        }
    }
    // Two moves, one halfway and one at the end, make the list add up steps rather than see a
    // single jump.
    void drag(Vec2 from, Vec2 to) {
        touch(TouchPhase::Began, from);
        touch(TouchPhase::Moved, (from + to) * 0.5f);
        touch(TouchPhase::Moved, to);
        touch(TouchPhase::Ended, to);
    }

    // The scene keeps the list alive; this is a plain pointer for the tests.
    ListView* list = nullptr;
    std::vector<long> selections;
    std::vector<int> rowClicks;
};

TEST_F(ListViewTest, RowsStackFromTheTopWithTheMargin) {
    addRows(false);
    // Five rows of 60 and four gaps of 10 make 340; less the 200 of the view leaves 140.
    EXPECT_EQ(list->getMaxScrollOffset(), 140);
    // The top row spans 140 to 200, so its centre is 170; the next is 60 + 10 lower, at 100.
    EXPECT_EQ(list->getItem(0)->getWorldPosition().y, 170);  // the row's centre: rows anchor in the middle
    EXPECT_EQ(list->getItem(1)->getWorldPosition().y, 100);
    EXPECT_EQ(list->getIndex(list->getItem(3)), 3);
}

TEST_F(ListViewTest, TapSelectsARowAndDragScrollsWithoutSelecting) {
    for (bool touchableRows : {false, true}) {
        SCOPED_TRACE(touchableRows ? "rows take touches" : "plain rows");
        // Each pass starts from an empty, unscrolled list, or the second would begin with the
        // first one's rows and its offset of 60.
        list->removeAllItems();
        list->scrollTo(0);
        selections.clear();
        addRows(touchableRows);

        tapAt({150, 170});
        EXPECT_EQ(selections, (std::vector<long>{0}));
        EXPECT_EQ(list->getTouchBeganPosition(), Vec2(150, 170));

        // Dragging up by 60 scrolls by 60. The touch starts on row 1, which would be selected if
        // the drag counted as a tap.
        drag({150, 100}, {150, 160});
        EXPECT_EQ(selections, (std::vector<long>{0}));
        EXPECT_EQ(list->getScrollOffset(), 60);

        tapAt({150, 185});  // row 1 now spans 130–190
        EXPECT_EQ(selections, (std::vector<long>{0, 1}));
    }
}

TEST_F(ListViewTest, ScrollingStopsAtTheEnds) {
    addRows(false);
    drag({150, 20}, {150, 190});
    // Each drag covers 170, more than the whole range of 140, and the repeat pushes against an end
    // already reached. The way back does the same with 180.
    drag({150, 20}, {150, 190});
    EXPECT_EQ(list->getScrollOffset(), 140);
    drag({150, 190}, {150, 10});
    drag({150, 190}, {150, 10});
    EXPECT_EQ(list->getScrollOffset(), 0);
}

TEST_F(ListViewTest, RowsOutsideTheViewTakeNoTouches) {
    addRows(true);
    list->scrollTo(60);  // row 0 now lies above the view, at 200–260
    // This point is inside row 0 but above the list's top edge at 200, so the row must not react.
    tapAt({150, 230});
    EXPECT_TRUE(rowClicks.empty());
    EXPECT_TRUE(selections.empty());
    // Row 1 spans 130 to 190 after the scroll, so 150 hits it and both the row and the list report
    // it.
    tapAt({150, 150});
    EXPECT_EQ(rowClicks, (std::vector<int>{1}));
    EXPECT_EQ(selections, (std::vector<long>{1}));
}

TEST_F(ListViewTest, ShortListsDoNotScroll) {
    engine::Layout* row = engine::Layout::create();
    row->setContentSize(engine::Size(280, 60));
    list->pushBackCustomItem(row);
    drag({150, 100}, {150, 190});
    EXPECT_EQ(list->getScrollOffset(), 0);
    EXPECT_TRUE(selections.empty());
    // An index of -1 means nothing has been selected yet.
    EXPECT_EQ(list->getCurSelectedIndex(), -1);
}

}  // namespace
