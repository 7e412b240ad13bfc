/*
 * Builds the notch's banners. NotchBanner lays out a bell, a translated title over a plain detail
 * line, and a trailing row of buttons on a rounded accent-tinted ground. TimeUpBanner and
 * DueBanner add their buttons through addButton() and pass each click on as a signal of their own.
 * Buttons appear left to right in the order they are added.
 */
#include "notch/NotchBanners.h"

#include "kit/IconView.h"
#include "kit/LocalizedLine.h"
#include "notch/NotchControls.h"
#include "notch/PanelControls.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

NotchBanner::NotchBanner(const char* title, const AppLanguage& language, QWidget* parent)
    : QWidget(parent)
    , m_title(new LocalizedLine(title, language))
    , m_detail(new TextLine)
    , m_buttons(new QHBoxLayout)
{
    // A fixed height keeps the banner the same size whatever the text or font.
    setFixedHeight(bannerHeight);
    m_title->setFont(Theme::font(13, QFont::DemiBold));
    m_title->setTint(Tint::of(Role::NotchInk));
    m_detail->setFont(Theme::font(12));
    m_detail->setTint(Tint::of(Role::NotchInk, 0.5));

    auto* bell = new IconView(QStringLiteral("bell"), 14);
    bell->setTint(Tint::of(Role::Accent));

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(1);
    // Stretches above and below centre the two lines within the fixed height.
    texts->addStretch(1);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    texts->addStretch(1);

    // The row starts empty; subclasses fill it through addButton() once this constructor has run.
    m_buttons->setContentsMargins(0, 0, 0, 0);
    m_buttons->setSpacing(12);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 9, 0);
    row->setSpacing(12);
    row->addWidget(bell, 0, Qt::AlignVCenter);
    // Stretch factor 1 gives the texts all spare width, pushing the buttons to the trailing end.
    row->addLayout(texts, 1);
    row->addLayout(m_buttons);
}

QString NotchBanner::title() const
{
    return m_title->text();
}

void NotchBanner::setDetail(const QString& text)
{
    m_detail->setText(text);
}

QString NotchBanner::detail() const
{
    return m_detail->text();
}

void NotchBanner::addButton(QWidget* button)
{
    m_buttons->addWidget(button, 0, Qt::AlignVCenter);
}

void NotchBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // There is no pen, only the fill; antialiasing smooths the corners of the radius-13 path.
    p.fillPath(roundedPath(QRectF(rect()), 13), Theme::color(Role::Accent, this, 0.16));
}

// The button texts hold a no-break space between the number and the unit.
TimeUpBanner::TimeUpBanner(const AppLanguage& language, QWidget* parent)
    : NotchBanner("Время вышло", language, parent)
    , m_more(new CapsuleButton("+5 мин", false, language))
    , m_done(new CapsuleButton("Готово", true, language))
{
    // The order of these calls sets the button order, so done sits at the trailing end.
    addButton(m_more);
    addButton(m_done);
    connect(m_more, &QAbstractButton::clicked, this, &TimeUpBanner::fiveMore);
    connect(m_done, &QAbstractButton::clicked, this, &TimeUpBanner::done);
}

DueBanner::DueBanner(const AppLanguage& language, QWidget* parent)
    : NotchBanner("Время задачи", language, parent)
    , m_close(new IconButton(QStringLiteral("x"), "Закрыть", language))
    , m_snooze(new CapsuleButton("+15 мин", false, language))
    , m_start(new CapsuleButton("Начать", true, language))
{
    // Start, added last, is the rightmost button.
    addButton(m_close);
    addButton(m_snooze);
    addButton(m_start);
    // The banner does nothing itself on a click; whoever listens to these signals must act,
    // including hiding it.
    connect(m_close, &QAbstractButton::clicked, this, &DueBanner::closeRequested);
    connect(m_snooze, &QAbstractButton::clicked, this, &DueBanner::snooze);
    connect(m_start, &QAbstractButton::clicked, this, &DueBanner::start);
}
