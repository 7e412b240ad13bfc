/*
 * Builds a 30 pt rounded search row: a secondary-tinted magnifier, a frameless transparent line
 * edit taking the spare width, and a clear button hidden while the field is empty. Each text
 * change, typed, set or cleared, shows or hides the button and is passed on as textChanged. An
 * event filter on the field turns Escape into clearing the field and dropping focus.
 */
#include "kit/SearchField.h"

#include "kit/AppIcon.h"
#include "kit/IconView.h"
#include "kit/Shapes.h"
#include "kit/Theme.h"
#include "platform/Language.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

SearchField::SearchField(const char* placeholderKey, QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit)
{
    setFixedHeight(30);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(7);
    auto* icon = new IconView(QStringLiteral("search"), 13);
    icon->setTint(Tint::of(Role::Secondary));
    row->addWidget(icon);
    m_field->setFrame(false);
    m_field->setPlaceholderText(L(placeholderKey));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_field->installEventFilter(this);
    row->addWidget(m_field, 1);
    // buildClearButton sets m_clear, which the handler below uses, so it has to run before any
    // text can change.
    row->addWidget(buildClearButton());
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        emit textChanged(text);
    });
}

QToolButton* SearchField::buildClearButton()
{
    m_clear = new QToolButton;
    m_clear->setAutoRaise(true);
    // The x icon is made from the secondary colour inside the callback handed to Theme::follow, so
    // it takes the tint current whenever that callback runs.
    Theme::follow(m_clear, [clear = m_clear] {
        const QColor ink = Theme::color(Role::Secondary, clear);
        clear->setIcon(QIcon(AppIcon::image(QStringLiteral("x"), 11).pixmap(ink, 2.0)));
    });
    m_clear->setToolTip(L("Очистить"));
    m_clear->setCursor(Qt::ArrowCursor);
    m_clear->setVisible(false);
    // Clearing the field emits textChanged, which hides this button and tells the owner.
    connect(m_clear, &QToolButton::clicked, m_field, &QLineEdit::clear);
    return m_clear;
}

QString SearchField::text() const
{
    return m_field->text();
}

void SearchField::setText(const QString& text)
{
    m_field->setText(text);
}

void SearchField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedPath(QRectF(rect()), 8), Theme::color(Role::Primary, this, 0.06));
}

bool SearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_field->clear();
        m_field->clearFocus();
        // The event is consumed, so the field never sees the Escape itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
