/*
 * Drives a scrolling table with simulated touches and frames and checks which cells it holds,
 * where they stand and what it reports. One Cells object is both data source and delegate:
 * makeTable hooks it up, and the tests then scroll, drag or tap and read back its counters and
 * lists. The layer under the table counts the touches that get past it. The count, size and
 * missing index are changed before reloadData, which lays the cells out from them.
 */
#include <algorithm>
#include <set>
#include <vector>

#include "tests/engine/TestPictures.h"
#include "tests/support/EngineTest.h"

using namespace eng;

namespace {

// Cells of a fixed size; dequeues before it makes a new cell, and records
// what the table told it.
struct Cells : TableViewDataSource, TableViewDelegate {
    long count = 7;
    Size size{220, 250};
    long missing = -1;  // the index it has no cell for
    int made = 0, reused = 0;
    std::vector<long> touched;
    std::vector<float> scrolls;  // the x (horizontal) or y offset of every report
    bool horizontal = true;

    long numberOfCellsInTableView(TableView*) override { return count; }
    Size cellSizeForTable(TableView*) override { return size; }
    TableViewCell* tableCellAtIndex(TableView* table, long idx) override {
        if (idx == missing) return nullptr;
        if (TableViewCell* cell = table->dequeueCell()) {
            ++reused;
            return cell;
        }
        ++made;
        return TableViewCell::create();
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void scrollViewDidScroll(ScrollView* view) override {
        scrolls.push_back(horizontal ? view->getContentOffset().x : view->getContentOffset().y);
    }
};

// A set hides the order, and also an index held twice. The cast is unchecked: it relies on the
// container having no children but cells.
std::set<long> indexesInView(const TableView* table) {
    std::set<long> indexes;
    for (const Node* child : table->getContainer()->getChildren())
        indexes.insert(static_cast<const TableViewCell*>(child)->getIdx());
    return indexes;
}

// A table like the main menu's: 990 x 250 at (130, 75), seven cells of 220 x 250.
// In top-left coordinates it spans x 130..1120 and y 475..725.
class TableViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = Layer::create();
        runScene(layer);
        // The table is added as a child of this layer and so is asked first; the count goes up
        // only for touches that it lets through.
        auto* listener = EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) { ++layerTouches; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    }

    TableView* makeTable(ScrollView::Direction direction, const Size& viewSize, const Vec2& position) {
        cells.horizontal = direction == ScrollView::Direction::HORIZONTAL;
        TableView* table = TableView::create(&cells, viewSize);
        table->setDirection(direction);
        table->setDelegate(&cells);
        table->setPosition(position);
        layer->addChild(table);
        table->reloadData();
        return table;
    }
    TableView* menuTable() { return makeTable(ScrollView::Direction::HORIZONTAL, Size(990, 250), Vec2(130, 75)); }

    Layer* layer = nullptr;
    Cells cells;
    int layerTouches = 0;
};

TEST_F(TableViewTest, OnlyCellsInViewAreInTheTableAndLeftCellsAreReused) {
    TableView* table = menuTable();
    EXPECT_EQ(indexesInView(table), (std::set<long>{0, 1, 2, 3, 4}));
    EXPECT_EQ(cells.made, 5);
    EXPECT_EQ(table->getContainerSize(), Size(1540, 250));
    EXPECT_EQ(table->minContainerOffset(), Vec2(-550, 0));
    EXPECT_EQ(table->cellAtIndex(3)->convertToWorldSpace(Vec2::ZERO), Vec2(130 + 660, 75));

    struct Case {
        float offset;
        std::set<long> inView;
    };
    // At offset -x the view shows x..x+990 of the row. At -660 cell 2, which spans 440..660, only
    // touches the edge and is out; at -219 one point of cell 0 is left and cell 5 has begun at
    // 1100, so six cells are needed.
    const Case cases[] = {
        {-500, {2, 3, 4, 5, 6}},  // 500..1490: cells 0 and 1 have left
        {-550, {2, 3, 4, 5, 6}},
        {-660, {3, 4, 5, 6}},     // past the end, as an arrow may scroll it
        {-219, {0, 1, 2, 3, 4, 5}},
        {0, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        table->setContentOffset(Vec2(c.offset, 0));
        EXPECT_EQ(indexesInView(table), c.inView) << "offset " << c.offset;
        for (long idx : c.inView) EXPECT_EQ(table->cellAtIndex(idx)->getPosition(), Vec2(220.0f * idx, 0));
    }
    EXPECT_GT(cells.reused, 0);
    // From -660 to -219 cells 0, 1 and 2 come in while only two cells are spare, the one left over
    // and the one that showed cell 6, so a sixth is made.
    EXPECT_EQ(cells.made, 6);  // never more cells than were in view at once
}

TEST_F(TableViewTest, VerticalTablesFillFromTheTopOrFromTheBottom) {
    cells.count = 10;
    cells.size = Size(200, 100);
    for (const auto order : {TableView::VerticalFillOrder::TOP_DOWN, TableView::VerticalFillOrder::BOTTOM_UP}) {
        auto* table = TableView::create(&cells, Size(200, 300));
        table->setDirection(ScrollView::Direction::VERTICAL);
        table->setVerticalFillOrder(order);
        table->setPosition(Vec2(50, 100));
        layer->addChild(table);
        table->reloadData();
        const bool fromTop = order == TableView::VerticalFillOrder::TOP_DOWN;
        // Ten cells of 100 in a view of 300 leave 700 to scroll. Top down, cell 0 sits at 900 in
        // the container, and 900 - 700 + 100 puts it at 300; bottom up it sits at 0 and lands on
        // 100.
        EXPECT_EQ(indexesInView(table), (std::set<long>{0, 1, 2}));
        // Cell 0 is the top or the bottom hundred points of the view.
        const Vec2 cell0 = table->cellAtIndex(0)->convertToWorldSpace(Vec2::ZERO);
        EXPECT_EQ(cell0, Vec2(50, fromTop ? 300 : 100));
        EXPECT_EQ(table->getContentOffset(), Vec2(0, fromTop ? -700 : 0));
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, TheFingerDragsAlongTheRowBetweenItsEnds) {
    TableView* table = menuTable();
    touchBegan(500, 600);
    touchMoved(495, 597);  // under the drag threshold: still a tap
    EXPECT_EQ(table->getContentOffset(), Vec2::ZERO);
    // The distance counts from the last point, 495, not from where the touch began: 400 - 495 =
    // -95.
    touchMoved(400, 560);
    EXPECT_EQ(table->getContentOffset(), Vec2(-95, 0));  // only along the row
    // Another 1300 points would lead to -1395; the drag stops at the end of the row.
    touchMoved(-900, 560);
    EXPECT_EQ(table->getContentOffset(), Vec2(-550, 0));
    touchEnded(-900, 560);
    touchBegan(300, 600);
    touchMoved(2000, 600);
    touchEnded(2000, 600);
    EXPECT_EQ(table->getContentOffset(), Vec2::ZERO);
    EXPECT_TRUE(cells.touched.empty());  // drags are not taps
    EXPECT_EQ(cells.scrolls.back(), 0);
    EXPECT_GE(cells.scrolls.size(), 4u);
    EXPECT_EQ(layerTouches, 0);  // touches in the view stop there
}

TEST_F(TableViewTest, APagedTableSettlesOnTheNearestPageAfterADrag) {
    cells.size = Size(990, 250);  // one cell per page
    cells.count = 3;
    TableView* table = menuTable();
    table->setPagingEnabled(true);
    struct Case {
        float fingerTravel;
        float page;
    };
    // Pages are 990 wide, so the turning point is 495: 400 falls back to page 0 and 600 goes on to
    // -990. 1500 is just over one and a half pages and settles on the third, -1980, which is also
    // the lowest offset and stops -3000.
    const Case cases[] = {{-400, 0}, {-600, -990}, {-1500, -1980}, {-3000, -1980}, {1500, 0}};
    for (const Case& c : cases) {
        table->setContentOffset(Vec2::ZERO);
        touchBegan(1000, 600);
        touchMoved(990, 600);
        touchMoved(990 + c.fingerTravel / 2, 600);
        touchMoved(990 + c.fingerTravel, 600);
        touchEnded(990 + c.fingerTravel, 600);
        advance(ScrollView::PAGE_SETTLE_SECONDS + 0.05);
        EXPECT_EQ(table->getContentOffset(), Vec2(c.page, 0)) << "travel " << c.fingerTravel;
    }
}

TEST_F(TableViewTest, ATapReportsTheCellUnderTheFingerAndOutsideGoesOn) {
    TableView* table = menuTable();
    // Ten points into the second place of the view. The same spot is cell 1 at offset 0 and cell 2
    // once the row has moved by 220.
    tapAt(130 + 220 + 10, 500);
    table->setContentOffset(Vec2(-220, 0));
    tapAt(130 + 220 + 10, 500);
    EXPECT_EQ(cells.touched, (std::vector<long>{1, 2}));
    tapAt(300, 300);   // above the table
    tapAt(1150, 600);  // right of the view, where cell 5 would be without the clip
    EXPECT_EQ(cells.touched.size(), 2u);
    EXPECT_EQ(layerTouches, 2);
}

TEST_F(TableViewTest, AButtonInACellTakesItsTouchOnlyWhereItCanBeSeen) {
    addTestPicture(dataDirectory(), "wide.png", 220, 250);
    TableView* table = menuTable();
    int presses = 0;
    auto* button = MenuItemImage::create("wide.png", "wide.png", [&presses](Object*) { ++presses; });
    // With its corner at the cell's corner, the picture of 220 x 250 covers the whole cell, also
    // the part beyond the view.
    button->setAnchorPoint(Vec2::ZERO);
    Menu* menu = Menu::createWithItem(button);
    menu->setPosition(Vec2::ZERO);
    table->cellAtIndex(4)->addChild(menu);  // cell 4 spans x 1010..1230, the view ends at 1120
    tapAt(1050, 600);
    tapAt(1150, 600);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(cells.touched.empty());  // the button's touch never reached the table
}

TEST_F(TableViewTest, AScrollOverADurationReportsEveryFrameAndEndsExactlyThere) {
    TableView* table = menuTable();
    // Drops the reports made while the table was set up, so that the list holds this scroll alone.
    cells.scrolls.clear();
    // -660 lies beyond the drag limit of -550 and is still reached: a scroll set by code isn't
    // held to it.
    table->setContentOffsetInDuration(Vec2(-660, 0), 0.2f);
    advance(0.1);
    const float halfway = table->getContentOffset().x;
    EXPECT_LT(halfway, 0);
    EXPECT_GT(halfway, -660);
    touchBegan(600, 600);  // the finger does not drag a scroll under way
    touchMoved(900, 600);
    advance(0.15);
    touchEnded(900, 600);
    EXPECT_FALSE(table->isScrollAnimating());
    EXPECT_EQ(table->getContentOffset(), Vec2(-660, 0));
    EXPECT_EQ(cells.scrolls.back(), -660);
    EXPECT_GE(cells.scrolls.size(), 12u);  // one report per frame of 1/60 s
    EXPECT_TRUE(std::is_sorted(cells.scrolls.rbegin(), cells.scrolls.rend()));
}

TEST_F(TableViewTest, CellsAreDrawnOnlyInsideTheView) {
    TableView* table = menuTable();
    auto* picture = Sprite::create();
    table->cellAtIndex(4)->addChild(picture);
    // Without this flag the test would pass if the picture were missing from the draw list.
    bool pictureDrawn = false;
    for (const DrawItem& item : buildDrawList(Director::getInstance()->getRunningScene())) {
        if (item.node != picture) continue;
        pictureDrawn = true;
        EXPECT_TRUE(item.clipped);
        EXPECT_EQ(item.clip, Rect(130, 75, 990, 250));
    }
    EXPECT_TRUE(pictureDrawn);
}

TEST_F(TableViewTest, ADataSourceWithNoCellsOrAMissingCellLeavesThePlaceEmpty) {
    cells.count = -3;
    // A negative count is treated as none, and the container keeps the size of the view.
    TableView* table = menuTable();
    EXPECT_TRUE(indexesInView(table).empty());
    EXPECT_EQ(table->getContainerSize(), Size(990, 250));
    cells.count = 3;
    cells.missing = 1;
    table->reloadData();
    EXPECT_EQ(indexesInView(table), (std::set<long>{0, 2}));
    // The place of cell 1, 350..570 across the screen, stays empty instead of closing up, so cell
    // 2 keeps its own.
    tapAt(130 + 220 + 10, 500);
    tapAt(130 + 660 + 10, 500);  // past the last cell
    EXPECT_TRUE(cells.touched.empty());
}

}  // namespace
