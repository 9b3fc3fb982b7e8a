/*
 * Cells are laid end to end by running totals of their sizes, and only those whose span overlaps
 * the view are kept in the container. reloadData() rebuilds the totals, sizes the container and
 * sets the offset; that reports a scroll, and onScroll() then swaps cells in and out. Spans are
 * distances from the start edge, while cells are placed at container points, and distanceAlong()
 * and offsetFromIndex() convert between the two. A change of data source, direction or fill order
 * needs a reloadData() to take full effect.
 */
#include "engine/widgets/TableView.h"

#include <algorithm>

#include "engine/events/Touch.h"

namespace eng {

TableViewCell* TableViewCell::create() { return createAutoreleased<TableViewCell>(); }

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    return createAutoreleased<TableView>(dataSource, viewSize);
}

bool TableView::init(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!ScrollView::init(viewSize, nullptr)) return false;
    dataSource_ = dataSource;
    setDirection(Direction::VERTICAL);
    return true;
}

TableView::~TableView() = default;

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

// Needs an index from 0 to numberOfCells() - 1, as it also reads the entry after it.
Size TableView::cellSize(long idx) const {
    const float along = cellStarts_[static_cast<std::size_t>(idx) + 1] - cellStarts_[static_cast<std::size_t>(idx)];
    const Size& view = getViewSize();
    return isHorizontal() ? Size(along, view.height) : Size(view.width, along);
}

void TableView::reloadData() {
    // Walks a copy, because moveToQueue() erases from cellsInView_.
    for (TableViewCell* cell : std::vector<TableViewCell*>(cellsInView_)) moveToQueue(cell);
    cellsInView_.clear();

    // The data source is outside code: a negative count or size counts as none.
    const long count = dataSource_ ? std::max(0L, dataSource_->numberOfCellsInTableView(this)) : 0;
    // Sizes 40, 0 and 60 give the starts 0, 40, 40, 100: one entry more than there are cells.
    cellStarts_.assign(1, 0.0f);
    for (long i = 0; i < count; ++i) {
        const Size size = dataSource_->tableCellSizeForIndex(this, i);
        const float along = std::max(0.0f, isHorizontal() ? size.width : size.height);
        cellStarts_.push_back(cellStarts_.back() + along);
    }
    const Size& view = getViewSize();
    const float total = cellStarts_.back();
    // At least as large as the view, so a short top-down table still hangs from the top: one cell
    // of 40 in a view of 300 lies at y = 260.
    setContainerSize(isHorizontal() ? Size(std::max(total, view.width), view.height)
                                    : Size(view.width, std::max(total, view.height)));

    Vec2 offset = getContentOffset();
    if (!loaded_) {
        const bool fromTop = !isHorizontal() && fillOrder_ == VerticalFillOrder::TOP_DOWN;
        offset = fromTop ? Vec2(0, minContainerOffset().y) : Vec2::ZERO;
        loaded_ = true;
    }
    const Vec2 low = minContainerOffset(), high = maxContainerOffset();
    // A table that has shrunk may have left the old offset beyond its new end.
    offset = Vec2(std::min(std::max(offset.x, low.x), high.x), std::min(std::max(offset.y, low.y), high.y));
    setContentOffset(offset);  // reports the scroll, which fills the view
}

float TableView::distanceAlong(const Vec2& point) const {
    if (isHorizontal()) return point.x;
    if (fillOrder_ == VerticalFillOrder::TOP_DOWN) return getContainerSize().height - point.y;
    return point.y;
}

// An index out of range gives zero, which can also be a real cell's corner.
Vec2 TableView::offsetFromIndex(long idx) const {
    if (idx < 0 || idx >= numberOfCells()) return Vec2::ZERO;
    const float start = cellStarts_[static_cast<std::size_t>(idx)];
    if (isHorizontal()) return {start, 0};
    if (fillOrder_ == VerticalFillOrder::TOP_DOWN)
        return {0, getContainerSize().height - start - cellSize(idx).height};
    return {0, start};
}

long TableView::indexFromOffset(const Vec2& point) const {
    const float across = isHorizontal() ? point.y : point.x;
    const float acrossSize = isHorizontal() ? getViewSize().height : getViewSize().width;
    const float along = distanceAlong(point);
    if (across < 0 || across > acrossSize || numberOfCells() == 0) return TableViewCell::INVALID_INDEX;
    if (along < 0 || along >= cellStarts_.back()) return TableViewCell::INVALID_INDEX;
    // The last start at or before the point: empty cells are never the answer.
    const auto next = std::upper_bound(cellStarts_.begin(), cellStarts_.end(), along);
    // With starts 0, 40, 40, 100, a point at 40 finds entry 3 and so cell 2, passing over the
    // empty cell 1.
    return static_cast<long>(next - cellStarts_.begin()) - 1;
}

TableViewCell* TableView::cellAtIndex(long idx) const {
    for (TableViewCell* cell : cellsInView_)
        if (cell->getIdx() == idx) return cell;
    return nullptr;
}

TableViewCell* TableView::dequeueCell() {
    if (reusable_.empty()) return nullptr;
    // The queue's reference may be the last one, so the cell is retained before the entry is
    // popped.
    TableViewCell* cell = reusable_.back().get();
    cell->retain();
    cell->autorelease();  // the caller's reference, as a create() gives
    reusable_.pop_back();
    return cell;
}

void TableView::moveToQueue(TableViewCell* cell) {
    // Queued first: the container's reference goes with the removal below, and cellsInView_ holds
    // none.
    reusable_.emplace_back(cell);
    cellsInView_.erase(std::remove(cellsInView_.begin(), cellsInView_.end(), cell), cellsInView_.end());
    cell->removeFromParentAndCleanup(true);
    cell->reset();
}

void TableView::onScroll() { updateCellsInView(); }

void TableView::updateCellsInView() {
    const long count = numberOfCells();
    const Vec2 offset = getContentOffset();
    const Size& view = getViewSize();
    // The view's two edges in container coordinates, as distances along the row or column.
    const float first = distanceAlong(Vec2(-offset.x, -offset.y));
    const float second = distanceAlong(Vec2(-offset.x + view.width, -offset.y + view.height));
    // Top-down distances run against y, so the view's lower edge is the farther one.
    const float begin = std::min(first, second), end = std::max(first, second);
    auto inView = [&](long idx) {
        const float start = cellStarts_[static_cast<std::size_t>(idx)];
        const float stop = cellStarts_[static_cast<std::size_t>(idx) + 1];
        // A cell that only touches an edge is out of view.
        return stop > start && start < end && stop > begin;
    };

    // Leaving cells are queued before new ones are asked for, so the data source can reuse them in
    // the same pass.
    for (TableViewCell* cell : std::vector<TableViewCell*>(cellsInView_))
        if (cell->getIdx() < 0 || cell->getIdx() >= count || !inView(cell->getIdx())) moveToQueue(cell);

    if (!dataSource_) return;
    for (long idx = 0; idx < count; ++idx) {
        if (!inView(idx) || cellAtIndex(idx)) continue;
        // A place left empty is asked for again at the next scroll.
        TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
        // One cell cannot stand in two places.
        if (!cell || std::find(cellsInView_.begin(), cellsInView_.end(), cell) != cellsInView_.end()) continue;
        cell->setIdx(idx);
        cell->setAnchorPoint(Vec2::ZERO);
        cell->setContentSize(cellSize(idx));
        cell->setPosition(offsetFromIndex(idx));
        if (cell->getParent() != getContainer()) {
            cell->removeFromParent();
            getContainer()->addChild(cell);
        }
        cellsInView_.push_back(cell);
    }
}

void TableView::onTapped(Touch* touch) {
    if (!tableDelegate_) return;
    // A tap outside the cells gives INVALID_INDEX, which no cell in view carries.
    const long idx = indexFromOffset(getContainer()->convertToNodeSpace(touch->getLocation()));
    if (TableViewCell* cell = cellAtIndex(idx)) tableDelegate_->tableCellTouched(this, cell);
}

}  // namespace eng
