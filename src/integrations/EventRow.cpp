/*
 * Paints the rows of the events tab and turns clicks on them into signals. EventRow lays itself
 * out from the right: the camera glyph's box at the right edge when the event is joinable, the
 * play glyph left of it, then the time from the left and the title filling the space up to the
 * play glyph. Painting, hit testing and the tooltip all read the same box functions, so what is
 * drawn and what is clicked always agree. ConnectRow is a button that paints a glyph and elided
 * text. AddressRow wraps its note to its own width and places the read-only field under it by
 * hand, so its height depends on its width.
 */
#include "integrations/EventRow.h"

#include "kit/AppIcon.h"
#include "kit/Shapes.h"
#include "kit/Theme.h"
#include "notch/PanelFields.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QUrl>

#include <cmath>
#include <utility>

namespace {

// Both rows: 8 points of padding at each end, the dot or glyph centred in a frame 14 points
// wide, 9 points between items.
constexpr double pad = 8;
constexpr double frame = 14;
constexpr double gap = 9;
// The side of the camera glyph's clickable box, at the row's right end after the padding.
constexpr double joinSide = 18;
// The least room between the title and the play glyph.
constexpr double minSpace = 8;
// The address row: the note's lines, then the field on its faint ground.
constexpr int noteTop = 2;
constexpr int noteGap = 6;
constexpr int fieldHeight = 24;
constexpr int fieldBottom = 6;
// The width the row is measured for before it has one of its own: the tab's in the open panel.
constexpr int usualWidth = 452;

// shownTitle and paintEvent both take the title's font from here, so the text is elided with the
// same metrics it is drawn with.
QFont titleFont(bool ongoing)
{
    return Theme::font(13, ongoing ? QFont::DemiBold : QFont::Normal);
}

} // namespace

EventRow::EventRow(QWidget* parent)
    : QWidget(parent)
{
    setFont(Theme::font(13));
    // Every row is 28 points high, so layouts only stretch it sideways.
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

bool EventRow::setLook(const Look& look)
{
    // The defaulted operator== compares all five fields, so an identical look causes no repaint.
    if (look == m_look) return false;
    m_look = look;
    update();
    return true;
}

QRectF EventRow::joinBox() const
{
    // An empty rectangle contains no point, so partAt and the tooltip never find the join part on
    // a row without a meeting.
    if (!m_look.joinable) return {};
    // For example, at width 452 the box is 18 by 18 at x = 452 − 8 − 18 = 426 and y = (28 − 18) /
    // 2 = 5.
    return QRectF(width() - pad - joinSide, (height() - joinSide) / 2, joinSide, joinSide);
}

QRectF EventRow::playBox() const
{
    const double side = AppIcon::canvasSide(9);
    // The play glyph ends one gap left of the camera box, or at the right padding when there is no
    // meeting.
    const double right = m_look.joinable ? joinBox().left() - gap : width() - pad;
    return QRectF(right - side, (height() - side) / 2, side, side);
}

QRectF EventRow::startArea() const
{
    const double left = pad + frame;
    // The start part runs from the end of the dot's frame (x = 22) to the play glyph's right edge,
    // so the time, the title and the play glyph all start the timer. The dot and the left padding
    // start nothing.
    return QRectF(left, 0, playBox().right() - left, height());
}

QRectF EventRow::timeBox() const
{
    const double x = pad + frame + gap;
    const double w = QFontMetricsF(font()).horizontalAdvance(m_look.time) + 1;
    // The time starts at x = 8 + 14 + 9 = 31. Its width is the text's advance, but never past
    // minSpace before the play glyph, and never negative.
    return QRectF(x, 0, std::min(w, std::max(0.0, playBox().left() - minSpace - x)), height());
}

QRectF EventRow::titleBox() const
{
    const double x = timeBox().right() + gap;
    // The title begins one gap after the time and takes what is left up to minSpace before the
    // play glyph. It has zero width when nothing is left.
    return QRectF(x, 0, std::max(0.0, playBox().left() - minSpace - x), height());
}

QString EventRow::shownTitle() const
{
    // One line: a title with line breaks reads as one.
    QString title = m_look.title;
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QFontMetrics(titleFont(m_look.ongoing))
        .elidedText(title, Qt::ElideRight, int(titleBox().width()));
}

void EventRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    if (m_hover) p.fillPath(roundedPath(r, 8), Theme::color(Role::NotchInk, this, 0.07));

    const double cy = r.center().y();
    p.setPen(Qt::NoPen);
    p.setBrush(m_look.dot.value_or(Theme::color(Role::Accent, this)));
    // A 7-point dot centred in the 14-point frame: its centre is at x = 8 + 7 = 15, mid-height.
    p.drawEllipse(QRectF(pad + frame / 2 - 3.5, cy - 3.5, 7, 7));

    const QRectF time = timeBox();
    p.setFont(font());
    p.setPen(Theme::color(Role::NotchInk, this, timeOpacity()));
    // On a narrow row the time box can be narrower than its text, so the time is elided to that
    // box as well.
    p.drawText(time, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetrics(font()).elidedText(m_look.time, Qt::ElideRight, int(time.width())));

    p.setFont(titleFont(m_look.ongoing));
    p.setPen(Theme::color(Role::NotchInk, this, 0.85));
    p.drawText(titleBox(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownTitle());

    AppIcon::image(QStringLiteral("play"), 9)
        .paint(p, playBox(), Theme::color(Role::NotchInk, this, playOpacity()));
    // The camera glyph is centred in the 18-point join box, whatever side canvasSide gives it, so
    // the drawn glyph and the hit box share a centre.
    if (m_look.joinable) {
        const double side = AppIcon::canvasSide(10);
        QRectF glyph(0, 0, side, side);
        glyph.moveCenter(joinBox().center());
        AppIcon::image(QStringLiteral("video"), 10)
            .paint(p, glyph, Theme::color(Role::NotchInk, this, joinOpacity()));
    }
}

void EventRow::enterEvent(QEnterEvent* e)
{
    // Hover changes the ground and the opacity of the play and camera glyphs, so the row repaints.
    m_hover = true;
    update();
    QWidget::enterEvent(e);
}

void EventRow::leaveEvent(QEvent* e)
{
    m_hover = false;
    update();
    QWidget::leaveEvent(e);
}

EventRow::Part EventRow::partAt(const QPointF& p) const
{
    // The join box is tested first. The start area ends one gap before it, so the two parts do not
    // overlap.
    if (joinBox().contains(p)) return Part::join;
    if (startArea().contains(p)) return Part::start;
    return Part::none;
}

void EventRow::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    // The pressed part is remembered until release. It is none for a press on the dot or the
    // padding.
    m_pressed = partAt(e->position());
    e->accept();
}

void EventRow::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    // A click is a press and a release on the same part, as a button takes it.
    const Part pressed = std::exchange(m_pressed, Part::none);
    e->accept();
    // For example, a press on the title and a release on the camera glyph are different parts, so
    // no signal is sent. Exchanging the pressed part has already reset it, so a stray release
    // later emits nothing.
    if (pressed == Part::none || partAt(e->position()) != pressed) return;
    if (pressed == Part::join)
        emit joinClicked();
    else
        emit startClicked();
}

void EventRow::contextMenuEvent(QContextMenuEvent* e)
{
    e->accept();
    // The row builds no menu itself; the receiver of menuRequested does.
    emit menuRequested();
}

bool EventRow::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        // A tooltip shows only over the camera glyph when a tip is set, and only while the pointer
        // stays within that box. Everywhere else any tooltip is hidden, and the event is taken
        // either way.
        if (joinBox().contains(help->pos()) && !m_joinTip.isEmpty())
            QToolTip::showText(help->globalPos(), m_joinTip, this, joinBox().toAlignedRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

// ---- ConnectRow

ConnectRow::ConnectRow(QWidget* parent)
    : QAbstractButton(parent)
{
    setFont(Theme::font(13));
    // This row has the same fixed height as an event row, so it takes the list's place without the
    // tab changing height.
    setFixedHeight(EventRow::rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

void ConnectRow::setState(const QString& text, bool waiting)
{
    // An unchanged text and waiting state cause no repaint.
    if (text == this->text() && waiting == m_waiting) return;
    m_waiting = waiting;
    setText(text);
    update();
}

QSize ConnectRow::sizeHint() const
{
    const double w =
        pad + frame + gap + QFontMetricsF(font()).horizontalAdvance(text()) + minSpace + pad;
    return QSize(int(std::ceil(w)), EventRow::rowHeight);
}

void ConnectRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const double side = AppIcon::canvasSide(12);
    QRectF glyph(0, 0, side, side);
    // The glyph is centred in the same 14-point frame as an event row's dot, so the two kinds of
    // row line up.
    glyph.moveCenter(QPointF(pad + frame / 2, r.center().y()));
    AppIcon::image(QStringLiteral("calendar"), 12)
        .paint(p, glyph, Theme::color(Role::NotchInk, this, 0.5));
    const double x = pad + frame + gap;
    // The text gets the room up to minSpace and the padding before the right edge, never less than
    // zero, and is elided to that width.
    const double w = std::max(0.0, r.width() - pad - minSpace - x);
    p.setFont(font());
    p.setPen(Theme::color(Role::NotchInk, this, textOpacity()));
    p.drawText(QRectF(x, 0, w, r.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetrics(font()).elidedText(text(), Qt::ElideRight, int(w)));
}

AddressRow::AddressRow(const AppLanguage& language, QWidget* parent)
    : QWidget(parent)
    , m_field(new PanelLineField("", 12, 0.4, language, this))
{
    setFont(Theme::font(12));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Read-only, so the address can be selected and copied but not edited.
    m_field->setReadOnly(true);
    m_field->setTextMargins(6, 0, 6, 0);
}

QLineEdit* AddressRow::field() const
{
    return m_field;
}

void AddressRow::setAddress(const QString& note, const QUrl& address)
{
    const QString text = address.toString(QUrl::FullyEncoded);
    // The comparison uses the same fully-encoded form the field shows, so setting the same note
    // and address again changes nothing.
    if (note == m_note && text == m_field->text()) return;
    m_note = note;
    m_field->setAccessibleName(note);
    m_field->setText(text);
    // The cursor goes to the start, so a long address shows its beginning rather than its end.
    m_field->setCursorPosition(0);
    // A different note can wrap to a different number of lines, which changes the row's height.
    updateGeometry();
    update();
}

QRect AddressRow::noteRect(int width) const
{
    const int w = std::max(0, width - 2 * int(pad));
    // The 10000-point height leaves the wrapping bounded only by the width: the row's width less 8
    // points on each side.
    const QRect bound = QFontMetrics(font()).boundingRect(QRect(0, 0, w, 10000),
                                                          Qt::TextWordWrap | Qt::AlignLeft, m_note);
    return QRect(int(pad), noteTop, w, bound.height());
}

QRect AddressRow::fieldRect(int width) const
{
    const QRect note = noteRect(width);
    // The field sits noteGap below the note, as wide as the note and 24 high. For example, with a
    // one-line note h high, the field's top is 2 + h + 6.
    return QRect(int(pad), note.bottom() + 1 + noteGap, note.width(), fieldHeight);
}

int AddressRow::heightForWidth(int width) const
{
    return fieldRect(width).bottom() + 1 + fieldBottom;
}

QSize AddressRow::sizeHint() const
{
    // Never wider than the panel gives it (the panel's tab takes its content's hint as its
    // least width): the note wraps and the address is cut short instead.
    const int width = this->width() > 0 && isVisible() ? this->width() : usualWidth;
    // The width hint is only the padding, 16 points, so this row never widens the tab. The note
    // wraps and the field cuts the address short instead.
    return QSize(int(2 * pad), heightForWidth(width));
}

QSize AddressRow::minimumSizeHint() const
{
    // The minimum is the full height, so a layout cannot squeeze the note or the field.
    return sizeHint();
}

void AddressRow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The field is not in a layout, so it is placed by hand on every resize.
    m_field->setGeometry(fieldRect(width()));
    // The hint's height was measured at the width before, which may wrap the note otherwise.
    if (e->oldSize().width() != width()) updateGeometry();
}

void AddressRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    p.setPen(Theme::color(Role::NotchInk, this, 0.5));
    p.drawText(noteRect(width()), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_note);
    // The row paints the field's faint ground behind the child field.
    p.fillPath(roundedPath(QRectF(fieldRect(width())), 6),
               Theme::color(Role::NotchInk, this, 0.07));
}
