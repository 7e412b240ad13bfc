#pragma once

#include "kit/FrontVector.h"

#include <QAbstractItemView>
#include <vector>

// A list of rows of differing heights in one column, for long lists. Each row's height is asked
// of the delegate once and kept until the model reports the row changed, inserted or removed,
// and the rows' places are running sums of those heights, summed from the bottom: laying out,
// scrolling, finding the row under the pointer and the rectangle of a row cost the same for
// fifty rows and for fifty thousand, and so do rows changing at the top. A row's height does
// not depend on the view's width.
class RowsView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit RowsView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;
    void doItemsLayout() override;

    // The row under a viewport point's height, or -1 past the last row.
    int rowAtY(int viewportY) const;
    // The row the pointer is over, or -1.
    int hoveredRow() const { return m_hover; }
    // The height of all rows together.
    int contentHeight() const { return m_below.empty() ? 0 : m_below.back(); }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void paintEvent(QPaintEvent* e) override;
    void updateGeometries() override;
    bool viewportEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

private:
    void rowsRemoved(const QModelIndex& parent, int start, int end);
    int rowCount() const;
    // Asks the delegate for the heights of rows first..last.
    void measure(int first, int last);
    // Sums the heights again above the `kept` rows at the bottom, whose sums hold.
    void restack(size_t kept);
    // The top of a row in the content.
    int top(size_t row) const;
    // The row at a height in the content, or -1.
    int rowAtContentY(int y) const;
    void setHover(int row);

    // Kept from the bottom up, so that rows coming and going at the top of a long list cost
    // only the rows above them.
    FrontVector<int> m_heights;
    // One more than the rows: element k is the height of the k rows at the bottom, the last
    // the total height.
    std::vector<int> m_below;
    int m_hover = -1;
};
