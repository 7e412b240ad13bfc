/*
 * Shows a bound minutes-after-midnight value in a borderless line edit inside a painted rounded
 * box. Typed text is parsed by EntryTimes::parse only when committed (Return or focus loss) or
 * stepped (up and down arrows), and it updates the bound value only through commit and nudge,
 * which emit minutesChanged. readingChanged follows every edit, so previews can track text that is
 * not yet committed. An event filter on the line edit drives the focus ring, select-all on focus,
 * commit on focus loss and the arrow steps.
 */
#include "kit/TimeField.h"

#include "kit/Shapes.h"
#include "kit/Theme.h"
#include "model/EntryTimes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

TimeField::TimeField(int minutes, QWidget* parent)
    : QWidget(parent)
    , m_minutes(minutes)
    , m_edit(new QLineEdit)
{
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(4, 0, 4, 0);
    box->addWidget(m_edit);
    m_edit->setFrame(false);
    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setFont(Theme::font(13, QFont::Medium));
    m_edit->setFixedSize(fieldWidth, fieldHeight);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = m_edit->palette();
    // A transparent base lets the rounded fill painted by this widget show through the edit.
    pal.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(pal);
    m_edit->setText(display(minutes));
    // Without this filter, leaving the field would not commit and the arrows would not step.
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::returnPressed, this, &TimeField::commit);
    // textEdited fires only for user edits, not for setText, so commit and nudge emit
    // readingChanged themselves.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { emit readingChanged(reading()); });
    // The extra 8 pixels are the layout's 4-pixel margins on each side.
    setFixedSize(fieldWidth + 8, fieldHeight);
}

QString TimeField::display(int minutes)
{
    // For example 570 minutes gives "09:30".
    return QString::asprintf("%02d:%02d", minutes / 60, minutes % 60);
}

TimeField::Commit TimeField::commitText(const QString& text, int minutes)
{
    const std::optional<int> parsed = EntryTimes::parse(text);
    Commit c;
    // If parse reads the text as 585 while 570 is bound, 585 is written and "09:45" shown;
    // unparsable text writes nothing and shows the bound time again.
    if (parsed && *parsed != minutes) c.write = parsed;
    c.text = display(parsed.value_or(minutes));
    return c;
}

int TimeField::nudgeValue(const QString& text, int minutes, int step)
{
    const int base = EntryTimes::parse(text).value_or(minutes);
    // C++ % keeps the sign: 1438 + 5 gives 3, while 2 - 5 gives -3, which becomes 1437.
    int value = (base + step) % 1440;
    if (value < 0) value += 1440;
    return value;
}

int TimeField::reading() const
{
    return EntryTimes::parse(m_edit->text()).value_or(m_minutes);
}

void TimeField::setMinutes(int minutes)
{
    m_minutes = minutes;
    // The bound value still changes while the user types, so a later commit compares against it.
    if (!m_edit->hasFocus()) m_edit->setText(display(minutes));
}

void TimeField::commit()
{
    const Commit c = commitText(m_edit->text(), m_minutes);
    if (c.write) {
        m_minutes = *c.write;
        emit minutesChanged(m_minutes);
    }
    m_edit->setText(c.text);
    // Emitted even without a write, so a preview that followed invalid typing returns to the bound
    // time.
    emit readingChanged(m_minutes);
}

void TimeField::nudge(int step)
{
    const int value = nudgeValue(m_edit->text(), m_minutes, step);
    m_minutes = value;
    emit minutesChanged(value);
    m_edit->setText(display(value));
    emit readingChanged(value);
}

bool TimeField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::FocusIn:
            update();
            // Select the whole time on the next turn, so typing replaces it. Only this field's
            // own text: by then the focus may already be in another widget.
            QTimer::singleShot(0, m_edit, [edit = m_edit] {
                if (edit->hasFocus()) edit->selectAll();
            });
            break;
        case QEvent::FocusOut:
            update();
            // Focus loss commits like Return.
            commit();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                nudge(key == Qt::Key_Up ? 5 : -5);
                // Consumed, so the line edit never sees the arrow key.
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TimeField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    p.fillPath(roundedPath(r, 8), Theme::color(Role::Primary, this, 0.08));
    if (m_edit->hasFocus()) {
        p.setPen(QPen(Theme::color(Role::Accent, this), 1.5));
        p.setBrush(Qt::NoBrush);
        // Inset by half the 1.5 pen width, with the radius reduced to match, so the ring stays
        // inside the widget.
        p.drawPath(roundedPath(r.adjusted(0.75, 0.75, -0.75, -0.75), 8 - 0.75));
    }
}
