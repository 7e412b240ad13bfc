#pragma once

#include "model/Recent.h"
#include "notch/PanelMenu.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class AppLanguage;
class Store;
class TextLine;
class IconView;
class QVBoxLayout;

// One line of the recent tab: a pin or a recent entry. A click anywhere on it runs its action;
// the list attaches the context menu.
class RecentRow : public QAbstractButton {
    Q_OBJECT
public:
    RecentRow(Store& store, const Recent& recent, bool pinned, QWidget* parent = nullptr);

    const Recent& recent() const { return m_recent; }
    bool isPinned() const { return m_pinned; }
    bool isHovered() const { return m_hover; }
    // The main text, the project's name beside it (empty when not shown), whether the pin and
    // comment marks show, and the dot's colour.
    QString mainText() const;
    QString projectText() const;
    bool showsPinMark() const;
    bool showsCommentMark() const;
    QColor dotColor() const;
    QString commentTooltip() const;
    double playOpacity() const { return m_hover ? 0.9 : 0.3; }

    // The menu the list gives the row.
    QList<PanelMenuItem> menu;

    static constexpr int rowHeight = 28;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool event(QEvent* e) override;

private:
    Store& m_store;
    Recent m_recent;
    bool m_pinned;
    bool m_hover = false;
};

// The content of the recent tab: the visible pins, then the three most recent pairs, or a hint
// when there is neither.
class RecentsList : public QWidget {
    Q_OBJECT
public:
    explicit RecentsList(const AppLanguage& language, QWidget* parent = nullptr);

    struct Item {
        Recent recent;
        bool pinned = false;
        QList<PanelMenuItem> menu;
    };
    // Rebuilds the rows when what they show changed.
    void setItems(Store& store, QList<Item> items);
    const QList<RecentRow*>& rows() const { return m_rows; }
    bool showsHint() const;

signals:
    // A row was clicked: start its recent again.
    void chosen(const Recent& recent);

private:
    QVBoxLayout* m_column;
    TextLine* m_hint;
    QList<RecentRow*> m_rows;
    QStringList m_shown; // what the rows show, to skip rebuilding unchanged rows
};
