/*
 * Implements a month-grid day picker and the two date controls that open it in a popover.
 * MonthGrid::days lists the whole-week day starts. MonthGridView paints them and maps a click back
 * to an index, and MiniCalendar emits picked for that index after checking the year range.
 * CalendarPopover keeps at most one grid open. DatePill and DateLine connect picked to pick, which
 * keeps the old time of day on the new day, emits dateChanged and closes the popover. Language
 * changes redo every title through rebuild or refresh.
 */
#include "kit/MiniCalendar.h"

#include "kit/AppIcon.h"
#include "kit/Popover.h"
#include "model/Cal.h"
#include "model/Fmt.h"
#include "model/Json.h"
#include "platform/Clock.h"
#include "platform/Language.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>
#include <cmath>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

namespace {

// A plain button with a centred icon in a square that is its whole hit area.
class ArrowButton : public PaintedButton {
public:
    ArrowButton(const QString& icon, QWidget* parent = nullptr)
        : PaintedButton(parent)
        , m_icon(icon)
    {
        // The fixed 26 by 26 square is the whole click area, with the 12-pixel icon centred in it.
        setFixedSize(26, 26);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const AppIcon::Image& img = AppIcon::image(m_icon, 12);
        QRectF t(0, 0, img.side(), img.side());
        t.moveCenter(QRectF(rect()).center());
        img.paint(p, t, Theme::color(Role::Secondary, this));
    }

private:
    QString m_icon;
};

// The "Сегодня" button: accent text, 12 pt medium.
class TodayButton : public PaintedButton {
public:
    explicit TodayButton(const AppLanguage& language, QWidget* parent = nullptr)
        : PaintedButton(parent)
    {
        setFont(Theme::font(12, QFont::Medium));
        setText(L("Сегодня"));
        connect(&language, &AppLanguage::changed, this, [this] { setText(L("Сегодня")); });
    }
    QSize sizeHint() const override
    {
        // Sized from the current text plus 8 pixels across and 4 down, so the hint follows the
        // translation.
        return QSize(fontMetrics().horizontalAdvance(text()) + 8, fontMetrics().height() + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(Theme::color(Role::Accent, this, isEnabled() ? 1.0 : 0.4));
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

// The weekday titles and day cells of a calendar.
class MonthGridView : public QWidget {
public:
    explicit MonthGridView(MiniCalendar* cal)
        : QWidget(cal)
        , m_cal(cal)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The division counts whole weeks. For example, 35 day starts give 5 rows.
    int rows() const { return int(m_cal->days().size() / 7); }
    QSize sizeHint() const override
    {
        const int n = rows();
        // The width is 7 × 32 = 224 pixels. Five rows need 22 + 5 × (30 + 2) = 182 pixels of
        // height.
        return QSize(7 * MiniCalendar::columnWidth,
                     MiniCalendar::titleHeight +
                         n * (MiniCalendar::cellHeight + MiniCalendar::rowSpacing));
    }
    QRectF cellRect(int index) const
    {
        const int row = index / 7, col = index % 7;
        // Rows start after the title strip and one rowSpacing. For example, index 9 is row 1,
        // column 2, at x = 64 and y = 22 + 2 + 32 = 56.
        return QRectF(col * MiniCalendar::columnWidth,
                      MiniCalendar::titleHeight + MiniCalendar::rowSpacing +
                          row * (MiniCalendar::cellHeight + MiniCalendar::rowSpacing),
                      MiniCalendar::columnWidth, MiniCalendar::cellHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(Theme::font(11, QFont::Medium));
        p.setPen(Theme::color(Role::Tertiary, this));
        const QStringList titles = MiniCalendar::weekdayTitles(m_cal->m_language.locale());
        for (int i = 0; i < 7; ++i)
            p.drawText(QRectF(i * MiniCalendar::columnWidth, 0, MiniCalendar::columnWidth,
                              MiniCalendar::titleHeight),
                       Qt::AlignCenter, titles.value(i));
        const QList<Moment> days = m_cal->days();
        for (int i = 0; i < days.size(); ++i) {
            const MiniCalendar::Flags f = m_cal->flags(days[i]);
            const QRectF cell = cellRect(i);
            // The 28-pixel circle is centred in the 32 by 30 cell, so the selection disc and the
            // number share one centre.
            QRectF circle(0, 0, 28, 28);
            circle.moveCenter(cell.center());
            if (f.selected) {
                p.setPen(Qt::NoPen);
                p.setBrush(Theme::color(Role::Accent, this));
                p.drawEllipse(circle);
            }
            p.setFont(Theme::font(12, f.selected || f.today ? QFont::DemiBold : QFont::Normal));
            // The number is drawn after the disc so it shows on top. Its colour comes from
            // cellColor, which reads the same flags.
            p.setPen(m_cal->cellColor(f));
            p.drawText(circle, Qt::AlignCenter, QString::number(Cal::fields(days[i]).day));
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton) return;
        const int n = int(m_cal->days().size());
        // The hit test stops at the first cell containing the point, so a release over the title
        // strip or a row gap picks nothing.
        for (int i = 0; i < n; ++i) {
            if (cellRect(i).contains(e->position())) {
                m_cal->clickDay(i);
                return;
            }
        }
    }

private:
    MiniCalendar* m_cal;
};

QList<Moment> MonthGrid::days(Moment inMonth)
{
    QList<Moment> out;
    const Interval month = Cal::month(inMonth);
    // Begins with the week that holds the month's first moment, so days of the previous month can
    // fill the first row.
    Moment weekStart = Cal::week(month.start).start;
    while (weekStart < month.end) {
        for (int i = 0; i < 7; ++i) {
            // A day the calendar cannot form is left out rather than ending the week.
            if (const auto d = Cal::addDays(weekStart, i)) out << Cal::startOfDay(*d);
        }
        const auto next = Cal::addDays(weekStart, 7);
        // When the next week cannot be formed, the loop stops instead of repeating the same week
        // forever.
        if (!next) break;
        weekStart = Cal::startOfDay(*next);
    }
    return out;
}

Moment moveToDay(Moment date, Moment day)
{
    const Cal::Fields f = Cal::fields(date);
    // Keeps the hour, minute and second of `date` on the new day. For example, 14:30:05 on the 3rd
    // moved to the 9th gives 14:30:05 on the 9th. If that clock time cannot be formed on that day,
    // the day's start is used instead.
    return Cal::atClock(day, 0, f.hour, f.minute, f.second).value_or(Cal::startOfDay(day));
}

MiniCalendar::MiniCalendar(Moment selection, const AppLanguage& language, const Clock* clock,
                           QWidget* parent)
    : QWidget(parent)
    , m_selection(selection)
    , m_month(Cal::month(selection).start)
    , m_language(language)
    , m_clock(clock ? clock : &Clock::system())
    , m_title(new TextLine)
    , m_grid(new MonthGridView(this))
    , m_today(new TodayButton(language))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(2);
    m_title->setFont(Theme::font(13, QFont::DemiBold));
    header->addSpacing(6);
    header->addWidget(m_title, 0, Qt::AlignVCenter);
    header->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* back = new ArrowButton(QStringLiteral("chevron-left"));
    auto* forward = new ArrowButton(QStringLiteral("chevron-right"));
    connect(back, &QAbstractButton::clicked, this, [this] { step(-1); });
    connect(forward, &QAbstractButton::clicked, this, [this] { step(1); });
    header->addWidget(back);
    header->addWidget(forward);
    stack->addLayout(header);
    stack->addWidget(m_grid, 0, Qt::AlignHCenter);
    stack->addWidget(m_today, 0, Qt::AlignHCenter);
    connect(m_today, &QAbstractButton::clicked, this, &MiniCalendar::clickToday);
    connect(&language, &AppLanguage::changed, this, &MiniCalendar::rebuild);
    rebuild();
}

void MiniCalendar::rebuild()
{
    m_title->setText(monthTitle());
    m_today->setEnabled(isTodayEnabled());
    // updateGeometry before adjustSize lets the grid take its new size hint when the row count
    // changes between months. The calendar then fits around the grid.
    m_grid->updateGeometry();
    m_grid->adjustSize();
    m_grid->update();
    adjustSize();
}

void MiniCalendar::step(int months)
{
    const Cal::Fields f = Cal::fields(m_month);
    // f.month + months can leave 1 to 12, and Cal::date decides whether that forms a date. The
    // month moves only when a date is formed and its year is writable, so stepping halts at either
    // end of the range.
    if (const auto next = Cal::date(f.year, f.month + months, 1); next && isWritableDay(*next)) {
        m_month = *next;
        rebuild();
    }
}

bool MiniCalendar::isWritableDay(Moment day)
{
    // A non-finite moment has no year, so it is rejected before Cal::fields is reached.
    if (!std::isfinite(day.secs)) return false;
    const int year = Cal::fields(day).year;
    return year >= Json::firstWritableYear && year <= Json::lastWritableYear;
}

MiniCalendar::Flags MiniCalendar::flags(Moment day) const
{
    Flags f;
    f.selected = Cal::sameDay(day, m_selection);
    f.today = Cal::sameDay(day, m_clock->now());
    const Cal::Fields a = Cal::fields(day), b = Cal::fields(m_month);
    f.inMonth = a.year == b.year && a.month == b.month;
    return f;
}

QColor MiniCalendar::cellColor(const Flags& f) const
{
    if (f.selected) return Theme::color(Role::OnAccent, this);
    if (f.today) return Theme::color(Role::Accent, this);
    return Theme::color(Role::Primary, this, f.inMonth ? 0.85 : 0.28);
}

QStringList MiniCalendar::weekdayTitles(const QString& icuLocale)
{
    return MonthGrid::weekdayLabels(icuLocale);
}

QStringList MonthGrid::weekdayLabels(const QString& icuLocale)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icu::Locale(icuLocale.toUtf8().constData()), status);
    QStringList out;
    // An ICU failure yields an empty list. The view then draws blank titles, since titles.value(i)
    // gives an empty string out of range.
    if (U_FAILURE(status)) return out;
    int32_t count = 0;
    const icu::UnicodeString* names = symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE,
                                                          icu::DateFormatSymbols::ABBREVIATED);
    // ICU's array is indexed by UCAL_SUNDAY (1) ... UCAL_SATURDAY (7).
    const int order[] = {2, 3, 4, 5, 6, 7, 1};
    for (int i : order) {
        // count covers the whole array, including the unused index 0, so a short array ends the
        // titles early instead of reading past it.
        if (i >= count) break;
        const icu::UnicodeString& u = names[i];
        const QString name = QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
        // Two characters as the reader sees them: a letter with its combining marks, or a
        // surrogate pair, is never cut in half.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
        qsizetype end = 0;
        // Advances at most two grapheme boundaries. toNextBoundary gives −1 when no boundary is
        // left, and the whole name is then kept.
        for (int n = 0; n < 2 && end >= 0 && end < name.size(); ++n)
            end = graphemes.toNextBoundary();
        const QString two = name.left(end < 0 ? name.size() : end);
        QTextBoundaryFinder first(QTextBoundaryFinder::Grapheme, two);
        const qsizetype firstEnd = first.toNextBoundary();
        // Only the first grapheme is upper-cased, so "tu" becomes "Tu". A name with no first
        // boundary is kept as it is.
        out << (firstEnd > 0 ? two.left(firstEnd).toUpper() + two.mid(firstEnd) : two);
    }
    return out;
}

QString MiniCalendar::monthTitle() const
{
    // upperFirst raises the first letter, since some languages write month names in lower case.
    return Fmt::upperFirst(
        Fmt::formatter(m_language, QString(), QStringLiteral("LLLLy")).format(m_month));
}

bool MiniCalendar::isTodayEnabled() const
{
    // Disabled when the selection already falls on today, so the button never emits an unchanged
    // pick.
    return !Cal::sameDay(m_selection, m_clock->now());
}

void MiniCalendar::clickDay(int index)
{
    // The grid is recomputed from the shown month, so the index matches the cells the view drew.
    const QList<Moment> d = days();
    // The grid of the last month shows days of the year after it, which no file can hold.
    if (index >= 0 && index < d.size() && isWritableDay(d[index])) emit picked(d[index]);
}

void MiniCalendar::clickToday()
{
    if (isTodayEnabled()) emit picked(m_clock->now());
}

DatePill::DatePill(Moment date, bool showYear, const AppLanguage& language, QWidget* parent)
    : PillLabel(parent)
    , m_date(date)
    , m_showYear(showYear)
    , m_language(language)
    , m_clock(&Clock::system())
    , m_text(new TextLine)
{
    auto* icon = new IconView(QStringLiteral("calendar"), 13);
    icon->setTint(Tint::of(Role::Secondary));
    addWidget(icon);
    addWidget(m_text);
    addWidget(new PillChevron);
    // A click toggles: an open grid closes, and a closed one opens.
    connect(this, &QAbstractButton::clicked, this, [this] { isOpen() ? close() : open(); });
    connect(&language, &AppLanguage::changed, this, &DatePill::refresh);
    refresh();
}

MiniCalendar* CalendarPopover::open(QWidget* owner, Moment date, const AppLanguage& language,
                                    const Clock* clock, QPointF anchor)
{
    // A second open while one is showing returns null, so the caller connects picked only once per
    // popover.
    if (m_popover) return nullptr;
    m_calendar = new MiniCalendar(date, language, clock);
    m_popover = new Popover(m_calendar, owner);
    // When the popover closes, both pointers are cleared, which lets the next open proceed. The
    // owner is the context object, so the connection goes away with the owner.
    QObject::connect(m_popover, &Popover::closed, owner, [this] {
        m_popover = nullptr;
        m_calendar = nullptr;
    });
    m_popover->showAt(owner, anchor);
    return m_calendar;
}

void CalendarPopover::close()
{
    if (m_popover) m_popover->close();
}

void DatePill::setDate(Moment date)
{
    m_date = date;
    refresh();
}

void DatePill::setClock(const Clock* clock)
{
    m_clock = clock ? clock : &Clock::system();
    refresh();
}

QString DatePill::text() const
{
    if (m_showYear)
        return Fmt::upperFirst(
            Fmt::formatter(m_language, QString(), QStringLiteral("EEEEdMMMMy")).format(m_date));
    // Without the year, the shared day title is used, given the clock's current moment.
    return Fmt::dayTitle(m_language, m_date, m_clock->now());
}

void DatePill::refresh()
{
    m_text->setText(text());
    adjustSize();
}

void DatePill::open()
{
    // Anchored at the middle of the pill's bottom edge.
    if (MiniCalendar* grid = m_picker.open(this, m_date, m_language, m_clock, QPointF(0.5, 1.0)))
        connect(grid, &MiniCalendar::picked, this, &DatePill::pick);
}

void DatePill::pick(Moment day)
{
    // The text is refreshed before dateChanged is emitted, so listeners that read text() see the
    // new date. Closing comes last and removes the popover.
    m_date = moveToDay(m_date, day);
    refresh();
    emit dateChanged(m_date);
    close();
}

void DatePill::close()
{
    m_picker.close();
}

DateLine::DateLine(Moment date, const AppLanguage& language, QWidget* parent)
    : PickerLine(parent)
    , m_date(date)
    , m_language(language)
    , m_clock(&Clock::system())
    , m_text(new TextLine)
{
    auto* icon = new IconView(QStringLiteral("calendar"), 13);
    icon->setTint(Tint::of(Role::Secondary));
    // The icon box is 14 pixels wide and as tall as the 13-pixel icon's canvas, which lines the
    // icon up with the text row.
    icon->setBox(QSize(14, int(AppIcon::canvasSide(13))));
    row()->addWidget(icon, 0, Qt::AlignVCenter);
    row()->addWidget(m_text, 1, Qt::AlignVCenter);
    row()->addSpacing(8);
    row()->addWidget(new PillChevron, 0, Qt::AlignVCenter);
    connect(this, &QAbstractButton::clicked, this, [this] { isOpen() ? close() : open(); });
    connect(&language, &AppLanguage::changed, this, &DateLine::refresh);
    refresh();
}

void DateLine::setDate(Moment date)
{
    m_date = date;
    refresh();
}

void DateLine::setClock(const Clock* clock)
{
    m_clock = clock ? clock : &Clock::system();
    refresh();
}

QString DateLine::text() const
{
    return Fmt::dayTitle(m_language, m_date, m_clock->now());
}

void DateLine::refresh()
{
    // Unlike DatePill, the line does not call adjustSize. Its width comes from the row layout,
    // where the text has stretch 1.
    m_text->setText(text());
}

void DateLine::open()
{
    if (MiniCalendar* grid = m_picker.open(this, m_date, m_language, m_clock, QPointF(0.25, 0.85)))
        connect(grid, &MiniCalendar::picked, this, &DateLine::pick);
}

void DateLine::pick(Moment day)
{
    m_date = moveToDay(m_date, day);
    refresh();
    emit dateChanged(m_date);
    close();
}

void DateLine::close()
{
    m_picker.close();
}
