/*
 * Shows a task's due as a caption, or as the calendar icon when there is none. set() only stores
 * the due, the minutes, the open state and the current moment. text(), textColor() and sizeHint()
 * all work out their result from that stored state whenever they are asked, so measuring and
 * painting never disagree. The static size() and paint() take a Look and a text, which lets other
 * code measure and draw the same label without having a widget.
 */
#include "tasks/DueLabel.h"

#include "kit/AppIcon.h"
#include "kit/Tint.h"
#include "platform/Language.h"
#include "store/DueDate.h"

#include <QPainter>

DueLabel::Look DueLabel::panel()
{
    // The caption is drawn at half opacity and the icon at 0.4, both at 0.9 while open; the look
    // is untinted, so the only colour change is red once overdue.
    return {11, 12, QSize(16, 24), 1, Role::NotchInk, 0.5, 0.4, 0.9, false};
}

DueLabel::Look DueLabel::journal(double iconSize)
{
    // Every opacity is 1 and the look is tinted, so once a due is set the colour comes from
    // dueColor and the open state no longer matters.
    return {12, iconSize, QSize(22, 22), 2, Role::Secondary, 1, 1, 1, true};
}

DueLabel::DueLabel(const Look& look, const AppLanguage& language, QWidget* parent)
    : PaintedButton(parent)
    , m_look(look)
    , m_language(language)
{
    setFocusPolicy(Qt::NoFocus);
    setFont(Theme::font(look.fontSize, QFont::Medium));
    setToolTip(L("Срок"));
}

void DueLabel::set(std::optional<Moment> due, std::optional<int> minutes, bool active, Moment now)
{
    const QString before = text();
    const QColor colour = textColor();
    // This compares against the old fields before they are overwritten; `now` is left out, because
    // the passing of time alone only matters once it changes the text or the colour.
    const bool changed = due != m_due || minutes != m_minutes || active != m_active;
    m_due = due;
    m_minutes = minutes;
    m_active = active;
    m_now = now;
    // The width follows the text, so geometry is recomputed only when the caption reads
    // differently, for example "14:29" becoming "14:30".
    const bool resize = text() != before;
    if (resize) updateGeometry();
    if (resize || changed || textColor() != colour) update();
}

QString DueLabel::text() const
{
    return m_due ? DueDate::text(m_language, *m_due, m_minutes, m_now) : QString();
}

bool DueLabel::isRed() const
{
    return m_due && DueDate::isOverdue(*m_due, m_minutes, m_now);
}

QColor DueLabel::textColor() const
{
    // The open state wins over everything else; otherwise the caption opacity is used when a due
    // is set and the icon opacity when it is not.
    const double opacity = m_active ? m_look.open : m_due ? m_look.caption : m_look.icon;
    if (!m_due) return Theme::color(m_look.ink, this, opacity);
    // Tinted looks ignore the opacity whenever a due is set.
    if (m_look.tinted) return dueColor(*m_due, m_minutes, m_now, this);
    return isRed() ? Theme::system(SystemColor::Red) : Theme::color(m_look.ink, this, opacity);
}

QSize DueLabel::sizeHint() const
{
    return size(m_look, text());
}

QSize DueLabel::size(const Look& look, const QString& text)
{
    // An empty text measures 0, so the label keeps its least size; for example, a panel caption 40
    // wide gives 41 × 24, and an empty one gives 16 × 24.
    const int w =
        text.isEmpty()
            ? 0
            : QFontMetrics(Theme::font(look.fontSize, QFont::Medium)).horizontalAdvance(text) +
                  look.pad;
    return QSize(std::max(look.least.width(), w), look.least.height());
}

void DueLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, QRectF(rect()), m_look, text(), textColor());
}

void DueLabel::paint(QPainter& p, const QRectF& rect, const Look& look, const QString& text,
                     const QColor& color)
{
    // The painter is saved and restored because the static paint may be handed a painter that its
    // caller goes on using.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (text.isEmpty()) {
        const AppIcon::Image& img = AppIcon::image(QStringLiteral("calendar"), look.iconSize);
        // The icon box takes the image's own side and is centred in the rect, so it never
        // stretches with the label.
        QRectF box(0, 0, img.side(), img.side());
        box.moveCenter(rect.center());
        img.paint(p, box, color);
    } else {
        p.setFont(Theme::font(look.fontSize, QFont::Medium));
        p.setPen(color);
        p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    p.restore();
}

QColor dueColor(Moment due, std::optional<int> minutes, Moment now, const QWidget* w)
{
    // The Secondary tint breaks out to the same fallback that follows the switch.
    switch (DueDate::color(due, minutes, now)) {
    case DueDate::Tint::Red:
        return Theme::system(SystemColor::Red);
    case DueDate::Tint::Accent:
        return Theme::color(Role::Accent, w);
    case DueDate::Tint::Secondary:
        break;
    }
    return Theme::color(Role::Secondary, w);
}
