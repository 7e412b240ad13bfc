/*
 * Builds the undo banner in one of two looks, a notch look and a window look. Each look has its
 * own layout, button type and background painting, chosen once by the style in the constructor.
 * The owner pushes the offer message through setOffer, which shows or hides the bar. It can also
 * fix the colour scheme through setScheme, which otherwise comes from the bar's palette when
 * painting. Both looks forward their button's click as undoRequested.
 */
#include "kit/UndoBar.h"

#include "kit/NotchColors.h"
#include "kit/PaintedButton.h"
#include "platform/Language.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace {

// The notch look's button: "Отменить" on a capsule of NotchInk at 0.12.
class NotchUndoButton : public PaintedButton {
public:
    NotchUndoButton(UndoBar* bar, const AppLanguage& language)
        : PaintedButton(bar)
        , m_bar(bar)
    {
        setFont(Theme::font(12, QFont::DemiBold));
        setText(L("Отменить"));
        setFixedHeight(24);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(&language, &AppLanguage::changed, this, [this] {
            setText(L("Отменить"));
            updateGeometry();
        });
    }
    QSize sizeHint() const override
    {
        // The label's advance plus 11 pixels on each side; the minimum equals it, so the button
        // never shrinks below its text.
        return QSize(fontMetrics().horizontalAdvance(text()) + 22, 24);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool inShape(const QPointF& p) const override { return capsuleContains(QRectF(rect()), p); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The scheme comes from the bar's palette, not from the scheme given to setScheme.
        const Scheme s = Theme::schemeOf(m_bar);
        const QRectF r(rect());
        // Pressed buttons shrink a little.
        if (isDown()) {
            // Scaling about the centre makes the capsule shrink in place while held down.
            p.translate(r.center());
            p.scale(0.94, 0.94);
            p.translate(-r.center());
        }
        p.fillPath(capsulePath(r), NotchInk::color(s, 0.12));
        p.setPen(NotchInk::color(s));
        p.drawText(r, Qt::AlignCenter, text());
    }

private:
    UndoBar* m_bar;
};

} // namespace

UndoBar::UndoBar(Style style, const AppLanguage& language, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_text(new TextLine)
{
    auto* row = new QHBoxLayout(this);
    // Notch look: the text stretches and the button keeps its natural width at the trailing end.
    if (style == Style::notch) {
        row->setContentsMargins(12, 0, 6, 0);
        row->setSpacing(10);
        m_text->setFont(Theme::font(12, QFont::Medium));
        // NotchInk as a role follows the bar's palette until setScheme fixes a colour.
        m_text->setTint(Tint::of(Role::NotchInk, 0.7));
        auto* button = new NotchUndoButton(this, language);
        // m_button is a QWidget, so both button types fit it.
        m_button = button;
        connect(button, &QAbstractButton::clicked, this, &UndoBar::undoRequested);
        row->addWidget(m_text, 1, Qt::AlignVCenter);
        row->addSpacing(8);
        row->addWidget(button, 0, Qt::AlignVCenter);
        setFixedHeight(notchHeight);
        // Expands in width to fill the notch, with its height fixed.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        row->setContentsMargins(16, 0, 8, 0);
        row->setSpacing(14);
        // Ctrl+Z reaches this button through the main menu's "Отменить", the key's one owner:
        // a shortcut of its own beside it would make the key ambiguous, and neither would run.
        auto* button = new QPushButton(L("Отменить"));
        m_button = button;
        connect(button, &QPushButton::clicked, this, &UndoBar::undoRequested);
        connect(&language, &AppLanguage::changed, button,
                [button] { button->setText(L("Отменить")); });
        row->addWidget(m_text, 0, Qt::AlignVCenter);
        row->addWidget(button, 0, Qt::AlignVCenter);
        setFixedHeight(windowHeight);
        // The window look keeps its natural size rather than filling the window.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        // The shadow colour is taken once from the dark scheme and does not change with the theme.
        shadow->setColor(Theme::color(Role::Shadow, Scheme::Dark, 0.18));
        shadow->setBlurRadius(12);
        shadow->setOffset(0, 4);
        setGraphicsEffect(shadow);
    }
    // Hidden until setOffer receives a message.
    setVisible(false);
}

void UndoBar::setScheme(Scheme scheme)
{
    m_scheme = scheme;
    // The notch look gets a fixed NotchInk colour of the given scheme; the window look goes back
    // to the palette-following Primary role.
    m_text->setTint(m_style == Style::notch ? Tint::exactly(NotchInk::color(scheme, 0.7))
                                            : Tint::of(Role::Primary));
    update();
}

void UndoBar::setOffer(const std::optional<QString>& message)
{
    m_message = message;
    m_text->setText(message.value_or(QString()));
    // A hidden widget takes no space in its layout, so an empty offer removes the bar from the
    // row.
    setVisible(message.has_value());
    // The new text changes the size hint.
    updateGeometry();
}

void UndoBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    // A scheme given through setScheme wins over the palette's.
    const Scheme s = m_scheme.value_or(Theme::schemeOf(this));
    if (m_style == Style::notch) {
        p.fillPath(roundedPath(r, 11), NotchInk::color(s, 0.06));
        return;
    }
    // The window fill uses the palette's window colour at 94% alpha whatever the chosen scheme;
    // only the border follows it.
    QColor material = palette().color(QPalette::Window);
    material.setAlphaF(0.94f);
    p.fillPath(capsulePath(r), material);
    p.setPen(QPen(Theme::color(Role::Primary, s, 0.1), 1));
    p.setBrush(Qt::NoBrush);
    // A half-pixel inset puts the 1-pixel hairline on pixel centres inside the capsule.
    p.drawPath(capsulePath(r.adjusted(0.5, 0.5, -0.5, -0.5)));
}
