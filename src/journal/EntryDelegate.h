#pragma once

#include "platform/Moment.h"

#include <QStyledItemDelegate>
#include <functional>

class EntriesModel;
struct Entry;

// Paints the rows of the entries list: a day header (the day's title and total), or one entry
// (title with emoji, project, comment, time range, net duration and the stop or continue
// button). No widget per row: everything is drawn, the button's click is caught here.
class EntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit EntryDelegate(EntriesModel& model, QObject* parent = nullptr);

    // Run by the row's button: the entry stops while it runs, else it is continued.
    std::function<void(const Entry&)> onButton;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Row geometry, for the view and the tests.
    static constexpr int inset = 20;   // the inset list's side margins
    static constexpr int spacing = 14; // between the row's items
    static constexpr int durationWidth = 88;
    static constexpr int buttonSide = 22;
    // The button's rectangle inside a row's rectangle.
    static QRect buttonRect(const QRect& row);
    // The texts a row shows (duration at `now`).
    static QString titleText(const Entry& entry);
    static QString durationText(const Entry& entry, Moment now);
    // The total of a day at `now`: the net time of all its entries, each at least 0.
    static double dayTotal(const QList<Entry>& entries, Moment now);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void paintHeader(QPainter* p, const QStyleOptionViewItem& option, int row) const;
    void paintEntry(QPainter* p, const QStyleOptionViewItem& option, int row) const;

    EntriesModel& m_model;
};
