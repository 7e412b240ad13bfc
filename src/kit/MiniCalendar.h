#pragma once

#include "kit/FormCard.h"
#include "kit/Pill.h"
#include "platform/Moment.h"

#include <QList>
#include <QPointF>

#include <QPointer>
#include <QStringList>

#include "kit/Popover.h"

class AppLanguage;
class Clock;
class TextLine;
class QLabel;

// The days of the month grid of the month that contains a moment: whole weeks from the Monday
// of the week that holds the month's first day, week after week while the Monday that would
// start the next week lies before the next month's first moment; 28, 35 or 42 day starts.
namespace MonthGrid {
QList<Moment> days(Moment inMonth);
// The column titles Monday to Sunday: each short stand-alone weekday name of the ICU locale cut
// to its first two user-perceived characters, the first one upper-cased ("ru_RU" -> Пн, Вт, ...).
QStringList weekdayLabels(const QString& icuLocale);
} // namespace MonthGrid

// A small month grid for picking a day, titled in `language`. It only reports the picked day
// (`picked`); its owner writes the date and closes the popover it sits in.
class MiniCalendar : public QWidget {
    Q_OBJECT
public:
    MiniCalendar(Moment selection, const AppLanguage& language, const Clock* clock = nullptr,
                 QWidget* parent = nullptr);

    Moment selection() const { return m_selection; }
    // The first moment of the month on display.
    Moment month() const { return m_month; }
    QList<Moment> days() const { return MonthGrid::days(m_month); }
    // Moves the shown month by `months`; it stays when the calendar cannot form the date or
    // the month lies outside the years a data file holds.
    void step(int months);
    // Whether a day lies in the years the pickers offer (Json::firstWritableYear to
    // Json::lastWritableYear); only those can be picked.
    static bool isWritableDay(Moment day);

    struct Flags {
        bool selected = false;
        bool today = false;
        bool inMonth = false;
    };
    Flags flags(Moment day) const;
    // The text colour of a day cell: white when selected, else accent when today, else the
    // primary colour at 0.85 in the month and 0.28 outside it.
    QColor cellColor(const Flags& f) const;

    // Monday-first two-letter weekday titles in an ICU locale ("en_US" -> Mo, Tu, ...).
    static QStringList weekdayTitles(const QString& icuLocale);
    // The month's stand-alone name and year in the interface language, first letter upper case.
    QString monthTitle() const;

    bool isTodayEnabled() const;
    // What the buttons do.
    void clickDay(int index);
    void clickToday();

    static constexpr int columnWidth = 32;
    static constexpr int rowSpacing = 2;
    static constexpr int titleHeight = 22;
    static constexpr int cellHeight = 30;

signals:
    void picked(Moment day);

private:
    void rebuild();
    friend class MonthGridView;

    Moment m_selection;
    Moment m_month;
    const AppLanguage& m_language;
    const Clock* m_clock;
    TextLine* m_title;
    QWidget* m_grid;
    PaintedButton* m_today;
};

// The month grid of a date control, shown in a popover under it, one at a time. The owner
// connects to the grid's `picked`.
class CalendarPopover {
public:
    bool isOpen() const { return m_popover != nullptr; }
    MiniCalendar* calendar() const { return m_calendar; }
    // Opens the grid on `date` at `anchor` (a fraction of the owner's size) and returns it;
    // nothing, and null, when open.
    MiniCalendar* open(QWidget* owner, Moment date, const AppLanguage& language, const Clock* clock,
                       QPointF anchor);
    void close();

private:
    QPointer<Popover> m_popover;
    MiniCalendar* m_calendar = nullptr;
};

// A compact pill that shows a date and opens the month grid; a pick changes only the day.
class DatePill : public PillLabel {
    Q_OBJECT
public:
    DatePill(Moment date, bool showYear, const AppLanguage& language, QWidget* parent = nullptr);

    void setDate(Moment date);
    Moment date() const { return m_date; }
    void setClock(const Clock* clock);
    // "Четверг, 5 марта 2026 г." with the year, else the day title.
    QString text() const;

    bool isOpen() const { return m_picker.isOpen(); }
    void open();
    void close();
    MiniCalendar* calendar() const { return m_picker.calendar(); }

signals:
    void dateChanged(Moment date);

private:
    void refresh();
    void pick(Moment day);

    Moment m_date;
    bool m_showYear;
    const AppLanguage& m_language;
    const Clock* m_clock;
    TextLine* m_text;
    CalendarPopover m_picker;
};

// A full-width form line that shows the day with a calendar icon and opens the month grid.
class DateLine : public PickerLine {
    Q_OBJECT
public:
    DateLine(Moment date, const AppLanguage& language, QWidget* parent = nullptr);

    void setDate(Moment date);
    Moment date() const { return m_date; }
    void setClock(const Clock* clock);
    QString text() const;

    bool isOpen() const { return m_picker.isOpen(); }
    void open();
    void close();
    MiniCalendar* calendar() const { return m_picker.calendar(); }

signals:
    void dateChanged(Moment date);

private:
    void refresh();
    void pick(Moment day);

    Moment m_date;
    const AppLanguage& m_language;
    const Clock* m_clock;
    TextLine* m_text;
    CalendarPopover m_picker;
};

// The date's clock time placed on the calendar day of `day` (the day pickers' change).
Moment moveToDay(Moment date, Moment day);
