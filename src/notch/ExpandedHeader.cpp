/*
 * Builds the open panel's top row from three fixed-width parts: a left side with the goal ring or
 * today label, the day's total and the goal, an empty middle as wide as the notch, and a right
 * side whose two icon buttons emit `journalRequested` and `moreRequested`. `configure` sizes the
 * parts from the notch and switches the goal display on or off. `refreshTotal` runs from
 * `configure` and from a one-second timer. It reads the store's total for the current day and
 * updates the total text and the ring's progress.
 */
#include "notch/ExpandedHeader.h"

#include "kit/GoalRing.h"
#include "kit/LocalizedLine.h"
#include "model/Cal.h"
#include "model/Fmt.h"
#include "notch/NotchControls.h"
#include "notch/PanelControls.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QHBoxLayout>
#include <cmath>

ExpandedHeader::ExpandedHeader(Store& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_left(new QWidget)
    , m_middle(new QWidget)
    , m_right(new QWidget)
    , m_today(new LocalizedLine("Сегодня", store.language()))
    , m_ring(new GoalRing)
    , m_total(new TextLine)
    , m_goal(new TextLine)
    , m_journal(new IconButton(QStringLiteral("maximize-2"), "Открыть окно", store.language()))
    , m_more(new IconButton(QStringLiteral("ellipsis"), "Ещё", store.language()))
{
    // The three text lines share one font and never elide, so their text always shows in full.
    const QFont font = Theme::font(12, QFont::Medium);
    for (TextLine* line : {static_cast<TextLine*>(m_today), m_total, m_goal}) {
        line->setFont(font);
        line->setElide(false);
    }
    m_today->setTint(Tint::of(Role::NotchInk, 0.45));
    m_total->setTint(Tint::of(Role::NotchInk, 0.9));
    m_goal->setTint(Tint::of(Role::NotchInk, 0.45));

    auto* left = new QHBoxLayout(m_left);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(6);
    left->addWidget(m_ring, 0, Qt::AlignVCenter);
    left->addWidget(m_today, 0, Qt::AlignVCenter);
    left->addWidget(m_total, 0, Qt::AlignVCenter);
    left->addWidget(m_goal, 0, Qt::AlignVCenter);
    left->addStretch(1);

    auto* right = new QHBoxLayout(m_right);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(4);
    // The leading stretch pushes both buttons to the right edge, while the left side's trailing
    // stretch keeps its items at the start.
    right->addStretch(1);
    right->addWidget(m_journal, 0, Qt::AlignVCenter);
    right->addWidget(m_more, 0, Qt::AlignVCenter);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_left);
    row->addWidget(m_middle);
    row->addWidget(m_right);

    connect(m_journal, &QAbstractButton::clicked, this, &ExpandedHeader::journalRequested);
    connect(m_more, &QAbstractButton::clicked, this, &ExpandedHeader::moreRequested);

    // A periodic redraw from the moment the header is built.
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &ExpandedHeader::refreshTotal);
    m_tick.start();

    // Sets a size of 185 by 32, notch mode, no goal and a 6-hour goal, so that the header has a
    // size and text before its owner configures it.
    configure(QSizeF(185, 32), false, false, 6);
}

double ExpandedHeader::sideWidth(double notchWidth)
{
    // Each side gets half of what the notch leaves of the inner width. The result is negative when
    // the notch is wider than that, and `configure` clamps it to 0.
    return (innerWidth - notchWidth) * 0.5;
}

double ExpandedHeader::goalSeconds(qint64 hours)
{
    // The settings only write whole hours from one up; anything else would divide by zero or
    // show a goal that cannot be reached.
    if (hours < 1) hours = 6;
    return double(hours) * 3600.0;
}

void ExpandedHeader::configure(QSizeF notchSize, bool menuBarMode, bool goalOn, qint64 goalHours)
{
    m_side = std::max(0.0, sideWidth(notchSize.width()));
    const int side = int(std::floor(m_side));
    // The two halves share the odd point so that the row is exactly the inner width.
    const int middle = int(std::max(0.0, std::round(notchSize.width())));
    // With an inner width of 400 and a notch 185.4 wide: side is floor(107.3) = 107, middle is 185
    // and the right side gets 400 − 185 − 107 = 108.
    const int rest = int(innerWidth) - middle - side;
    m_left->setFixedWidth(side);
    m_middle->setFixedWidth(middle);
    m_right->setFixedWidth(std::max(0, rest));
    // In menu-bar mode the row gets a 10-point top margin, and the height grows by the same 10.
    const int top = menuBarMode ? 10 : 0;
    layout()->setContentsMargins(0, top, 0, 0);
    setFixedHeight(int(std::round(notchSize.height())) + top);
    m_goalOn = goalOn;
    m_goalSeconds = goalSeconds(goalHours);
    // The ring and goal text show only with a goal and the today label only without one.
    // `leadingText` and `goalText` return empty for the hidden part.
    m_ring->setVisible(goalOn);
    m_today->setVisible(!goalOn);
    m_goal->setVisible(goalOn);
    m_goal->setText(QStringLiteral("/ ") + Fmt::short_(m_store.language(), m_goalSeconds));
    refreshTotal();
}

void ExpandedHeader::refreshTotal()
{
    const Moment now = m_store.now();
    const double total = m_store.total(Cal::day(now), now);
    m_total->setText(Fmt::short_(m_store.language(), total));
    // No clamp here: 9 hours against a 6-hour goal passes 1.5 to the ring.
    m_ring->setProgress(total / m_goalSeconds);
}

QString ExpandedHeader::leadingText() const
{
    return m_goalOn ? QString() : m_today->text();
}

QString ExpandedHeader::totalText() const
{
    return m_total->text();
}

QString ExpandedHeader::goalText() const
{
    return m_goalOn ? m_goal->text() : QString();
}

bool ExpandedHeader::showsRing() const
{
    return m_goalOn;
}

double ExpandedHeader::ringProgress() const
{
    return m_ring->progress();
}
