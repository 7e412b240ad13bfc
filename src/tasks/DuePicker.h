#pragma once

#include "platform/Moment.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class AppLanguage;
class QLabel;
class QAbstractButton;

// The time-of-day slider of the due picker: 96 steps of 15 minutes over a track, the time shown
// above the thumb, the hours 00 to 24 under it, and a clear button while a time is set. It shows
// the time its owner gives it and reports what the user picks.
class DueTimeSlider : public QWidget {
    Q_OBJECT
public:
    explicit DueTimeSlider(std::optional<int> minutes, QWidget* parent = nullptr);
    void setMinutes(std::optional<int> minutes);
    std::optional<int> minutes() const { return m_minutes; }

    // The time for a position `x` along a track `width` long: 0 at or left of the start,
    // round(x / width x 96) x 15 in between, never more than 1425 (23:45).
    static int value(double x, double width);
    // The track's usable width for a row width (20 less, at least 1), the time shown (12:00
    // while none is set) and the thumb's centre.
    static double usableWidth(double width);
    static int shownMinutes(std::optional<int> minutes);
    static double thumbCentre(std::optional<int> minutes, double width);
    // The left edge of the 48-point box of the time label: above the thumb, never past an end.
    static double labelLeft(std::optional<int> minutes, double width);
    static QString label(std::optional<int> minutes);
    // The hour labels under the track, "00" to "24", and the left edges of their boxes for
    // their widths along a row `width` long: equal gaps between them, the first at the left
    // edge and the last ending at the right edge.
    static const QStringList& hourLabels();
    static QList<double> hourLabelLefts(double width, const QList<double>& labelWidths);

    // A press or drag at `x` in the track's coordinates (what the mouse does).
    void dragTo(double x);
    QWidget* track() const { return m_track; }
    QAbstractButton* clearButton() const { return m_clear; }

    static constexpr int trackHeight = 44;

signals:
    void changed(std::optional<int> minutes);

private:
    std::optional<int> m_minutes;
    QWidget* m_track;
    QAbstractButton* m_clear;
};

// The due picker: a month calendar, the quick choices "Сегодня", "Завтра" and "Без срока" with
// the done button, and the time slider. It never writes the store: every choice goes out through
// `changed` (the day, any moment within it, and the time), and its owner hands the stored values
// back with setValues(). Only "Без срока" and "Готово" end the picking (`done`).
class DuePicker : public QWidget {
    Q_OBJECT
public:
    DuePicker(std::optional<Moment> date, std::optional<int> minutes, std::function<Moment()> now,
              const AppLanguage& language, QWidget* parent = nullptr);

    // The days of the month grid of the month that contains `inMonth`: the kit's month grid,
    // whole weeks from Monday, 28, 35 or 42 days.
    static QList<Moment> days(Moment inMonth);
    // The two-letter weekday titles, Monday first, in the interface language.
    QStringList weekdayLabels() const;

    void setValues(std::optional<Moment> date, std::optional<int> minutes);
    std::optional<Moment> date() const { return m_date; }
    std::optional<int> minutes() const { return m_minutes; }
    // The first moment of the month on display.
    Moment month() const { return m_month; }
    QString monthTitle() const;

    // What the controls do.
    void pickDay(Moment day);
    void pickToday();
    void pickTomorrow();
    void pickNoDue();
    void pickTime(int minutes);
    void clearTime();
    void stepMonth(int months);
    void finish();

    DueTimeSlider* slider() const { return m_slider; }
    bool showsNoDue() const;
    QWidget* calendar() const { return m_calendar; }

signals:
    void changed(std::optional<Moment> day, std::optional<int> minutes);
    void done();

private:
    void refresh();
    void showMonthOf(Moment day);

    std::optional<Moment> m_date;
    std::optional<int> m_minutes;
    std::function<Moment()> m_now;
    const AppLanguage& m_language;
    Moment m_month;
    QLabel* m_title;
    QWidget* m_calendar;
    QAbstractButton* m_noDue;
    DueTimeSlider* m_slider;
};
