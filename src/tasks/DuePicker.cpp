/*
 * Builds the due picker out of hand-painted pieces: a month grid, capsule quick choices, a done
 * button and a time slider. Control runs one way. Each control calls a DuePicker pick method,
 * which moves the shown month and emits changed; the picker's own date and time change only
 * through setValues, which runs refresh() to update the title, the no-due pill, the slider and the
 * grid. DueCalendar and DueTrack do not cache anything: they ask their owner for the month, the
 * date or the minutes on every paint and hit test. The slider maps pointer positions to 15-minute
 * steps over a track inset by 10 at each end.
 */
#include "tasks/DuePicker.h"

#include "kit/AppIcon.h"
#include "kit/MiniCalendar.h"
#include "kit/PaintedButton.h"
#include "kit/PressScale.h"
#include "kit/Shapes.h"
#include "kit/Theme.h"
#include "model/Cal.h"
#include "model/Fmt.h"
#include "platform/Haptics.h"
#include "platform/Language.h"
#include "store/DueDate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Every painted part of the picker uses the notch ink, differing only in opacity.
QColor ink(const QWidget* w, double opacity)
{
    return Theme::color(Role::NotchInk, w, opacity);
}

// A quick choice: the title on a faint capsule.
class DuePill : public PaintedButton {
public:
    DuePill(const char* key, QWidget* parent)
        : PaintedButton(parent)
        , m_key(key)
    {
        setFont(Theme::font(12, QFont::Medium));
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // The width is the translated title plus 12 on each side; the height is always 28.
        return QSize(fontMetrics().horizontalAdvance(L(m_key)) + 2 * padding, 28);
    }
    // A long title in a narrow column ("Nessuna scadenza" beside the calendar in a frame 390
    // wide) is shortened with an ellipsis rather than pushing the picker past its frame.
    QSize minimumSizeHint() const override { return QSize(2 * padding + 28, 28); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The capsule fill rises from 0.09 to 0.16 while hovered.
        p.fillPath(capsulePath(QRectF(rect())), ink(this, isHovered() ? 0.16 : 0.09));
        p.setPen(ink(this, 0.85));
        p.drawText(rect(), Qt::AlignCenter, shownTitle());
    }
    // Only a resize changes the room the title has, so the tooltip is worked out here; an empty
    // string clears it whenever the whole title fits.
    void resizeEvent(QResizeEvent*) override
    {
        // The whole title as help while it is shortened.
        setToolTip(shownTitle() == L(m_key) ? QString() : L(m_key));
    }
    // Presses in the corners of the rectangle, outside the capsule, are ignored.
    bool inShape(const QPointF& pt) const override { return capsuleContains(QRectF(rect()), pt); }

private:
    static constexpr int padding = 12;
    QString shownTitle() const
    {
        const QString title = L(m_key);
        const int room = width() - 2 * padding;
        // The title is elided only when it does not fit; for example, a width of 100 leaves 76 for
        // the text.
        if (fontMetrics().horizontalAdvance(title) <= room) return title;
        return fontMetrics().elidedText(title, Qt::ElideRight, room);
    }
    const char* m_key;
};

// The accent capsule "Готово".
class DoneButton : public PaintedButton {
public:
    explicit DoneButton(QWidget* parent)
        : PaintedButton(parent)
    {
        setFont(Theme::font(12, QFont::DemiBold));
        setFocusPolicy(Qt::NoFocus);
        PressScaleStyle::apply(this);
    }
    QSize sizeHint() const override
    {
        // The width is the text plus 14 on each side, and the height is fixed to match the pills.
        return QSize(fontMetrics().horizontalAdvance(L("Готово")) + 28, 28);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(capsulePath(QRectF(rect())), Theme::color(Role::Accent, this));
        p.setPen(Theme::color(Role::OnAccent, this));
        p.drawText(rect(), Qt::AlignCenter, L("Готово"));
    }
    bool inShape(const QPointF& pt) const override { return capsuleContains(QRectF(rect()), pt); }
};

// A round icon button (month arrows, the slider's clear button).
class DueRoundButton : public PaintedButton {
public:
    // The fill and tint pairs are ink opacities for the disc and the icon, normal and hovered; a
    // fill of 0 draws no disc, as the month arrows do until hovered.
    DueRoundButton(QString icon, double iconSize, int side, double fill, double hoverFill,
                   double tint, double hoverTint, QWidget* parent)
        : PaintedButton(parent)
        , m_icon(std::move(icon))
        , m_iconSize(iconSize)
        , m_fill(fill)
        , m_hoverFill(hoverFill)
        , m_tint(tint)
        , m_hoverTint(hoverTint)
    {
        setFixedSize(side, side);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double fill = isHovered() ? m_hoverFill : m_fill;
        if (fill > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(ink(this, fill));
            p.drawEllipse(QRectF(rect()));
        }
        const AppIcon::Image& img = AppIcon::image(m_icon, m_iconSize);
        QRectF box(0, 0, img.side(), img.side());
        box.moveCenter(QRectF(rect()).center());
        img.paint(p, box, ink(this, isHovered() ? m_hoverTint : m_tint));
    }
    bool inShape(const QPointF& pt) const override
    {
        const QPointF d = pt - QRectF(rect()).center();
        // This is a circle test against a radius of width / 2, and it relies on the fixed square
        // size; with a side of 28, an offset of (10, 10) gives 200 > 196, which is outside.
        return d.x() * d.x() + d.y() * d.y() <= width() * width() / 4.0;
    }

private:
    QString m_icon;
    double m_iconSize;
    double m_fill, m_hoverFill, m_tint, m_hoverTint;
};

// The weekday titles and the day cells: seven columns of 38, cells 34 high.
class DueCalendar : public QWidget {
public:
    DueCalendar(DuePicker* picker, std::function<Moment()> now)
        : QWidget(picker)
        , m_picker(picker)
        , m_now(std::move(now))
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }
    // Seven columns of 38 make 266, the width of the calendar host the picker fixes.
    static constexpr int column = 38, labelHeight = 24, cellHeight = 34;
    QSize sizeHint() const override
    {
        // The row count is the grid length divided by 7, so 4 to 6 rows; 5 rows give a height of
        // 24 + 170 = 194.
        const int rows = int(DuePicker::days(m_picker->month()).size() / 7);
        return QSize(7 * column, labelHeight + rows * cellHeight);
    }
    QRectF cell(int i) const
    {
        // Cell i sits at column i % 7 and row i / 7; for example, i = 9 lands at x 76, y 58.
        return QRectF((i % 7) * column, labelHeight + (i / 7) * cellHeight, column, cellHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(Theme::font(11, QFont::Medium));
        p.setPen(ink(this, 0.4));
        // value(i) yields an empty title if the list has fewer than seven entries.
        const QStringList labels = m_picker->weekdayLabels();
        for (int i = 0; i < 7; ++i)
            p.drawText(QRectF(i * column, 0, column, labelHeight), Qt::AlignCenter,
                       labels.value(i));
        const QList<Moment> days = DuePicker::days(m_picker->month());
        // The clock is read once per paint to mark today.
        const Moment now = m_now();
        const Cal::Fields shown = Cal::fields(m_picker->month());
        for (int i = 0; i < days.size(); ++i) {
            const Cal::Fields f = Cal::fields(days[i]);
            // A cell counts as selected only while the picker holds a date on the same day.
            const bool selected = m_picker->date() && Cal::sameDay(*m_picker->date(), days[i]);
            const bool today = Cal::sameDay(days[i], now);
            // Days from the neighbouring months are drawn at 0.25.
            const bool inMonth = f.year == shown.year && f.month == shown.month;
            QRectF circle(0, 0, 32, 32);
            circle.moveCenter(cell(i).center());
            p.setPen(Qt::NoPen);
            // The selected disc takes precedence over the hover disc.
            if (selected) {
                p.setBrush(Theme::color(Role::Accent, this));
                p.drawEllipse(circle);
            } else if (i == m_hover) {
                p.setBrush(ink(this, 0.1));
                p.drawEllipse(circle);
            }
            // The text colour is chosen in order: selected, then today, then in-month, then other
            // months.
            QColor text = selected  ? Theme::color(Role::OnAccent, this)
                          : today   ? Theme::color(Role::Accent, this)
                          : inMonth ? ink(this, 0.9)
                                    : ink(this, 0.25);
            p.setFont(Theme::font(13, selected || today ? QFont::DemiBold : QFont::Normal));
            p.setPen(text);
            p.drawText(circle, Qt::AlignCenter, QString::number(f.day));
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override { setHover(indexAt(e->position())); }
    void leaveEvent(QEvent*) override { setHover(-1); }
    // A day is picked on release; the index is checked against a freshly built grid.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton) return;
        const int i = indexAt(e->position());
        const QList<Moment> days = DuePicker::days(m_picker->month());
        if (i >= 0 && i < days.size()) m_picker->pickDay(days[i]);
    }

private:
    // Points over the weekday titles or below the last row return -1.
    int indexAt(const QPointF& pt) const
    {
        const int n = int(DuePicker::days(m_picker->month()).size());
        for (int i = 0; i < n; ++i)
            if (cell(i).contains(pt)) return i;
        return -1;
    }
    void setHover(int i)
    {
        // The widget is repainted only when the hovered cell actually changes.
        if (i == m_hover) return;
        m_hover = i;
        update();
    }
    DuePicker* m_picker;
    std::function<Moment()> m_now;
    int m_hover = -1;
};

// The slider's track with the hour labels under it.
class DueTrack : public QWidget {
public:
    explicit DueTrack(DueTimeSlider* slider)
        : QWidget(slider)
        , m_slider(slider)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The height is 44 for the time label and the track, 4 spare, and 14 for the hour labels,
        // which makes 62.
        setFixedHeight(DueTimeSlider::trackHeight + 4 + 14);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        const std::optional<int> minutes = m_slider->minutes();
        const double x = DueTimeSlider::thumbCentre(minutes, w);
        // The track is a strip from y 29 to y 35; the part left of the thumb turns accent while a
        // time is set and stays grey otherwise.
        p.fillPath(capsulePath(QRectF(0, 29, w, 6)), ink(this, 0.14));
        p.fillPath(capsulePath(QRectF(0, 29, x, 6)),
                   minutes ? Theme::color(Role::Accent, this) : ink(this, 0.22));
        p.setPen(QPen(QColor(0, 0, 0, int(255 * 0.12)), 1));
        p.setBrush(Qt::white);
        // The 19-wide thumb is centred on x and on y 32, the middle of the track strip.
        p.drawEllipse(QRectF(x - 10 + 0.5, 22.5, 19, 19));
        p.setFont(Theme::font(13, QFont::DemiBold));
        p.setPen(ink(this, minutes ? 1.0 : 0.4));
        // The time label box is 48 wide and clamped within the row; it is dimmed to 0.4 while no
        // time is set and it shows 12:00.
        p.drawText(QRectF(DueTimeSlider::labelLeft(minutes, w), 0, 48, 20), Qt::AlignCenter,
                   DueTimeSlider::label(minutes));
        p.setFont(Theme::font(11));
        p.setPen(ink(this, 0.4));
        const QRectF hours(0, DueTimeSlider::trackHeight + 4, w, 14);
        const QFontMetricsF fm(p.font());
        QList<double> widths;
        // The label widths are measured in the painter's current font before they are spread out.
        for (const QString& l : DueTimeSlider::hourLabels())
            widths << fm.horizontalAdvance(l);
        const QList<double> lefts = DueTimeSlider::hourLabelLefts(w, widths);
        for (int i = 0; i < lefts.size(); ++i)
            p.drawText(QRectF(lefts[i], hours.top(), widths[i], hours.height()), Qt::AlignCenter,
                       DueTimeSlider::hourLabels()[i]);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // A left press and a left-button drag both go through dragTo, so a plain click also sets a
        // time.
        if (e->button() == Qt::LeftButton) m_slider->dragTo(e->position().x());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (e->buttons() & Qt::LeftButton) m_slider->dragTo(e->position().x());
    }

private:
    DueTimeSlider* m_slider;
};

} // namespace

// ---- DueTimeSlider

int DueTimeSlider::value(double x, double width)
{
    // The negated comparisons also send NaN to 0.
    if (!(width > 0)) return 0;
    const double r = x / width;
    if (!(r > 0)) return 0;
    // For example, r = 0.5 gives step 48, which is 720 (12:00); r ≥ 1 gives 96 × 15 = 1440, which
    // is capped to 1425.
    const int step = int(std::round(std::min(r, 1.0) * 96));
    return std::min(step * 15, 1425);
}

double DueTimeSlider::usableWidth(double width)
{
    // There is a 10-point inset at each end; the floor of 1 keeps value() from dividing by zero.
    return std::max(1.0, width - 20);
}

int DueTimeSlider::shownMinutes(std::optional<int> minutes)
{
    return minutes.value_or(720);
}

double DueTimeSlider::thumbCentre(std::optional<int> minutes, double width)
{
    // For example, with a width of 300 the usable width is 280, so 720 minutes puts the centre at
    // 0.5 × 280 + 10 = 150.
    return shownMinutes(minutes) / 1440.0 * usableWidth(width) + 10;
}

double DueTimeSlider::labelLeft(std::optional<int> minutes, double width)
{
    // For example, a thumb centre of 10 gives -14, which is clamped to 0.
    return std::min(width - 48, std::max(0.0, thumbCentre(minutes, width) - 24));
}

const QStringList& DueTimeSlider::hourLabels()
{
    static const QStringList labels = {QStringLiteral("00"), QStringLiteral("06"),
                                       QStringLiteral("12"), QStringLiteral("18"),
                                       QStringLiteral("24")};
    return labels;
}

// For example, a width of 300 and five widths of 14 give a total of 70 and a gap of 57.5; the
// lefts are 0, 71.5, 143, 214.5 and 286, so the last label ends at 300. A row narrower than the
// total gets a gap of 0, and the labels simply abut.
QList<double> DueTimeSlider::hourLabelLefts(double width, const QList<double>& labelWidths)
{
    QList<double> lefts;
    if (labelWidths.isEmpty()) return lefts;
    double total = 0;
    for (double lw : labelWidths)
        total += lw;
    const double gap =
        labelWidths.size() > 1 ? std::max(0.0, width - total) / double(labelWidths.size() - 1) : 0;
    double at = 0;
    for (double lw : labelWidths) {
        lefts << at;
        at += lw + gap;
    }
    return lefts;
}

QString DueTimeSlider::label(std::optional<int> minutes)
{
    const int s = shownMinutes(minutes);
    // With no time set this shows 12:00, matching where the thumb sits.
    return QString::asprintf("%02d:%02d", s / 60, s % 60);
}

DueTimeSlider::DueTimeSlider(std::optional<int> minutes, QWidget* parent)
    : QWidget(parent)
    , m_minutes(minutes)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_track = new DueTrack(this);
    row->addWidget(m_track, 1);
    m_clear = new DueRoundButton(QStringLiteral("x"), 10, 24, 0.09, 0.09, 0.5, 0.5, this);
    m_clear->setToolTip(L("Без времени"));
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    // Clearing only reports nullopt; the slider keeps its minutes until its owner calls
    // setMinutes.
    connect(m_clear, &QAbstractButton::clicked, this, [this] { emit changed(std::nullopt); });
    // The clear button is visible only while a time is set.
    m_clear->setVisible(m_minutes.has_value());
}

void DueTimeSlider::setMinutes(std::optional<int> minutes)
{
    m_minutes = minutes;
    m_clear->setVisible(minutes.has_value());
    m_track->update();
}

void DueTimeSlider::dragTo(double x)
{
    // The 10-point inset is removed first; for example, with a track of 300, x = 150 gives
    // value(140, 280), which is 720.
    const int v = value(x - 10, usableWidth(m_track->width()));
    // Nothing is emitted while the step is unchanged, so a drag within one step reports once.
    if (m_minutes && *m_minutes == v) return;
    // A haptic tick marks each whole hour.
    if (v % 60 == 0) Haptics::perform(Haptics::Pattern::alignment);
    emit changed(v);
}

// ---- DuePicker

QList<Moment> DuePicker::days(Moment inMonth)
{
    return MonthGrid::days(inMonth);
}

QStringList DuePicker::weekdayLabels() const
{
    return MonthGrid::weekdayLabels(m_language.locale());
}

DuePicker::DuePicker(std::optional<Moment> date, std::optional<int> minutes,
                     std::function<Moment()> now, const AppLanguage& language, QWidget* parent)
    : QWidget(parent)
    , m_date(date)
    , m_minutes(minutes)
    , m_now(std::move(now))
    , m_language(language)
    , m_month(Cal::month(date.value_or(m_now())).start)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    column->addLayout(top);

    // The calendar.
    auto* calendarColumn = new QVBoxLayout;
    calendarColumn->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 0, 0, 0);
    header->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Theme::font(14, QFont::DemiBold));
    header->addWidget(m_title);
    header->addSpacing(8);
    header->addStretch(1);
    auto* back =
        new DueRoundButton(QStringLiteral("chevron-left"), 11, 28, 0, 0.1, 0.6, 0.95, this);
    auto* forward =
        new DueRoundButton(QStringLiteral("chevron-right"), 11, 28, 0, 0.1, 0.6, 0.95, this);
    header->addWidget(back);
    header->addWidget(forward);
    connect(back, &QAbstractButton::clicked, this, [this] { stepMonth(-1); });
    connect(forward, &QAbstractButton::clicked, this, [this] { stepMonth(1); });
    calendarColumn->addLayout(header);
    m_calendar = new DueCalendar(this, m_now);
    calendarColumn->addWidget(m_calendar);
    calendarColumn->addStretch(1);
    auto* calendarHost = new QWidget(this);
    calendarHost->setLayout(calendarColumn);
    calendarColumn->setContentsMargins(0, 0, 0, 0);
    // The fixed width of 266 matches the seven calendar columns.
    calendarHost->setFixedSize(266, 268);
    top->addWidget(calendarHost, 0, Qt::AlignTop);

    // The quick choices.
    auto* quick = new QVBoxLayout;
    quick->setContentsMargins(0, 2, 0, 0);
    quick->setSpacing(6);
    auto* today = new DuePill("Сегодня", this);
    auto* tomorrow = new DuePill("Завтра", this);
    m_noDue = new DuePill("Без срока", this);
    auto* done = new DoneButton(this);
    quick->addWidget(today, 0, Qt::AlignLeft);
    quick->addWidget(tomorrow, 0, Qt::AlignLeft);
    quick->addWidget(m_noDue, 0, Qt::AlignLeft);
    quick->addStretch(1);
    quick->addWidget(done, 0, Qt::AlignLeft);
    top->addLayout(quick, 1);
    connect(today, &QAbstractButton::clicked, this, &DuePicker::pickToday);
    connect(tomorrow, &QAbstractButton::clicked, this, &DuePicker::pickTomorrow);
    connect(m_noDue, &QAbstractButton::clicked, this, &DuePicker::pickNoDue);
    connect(done, &QAbstractButton::clicked, this, &DuePicker::finish);

    m_slider = new DueTimeSlider(minutes, this);
    column->addWidget(m_slider);
    // A value from the slider picks a time; nullopt clears it.
    connect(m_slider, &DueTimeSlider::changed, this, [this](std::optional<int> v) {
        if (v)
            pickTime(*v);
        else
            clearTime();
    });
    // The title's colour is set here: set again in a new theme.
    Theme::follow(this, [this] { refresh(); });
}

void DuePicker::setValues(std::optional<Moment> date, std::optional<int> minutes)
{
    m_date = date;
    m_minutes = minutes;
    refresh();
}

QString DuePicker::monthTitle() const
{
    // The first letter is upper-cased because some locales give the standalone month name in lower
    // case.
    QString s = Fmt::formatter(m_language, QString(), QStringLiteral("LLLLy")).format(m_month);
    if (!s.isEmpty()) s.replace(0, 1, s.left(1).toUpper());
    return s;
}

bool DuePicker::showsNoDue() const
{
    // "Без срока" is offered only while a date is set.
    return m_date.has_value();
}

void DuePicker::refresh()
{
    m_title->setText(monthTitle());
    QPalette pal = m_title->palette();
    // The ink is resolved again on each refresh so that it follows the current theme.
    pal.setColor(QPalette::WindowText, Theme::color(Role::NotchInk, this));
    m_title->setPalette(pal);
    m_noDue->setVisible(showsNoDue());
    m_slider->setMinutes(m_minutes);
    // The grid can grow or shrink between 4 and 6 rows, so its geometry is refreshed.
    m_calendar->updateGeometry();
    m_calendar->update();
}

void DuePicker::showMonthOf(Moment day)
{
    m_month = Cal::month(day).start;
    refresh();
}

void DuePicker::pickDay(Moment day)
{
    // The month moves first, so picking a greyed day from a neighbouring month jumps there; m_date
    // itself waits for setValues.
    showMonthOf(day);
    emit changed(day, m_minutes);
}

void DuePicker::pickToday()
{
    const Moment now = m_now();
    showMonthOf(now);
    emit changed(now, m_minutes);
}

void DuePicker::pickTomorrow()
{
    const Moment now = m_now();
    // When Cal::addDays yields nothing, 86400 is added to the moment instead.
    const Moment tomorrow = Cal::addDays(now, 1).value_or(now + 86400);
    showMonthOf(tomorrow);
    emit changed(tomorrow, m_minutes);
}

void DuePicker::pickNoDue()
{
    // Clears both the day and the time, and ends the picking.
    emit changed(std::nullopt, std::nullopt);
    emit done();
}

void DuePicker::pickTime(int minutes)
{
    // Without a date, DueDate chooses the day from the time and the current moment.
    const Moment day = m_date ? *m_date : DueDate::dayForTime(minutes, m_now());
    showMonthOf(day);
    emit changed(day, minutes);
}

void DuePicker::clearTime()
{
    // The day is kept as it is, even when it is empty.
    emit changed(m_date, std::nullopt);
}

void DuePicker::stepMonth(int months)
{
    const Cal::Fields f = Cal::fields(m_month);
    // Cal::date receives the raw month, for example 12 + 1 = 13; only a resulting date moves the
    // display.
    if (const auto next = Cal::date(f.year, f.month + months, 1)) {
        m_month = *next;
        refresh();
    }
}

void DuePicker::finish()
{
    // Only ends the picking; every choice has already gone out through changed.
    emit done();
}
