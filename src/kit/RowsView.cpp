/*
 * Lays out the rows of a single-column model at heights asked once of the delegate. m_heights
 * follows the model's insert, remove, change and layout signals, and m_below, the running sums
 * from the bottom, is rebuilt only above the rows that changed. top and rowAtContentY convert
 * between row numbers and content heights through those sums; geometry, painting, scrolling,
 * selection and hover use them after adding the scroll bar's value. When m_heights' size differs
 * from the model's row count the cache is stale: painting and keyboard moves wait, and
 * doItemsLayout measures every row again.
 */
#include "kit/RowsView.h"

#include "kit/ListScrollBar.h"

#include <QEvent>
#include <QHoverEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

RowsView::RowsView(QWidget* parent)
    : QAbstractItemView(parent)
{
    // Hover events reach viewportEvent only with this attribute, and they drive the hovered row's
    // repaint.
    viewport()->setAttribute(Qt::WA_Hover);
    // The single column spans the viewport's width, so nothing scrolls sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new ListScrollBar(Qt::Vertical, this));
}

void RowsView::setModel(QAbstractItemModel* model)
{
    // Drops every connection from the previous model to this view, including those made below, so
    // its signals no longer touch the caches.
    if (QAbstractItemModel* old = this->model()) disconnect(old, nullptr, this, nullptr);
    m_heights.clear();
    // An empty cache still keeps m_below one longer than m_heights, its single element the zero
    // total.
    m_below.assign(1, 0);
    m_hover = -1;
    QAbstractItemView::setModel(model);
    if (!model) return;
    // After the base's own handlers: the rows are gone by then.
    connect(model, &QAbstractItemModel::rowsRemoved, this, &RowsView::rowsRemoved);
    // A new order makes every height unknown; the base lays the rows out again afterwards.
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this] { m_heights.clear(); });
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, [this] { m_heights.clear(); });
    doItemsLayout();
}

int RowsView::rowCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

void RowsView::measure(int first, int last)
{
    // An empty range, as for a model without rows (0..-1), measures nothing.
    if (first > last) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = QRect(0, 0, viewport()->width(), 0);
    for (int r = first; r <= last; ++r) {
        const QModelIndex index = model()->index(r, 0, rootIndex());
        QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
        // Negative hints count as zero, and a row without a delegate takes no height, so the sums
        // in m_below never decrease.
        m_heights[size_t(r)] =
            delegate ? std::max(0, delegate->sizeHint(option, index).height()) : 0;
    }
}

void RowsView::restack(size_t kept)
{
    // reversed() gives the heights bottom row first, so heights[k] belongs to row n-1-k and
    // m_below[k+1] adds it to the k rows below. Example: heights 10, 20, 30 for rows 0..2 give
    // m_below 0, 30, 50, 60.
    const std::vector<int>& heights = m_heights.reversed();
    m_below.resize(heights.size() + 1);
    m_below[0] = 0;
    // Sums from index `kept` on depend only on m_below[kept] and the rows above it; a `kept`
    // beyond the size is clamped, so nothing is summed.
    for (size_t k = std::min(kept, heights.size()); k < heights.size(); ++k)
        m_below[k + 1] = m_below[k] + heights[k];
}

int RowsView::top(size_t row) const
{
    // The total minus the height of this row and those below it. With m_below 0, 30, 50, 60:
    // top(1) = 60 - m_below[2] = 10.
    return m_below.back() - m_below[m_heights.size() - row];
}

int RowsView::rowAtContentY(int y) const
{
    // Above the content, past its bottom, or with no rows, no row is there.
    if (y < 0 || m_heights.empty() || y >= m_below.back()) return -1;
    // Counted from the bottom, the row holds the distance to the content's bottom edge within
    // (its rows below, those and itself].
    const int fromBottom = m_below.back() - y;
    // lower_bound takes the first sum that reaches the distance: with m_below 0, 30, 50, 60 and y
    // = 10, 50 is found at index 2, giving row 3 - 2 = 1. A zero-height row is never returned,
    // because an equal sum further down is found first.
    const auto k = std::lower_bound(m_below.begin() + 1, m_below.end(), fromBottom);
    return int(m_heights.size()) - int(k - m_below.begin());
}

void RowsView::doItemsLayout()
{
    const int n = rowCount();
    // A row count that differs from the cache, or sums out of step with it, means some change was
    // not followed row by row, so every height is asked again. Otherwise the cached heights stand.
    if (int(m_heights.size()) != n || m_below.size() != m_heights.size() + 1) {
        m_heights.assign(size_t(n), 0);
        measure(0, n - 1);
        restack(0);
    }
    QAbstractItemView::doItemsLayout();
}

void RowsView::reset()
{
    // Emptying the cache makes the count differ, so the doItemsLayout below measures every row
    // again.
    m_heights.clear();
    m_hover = -1;
    QAbstractItemView::reset();
    // Laid out now rather than on the next turn, so that rectangles asked for at once are true.
    doItemsLayout();
}

void RowsView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    // The row-by-row path holds only when the cache matched the model just before this insert.
    // Otherwise, for rows under the root, everything is measured again. Inserts under other
    // parents are not rows of this view.
    if (parent == rootIndex() && int(m_heights.size()) + (end - start + 1) == rowCount()) {
        // Zero placeholders keep the later indices right until measure fills them in.
        m_heights.insert(size_t(start), size_t(end - start + 1), 0);
        measure(start, end);
        // Rows after `end` keep their sums. Example: with 5 rows after inserting rows 1..2, kept =
        // 5 - 1 - 2 = 2.
        restack(m_heights.size() - 1 - size_t(end));
        // A hovered row at or after `start` moved down with the inserted rows.
        if (m_hover >= start) m_hover += end - start + 1;
        updateGeometries();
        viewport()->update();
    } else if (parent == rootIndex()) {
        m_heights.clear();
        doItemsLayout();
    }
    QAbstractItemView::rowsInserted(parent, start, end);
}

void RowsView::rowsRemoved(const QModelIndex& parent, int start, int end)
{
    if (parent != rootIndex()) return;
    // The erase is valid only if the cache held exactly the removed rows more than the model now
    // has and reaches `end`; otherwise every row is measured again.
    if (int(m_heights.size()) - (end - start + 1) == rowCount() && end < int(m_heights.size())) {
        m_heights.erase(size_t(start), size_t(end - start + 1));
        // The old rows after `end` are now rows start..n-1, n - start of them, and keep their
        // sums.
        restack(m_heights.size() - size_t(start));
        // Rows below the removed ones shift up. A hovered row that was removed is no longer
        // hovered.
        if (m_hover > end)
            m_hover -= end - start + 1;
        else if (m_hover >= start)
            m_hover = -1;
        updateGeometries();
        viewport()->update();
    } else {
        m_heights.clear();
        doItemsLayout();
    }
}

void RowsView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles)
{
    // Only changes to rows under the root that the cache holds can alter heights. Other changes go
    // straight to the base.
    if (topLeft.isValid() && bottomRight.isValid() && topLeft.parent() == rootIndex() &&
        bottomRight.row() < int(m_heights.size())) {
        const int first = topLeft.row();
        const int last = bottomRight.row();
        std::vector<int> before;
        for (int r = first; r <= last; ++r)
            before.push_back(m_heights[size_t(r)]);
        measure(first, last);
        // Sums, scroll range and repaint are redone only if some height differs, so a change that
        // keeps every height costs only the measuring.
        bool same = true;
        for (int r = first; r <= last; ++r)
            same = same && before[size_t(r - first)] == m_heights[size_t(r)];
        if (!same) {
            // Rows after `last` keep their sums.
            restack(m_heights.size() - 1 - size_t(last));
            updateGeometries();
            viewport()->update();
        }
    }
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

int RowsView::verticalOffset() const
{
    // Content coordinates are viewport coordinates plus this value.
    return verticalScrollBar()->value();
}

int RowsView::rowAtY(int viewportY) const
{
    return rowAtContentY(viewportY + verticalOffset());
}

QRect RowsView::visualRect(const QModelIndex& index) const
{
    // Only column 0 under the root has rows. Any other index, or a row the cache does not hold
    // yet, has no rectangle.
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0) return {};
    const size_t r = size_t(index.row());
    if (r >= m_heights.size()) return {};
    return QRect(0, top(r) - verticalOffset(), viewport()->width(), m_heights[r]);
}

QModelIndex RowsView::indexAt(const QPoint& point) const
{
    const int r = rowAtY(point.y());
    if (r < 0 || !model()) return {};
    return model()->index(r, 0, rootIndex());
}

void RowsView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.parent() != rootIndex()) return;
    const size_t r = size_t(index.row());
    if (r >= m_heights.size()) return;
    const int top = this->top(r);
    const int height = m_heights[r];
    const int page = viewport()->height();
    int value = verticalOffset();
    // The values are content tops; the scroll bar clamps the result into its range of
    // 0..contentHeight - page.
    switch (hint) {
    case EnsureVisible:
        // A row taller than the page shows its top. Example: page 100 at value 0 and a row at 150
        // of height 30 that falls below, so value becomes 150 + 30 - 100 = 80.
        if (top < value || height > page)
            value = top;
        else if (top + height > value + page)
            value = top + height - page;
        break;
    case PositionAtTop:
        value = top;
        break;
    case PositionAtBottom:
        value = top + height - page;
        break;
    case PositionAtCenter:
        // Example: top 500, height 40 and page 300 give 500 - 130 = 370.
        value = top - (page - height) / 2;
        break;
    }
    verticalScrollBar()->setValue(value);
}

QModelIndex RowsView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int n = rowCount();
    // With no rows, or a cache out of step with the model, nothing moves.
    if (n == 0 || int(m_heights.size()) != n) return {};
    const QModelIndex current = currentIndex();
    // Without a current row the first enabled row is taken, whatever the action.
    if (!current.isValid()) {
        for (int r = 0; r < n; ++r) {
            const QModelIndex i = model()->index(r, 0, rootIndex());
            if (i.flags() & Qt::ItemIsEnabled) return i;
        }
        return {};
    }
    int row = current.row();
    const int page = viewport()->height();
    // Clamping keeps page moves inside the content, so paging past either end lands on the first
    // or last row.
    const auto rowAtContent = [&](int y) {
        return rowAtContentY(std::clamp(y, 0, std::max(0, contentHeight() - 1)));
    };
    switch (action) {
    case MoveUp:
    case MovePrevious:
        // Up and down step one row and stop at the ends; they do not skip disabled rows.
        row = std::max(0, row - 1);
        break;
    case MoveDown:
    case MoveNext:
        row = std::min(n - 1, row + 1);
        break;
    case MovePageUp:
        // Takes the row one page above the current row's top. With top 50 and page 300, y clamps
        // to 0 and gives row 0.
        row = rowAtContent(top(size_t(row)) - page);
        break;
    case MovePageDown:
        row = rowAtContent(top(size_t(row)) + page);
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = n - 1;
        break;
    case MoveLeft:
    // Sideways keys leave the current row as it is.
    case MoveRight:
        break;
    }
    return model()->index(row, 0, rootIndex());
}

void RowsView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (!selectionModel() || !model()) return;
    QItemSelection selection;
    // The rect is in viewport coordinates. Its edges are moved into the content and clamped to it,
    // so a band dragged past either end stops at the first or last row.
    const QRect r = rect.normalized();
    const int n = int(m_heights.size());
    if (n > 0) {
        const int offset = verticalOffset();
        const int top = std::max(r.top() + offset, 0);
        const int bottom = std::min(r.bottom() + offset, contentHeight() - 1);
        if (top <= bottom) {
            const int first = rowAtY(top - offset);
            const int last = rowAtY(bottom - offset);
            const QModelIndex a = model()->index(first, 0, rootIndex());
            const QModelIndex b = model()->index(last, 0, rootIndex());
            // A press selects only the row under it.
            if (r.width() == 1 && r.height() == 1) {
                // A press on a disabled row selects nothing.
                if (a.flags() & Qt::ItemIsEnabled) selection.select(a, a);
            } else {
                selection.select(a, b);
            }
        }
    }
    // The command applies even to an empty selection, so a press outside the rows still carries
    // out flags such as clearing.
    selectionModel()->select(selection, command);
}

QRegion RowsView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const int offset = verticalOffset();
    const QRect visible = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex() || !range.isValid()) continue;
        const size_t top = size_t(range.top());
        // Any part of a range beyond the known rows is dropped.
        const size_t bottom = std::min(size_t(range.bottom()), m_heights.size() - 1);
        if (m_heights.empty() || top > bottom) continue;
        const int y = this->top(top);
        // The range's bottom edge is the next row's top, or the content's end after the last row.
        const int below = bottom + 1 < m_heights.size() ? this->top(bottom + 1) : contentHeight();
        const QRect rect(0, y - offset, visible.width(), below - y);
        region += rect.intersected(visible);
    }
    return region;
}

void RowsView::paintEvent(QPaintEvent* e)
{
    // Nothing is painted until the cache matches the model again.
    if (!model() || int(m_heights.size()) != rowCount()) return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Selection, hover, focus and enabled are set for each row below, so the view's own state does
    // not carry into every row.
    const QStyle::State base = option.state & ~(QStyle::State_Selected | QStyle::State_MouseOver |
                                                QStyle::State_HasFocus | QStyle::State_Enabled);
    const QModelIndex current = currentIndex();
    const bool focused = hasFocus() || viewport()->hasFocus();
    const int offset = verticalOffset();
    const int width = viewport()->width();
    // Each part of the region on its own, clipped to it: a delegate can pass over what lies
    // outside (the running entry's second repaints its time and its day's total, far apart).
    const bool parts = e->region().rectCount() > 1;
    for (const QRect& area : e->region()) {
        // Rows are painted from the one at the area's top down to the first that starts below the
        // area.
        const int first = rowAtY(std::max(0, area.top()));
        if (first < 0) continue;
        if (parts) painter.setClipRect(area);
        for (size_t r = size_t(first); r < m_heights.size(); ++r) {
            const int top = this->top(r) - offset;
            if (top > area.bottom()) break;
            const QModelIndex index = model()->index(int(r), 0, rootIndex());
            QStyle::State state = base;
            if (index.flags() & Qt::ItemIsEnabled) state |= QStyle::State_Enabled;
            if (selectionModel() && selectionModel()->isSelected(index))
                state |= QStyle::State_Selected;
            if (int(r) == m_hover) state |= QStyle::State_MouseOver;
            if (focused && index == current) state |= QStyle::State_HasFocus;
            option.state = state;
            option.rect = QRect(0, top, width, m_heights[r]);
            if (QAbstractItemDelegate* delegate = itemDelegateForIndex(index))
                delegate->paint(&painter, option, index);
        }
    }
}

void RowsView::updateGeometries()
{
    QAbstractItemView::updateGeometries();
    const int page = viewport()->height();
    verticalScrollBar()->setPageStep(page);
    // Example: content 1000 high in a page of 300 scrolls through 0..700. Content shorter than the
    // page does not scroll.
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - page));
}

void RowsView::setHover(int row)
{
    // Only the rows that change state are repainted: the old row's rectangle and the new one's.
    if (row == m_hover) return;
    const QModelIndex before =
        m_hover >= 0 && model() ? model()->index(m_hover, 0, rootIndex()) : QModelIndex();
    m_hover = row;
    if (before.isValid()) viewport()->update(visualRect(before));
    if (row >= 0) viewport()->update(visualRect(model()->index(row, 0, rootIndex())));
}

bool RowsView::viewportEvent(QEvent* e)
{
    switch (e->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // The row under the pointer, or -1 below the last row, becomes the hovered row.
        setHover(rowAtY(static_cast<QHoverEvent*>(e)->position().toPoint().y()));
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        // Leaving the viewport by either event clears the hover.
        setHover(-1);
        break;
    default:
        break;
    }
    // Hover handling only watches; the base still gets every event.
    return QAbstractItemView::viewportEvent(e);
}

void RowsView::changeEvent(QEvent* e)
{
    // The base handles the change first, so the new fonts and style are in place before the rows
    // are measured again.
    QAbstractItemView::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        // The rows' heights follow the fonts.
        m_heights.clear();
        doItemsLayout();
    }
}
