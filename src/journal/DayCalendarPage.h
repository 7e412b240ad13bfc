#pragma once

#include "model/Entry.h"
#include "platform/Moment.h"

#include <QUuid>
#include <QWidget>
#include <optional>

class DayGrid;
class Defaults;
class QAction;
class QToolButton;
class Store;
class TextLine;

// A text that is shown whole or not at all: when its row leaves it less than its full width it
// draws nothing rather than a cut text.
class FitText : public QWidget {
    Q_OBJECT
public:
    explicit FitText(QWidget* parent = nullptr);
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    // The text is drawn at the present width.
    bool fits() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString m_text;
};

// The calendar mode of the entries page: one day as the day grid under a header with the
// day's title and total, the day arrows and "Сегодня", and the zoom buttons; add and export
// for the window's toolbar. The zoom is kept in the settings; the day lives with the page.
class DayCalendarPage : public QWidget {
    Q_OBJECT
public:
    DayCalendarPage(Store& store, Defaults& defaults, Moment day,
                    std::optional<QUuid> previewHover = std::nullopt, QWidget* parent = nullptr);

    // Any moment of the shown day.
    Moment day() const { return m_day; }
    Interval dayInterval() const;
    // The stored zoom as it is (the grid clamps it to the four heights).
    int zoom() const;
    void setZoom(int zoom);
    // One calendar day back or forward; the clock time is carried along.
    void shift(int days);
    void showToday();
    // The entry the add button proposes: the hour up to now today, 09:00 to 10:00 elsewhere.
    Entry newEntry() const;

    DayGrid* grid() const { return m_grid; }
    QAction* addAction() const { return m_add; }
    QAction* exportAction() const { return m_export; }
    TextLine* titleLine() const { return m_title; }
    FitText* totalText() const { return m_total; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* todayButton() const { return m_today; }
    QToolButton* nextButton() const { return m_next; }

signals:
    // What the page asks its owner to open: the entry editor (`focusNote` puts the focus on the
    // comment), the split sheet, the export dialog (never narrowed to a project here).
    void editRequested(const Entry& entry, bool isNew, bool focusNote);
    void splitRequested(const Entry& entry);
    void exportRequested(std::optional<QUuid> projectID);

private:
    void refresh();
    void applyZoom();
    void openEditor(const Entry& entry, bool focusNote);
    // A 24 x 24 borderless button with an icon of the set at size 13; its help is set with the
    // other texts.
    QToolButton* iconButton(const QString& icon);
    void retranslate();

    Store& m_store;
    Defaults& m_defaults;
    Moment m_day;
    TextLine* m_title;
    FitText* m_total;
    QToolButton* m_previous;
    QToolButton* m_today;
    QToolButton* m_next;
    QToolButton* m_zoomOut;
    QToolButton* m_zoomIn;
    DayGrid* m_grid;
    QAction* m_add;
    QAction* m_export;
};
