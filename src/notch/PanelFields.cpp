/*
 * Provides the panel's two frameless text fields and a sideways shake. Both fields recolour
 * through styleColours on every reparenting and application palette change, since the colour
 * scheme is read from the parent widget. PanelLineField is a single line that reports Escape as
 * escaped, keeps its cursor at the start while unfocused and, without focus, paints an elided copy
 * of a text that does not fit. GrowingTextField fixes its height to its wrapped line count, capped
 * at maxLines, turns Return into submitted, and tells typed changes (edited) apart from
 * setTextQuietly through the m_quiet flag.
 */
#include "notch/PanelFields.h"

#include "kit/Motion.h"
#include "platform/Language.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextDocument>
#include <QVariantAnimation>
#include <cmath>

namespace {

// The scheme is taken from the parent when there is one; a transparent Base leaves the field
// without a ground of its own.
void styleColours(QWidget* w, double textOpacity, double promptOpacity)
{
    QPalette pal = w->palette();
    const Scheme scheme = Theme::schemeOf(w->parentWidget() ? w->parentWidget() : w);
    pal.setColor(QPalette::Text, Theme::color(Role::NotchInk, scheme, textOpacity));
    pal.setColor(QPalette::PlaceholderText, Theme::color(Role::NotchInk, scheme, promptOpacity));
    pal.setColor(QPalette::Base, Qt::transparent);
    w->setPalette(pal);
}

} // namespace

PanelLineField::PanelLineField(const char* prompt, double pixelSize, double promptOpacity,
                               const AppLanguage& language, QWidget* parent)
    : QLineEdit(parent)
    , m_prompt(prompt)
    , m_promptOpacity(promptOpacity)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFont(Theme::font(pixelSize));
    setPlaceholderText(L(prompt));
    applyColours();
    // The stored key is looked up again so the prompt follows the interface language.
    connect(&language, &AppLanguage::changed, this, [this] { setPlaceholderText(L(m_prompt)); });
    // Unfocused, a text longer than the field shows its beginning, not its end.
    connect(this, &QLineEdit::textChanged, this, [this] {
        // A text set from code while unfocused would otherwise leave the cursor at the end and
        // show the tail.
        if (!hasFocus()) setCursorPosition(0);
    });
}

void PanelLineField::setPromptKey(const char* prompt)
{
    m_prompt = prompt;
    setPlaceholderText(L(prompt));
}

void PanelLineField::applyColours()
{
    styleColours(this, 1.0, m_promptOpacity);
}

void PanelLineField::keyPressEvent(QKeyEvent* e)
{
    // Escape is consumed here and never reaches QLineEdit or the parent.
    if (e->key() == Qt::Key_Escape) {
        emit escaped();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void PanelLineField::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // The base handles focus-out first; then the cursor returns to 0 so the beginning shows.
    setCursorPosition(0);
}

QString PanelLineField::shownText() const
{
    // With focus, or in any echo mode but Normal, the full text is returned, which makes
    // paintEvent use the standard painting.
    if (hasFocus() || echoMode() != Normal) return text();
    // Elided to the width the text actually gets, textRect, rather than the whole widget.
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRect().width());
}

QRect PanelLineField::textRect() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The field keeps 2 pixels on either side of its text.
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .marginsRemoved(textMargins())
        .adjusted(2, 0, -2, 0);
}

void PanelLineField::paintEvent(QPaintEvent* e)
{
    const QString shown = shownText();
    // Equal texts mean the field has focus or the text fits, so the standard painting with cursor,
    // selection and prompt is kept.
    if (shown == text()) {
        QLineEdit::paintEvent(e);
        return;
    }
    // Unfocused, a text too long for the field ends in an ellipsis instead of being cut.
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::Text));
    p.drawText(textRect(), int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

void PanelLineField::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    // A new parent may carry another colour scheme.
    if (e->type() == QEvent::ParentChange) applyColours();
}

bool PanelLineField::event(QEvent* e)
{
    if (e->type() == QEvent::ApplicationPaletteChange) applyColours();
    return QLineEdit::event(e);
}

GrowingTextField::GrowingTextField(int maxLines, double pixelSize, double textOpacity,
                                   double promptOpacity, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_maxLines(maxLines)
    , m_textOpacity(textOpacity)
    , m_promptOpacity(promptOpacity)
{
    setFrameShape(QFrame::NoFrame);
    setFont(Theme::font(pixelSize));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves the focus instead of inserting a tab character.
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A zero margin keeps the height formula in fitHeight exact.
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    applyColours();
    // Every change refits the height; edited is emitted only when the change did not come from
    // setTextQuietly.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        fitHeight();
        if (!m_quiet) emit edited(toPlainText());
    });
    fitHeight();
}

void GrowingTextField::applyColours()
{
    styleColours(this, m_textOpacity, m_promptOpacity);
}

void GrowingTextField::changeEvent(QEvent* e)
{
    QPlainTextEdit::changeEvent(e);
    if (e->type() == QEvent::ParentChange) applyColours();
}

bool GrowingTextField::event(QEvent* e)
{
    if (e->type() == QEvent::ApplicationPaletteChange) applyColours();
    return QPlainTextEdit::event(e);
}

void GrowingTextField::setTextQuietly(const QString& text)
{
    // Identical text returns early, so the cursor is not moved and no textChanged fires.
    if (text == toPlainText()) return;
    // The flag suppresses edited for this setPlainText; the height is still refitted.
    m_quiet = true;
    setPlainText(text);
    moveCursor(QTextCursor::End);
    m_quiet = false;
}

void GrowingTextField::keyPressEvent(QKeyEvent* e)
{
    // Modifiers are not checked, so Shift+Return submits too and the keyboard cannot insert a line
    // break.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit submitted();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        emit escaped();
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void GrowingTextField::resizeEvent(QResizeEvent* e)
{
    QPlainTextEdit::resizeEvent(e);
    // A new width rewraps the text, which can change the line count.
    fitHeight();
}

void GrowingTextField::fitHeight()
{
    // Counts laid-out lines block by block; a block without a layout, or with zero lines, still
    // counts as one.
    int lines = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    // Beyond the cap the text scrolls inside the field, since both scroll bars are off; with a cap
    // of 4, six wrapped lines give 4.
    lines = std::clamp(lines, 1, m_maxLines);
    m_lines = lines;
    const int line = fontMetrics().lineSpacing();
    // Two extra pixels over the lines; three lines at a spacing of 17 give 53.
    const int h = lines * line + 2;
    // The height is set only when it differs, avoiding needless relayouts.
    if (height() != h) setFixedHeight(h);
}

void shakeWidget(QWidget* widget)
{
    // Does nothing for a null widget or when animations are off.
    if (!widget || !Motion::animationsEnabled()) return;
    // Parented to the widget so it dies with it; DeleteWhenStopped frees it after the run.
    auto* anim = new QVariantAnimation(widget);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(300);
    // The start position is captured once and every frame offsets from it; QPointer skips frames
    // after the widget is gone.
    const QPoint base = widget->pos();
    QPointer<QWidget> target(widget);
    QObject::connect(anim, &QVariantAnimation::valueChanged, widget,
                     [target, base](const QVariant& v) {
                         if (!target) return;
                         const double t = v.toDouble();
                         // Three full swings over 300 ms, with an amplitude falling linearly from
                         // 6 pixels to 0; at t = 1/12 the sine is 1 and dx = 6 × 11/12 = 5.5,
                         // rounded to 6.
                         const double dx = 6.0 * (1.0 - t) * std::sin(t * 3 * 2 * M_PI);
                         target->move(base + QPoint(int(std::lround(dx)), 0));
                     });
    QObject::connect(anim, &QVariantAnimation::finished, widget, [target, base] {
        // The widget ends exactly at its start, whatever the last rounded frame was.
        if (target) target->move(base);
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}
