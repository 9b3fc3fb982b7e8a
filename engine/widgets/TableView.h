#pragma once
// A scroll view of cells in one row (horizontal) or one column (vertical).
//
// A data source tells how many cells there are, how large each is and makes the
// cell at an index; the table asks for a cell only while it is in view. A cell
// that leaves the view is taken out of the table and kept for dequeueCell(), so
// cells out of view are never drawn. A vertical table fills from the top (cell 0
// at the top) or from the bottom. A tap on a cell (a touch that did not drag)
// goes to the delegate, which also hears of every scroll.
#include <vector>

#include "engine/base/Object.h"
#include "engine/widgets/ScrollView.h"

namespace eng {

class TableView;

class TableViewCell : public Node {
public:
    static constexpr long INVALID_INDEX = -1;
    static TableViewCell* create();
    long getIdx() const { return idx_; }
    void setIdx(long idx) { idx_ = idx; }
    // Forgets the index; the table calls it when the cell leaves the view.
    void reset() { idx_ = INVALID_INDEX; }

private:
    long idx_ = INVALID_INDEX;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
    // The size of the cell at `idx`; by default cellSizeForTable for every cell.
    virtual Size tableCellSizeForIndex(TableView* table, long idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return Size::ZERO;
    }
    // A new or dequeued cell for `idx` (autoreleased); null leaves the place empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    void scrollViewDidScroll(ScrollView* view) override { (void)view; }
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    // Not retained: the data source is usually the layer that holds the table.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    using ScrollView::init;
    bool init(TableViewDataSource* dataSource, const Size& viewSize);
    ~TableView() override;

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    // Also the scroll view's delegate. Not retained.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }
    void setVerticalFillOrder(VerticalFillOrder order) { fillOrder_ = order; }
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Asks the data source again for the count, the sizes and the cells in view.
    // The first load starts at cell 0; later loads keep the offset, within range.
    void reloadData();
    long numberOfCells() const { return static_cast<long>(cellStarts_.empty() ? 0 : cellStarts_.size() - 1); }
    // The cell at `idx` while it is in view, else null.
    TableViewCell* cellAtIndex(long idx) const;
    // A cell that left the view, for the data source to fill again; null when none.
    TableViewCell* dequeueCell();
    // The bottom-left corner of cell `idx` in the container.
    Vec2 offsetFromIndex(long idx) const;
    // The cell whose place holds `point` (container coordinates), or INVALID_INDEX.
    long indexFromOffset(const Vec2& point) const;

protected:
    void onScroll() override;
    void onTapped(Touch* touch) override;

private:
    bool isHorizontal() const { return getDirection() == Direction::HORIZONTAL; }
    Size cellSize(long idx) const;
    // The distance of `point` from the start edge along the row or column.
    float distanceAlong(const Vec2& point) const;
    void updateCellsInView();
    void moveToQueue(TableViewCell* cell);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TOP_DOWN;
    // cellStarts_[i] is the start edge of cell i along the row or column;
    // the last entry is the end of the last cell.
    std::vector<float> cellStarts_;
    std::vector<TableViewCell*> cellsInView_;  // held by the container
    std::vector<RefPtr<TableViewCell>> reusable_;
    bool loaded_ = false;
};

}  // namespace eng
