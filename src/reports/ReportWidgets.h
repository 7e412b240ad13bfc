#pragma once

#include "kit/IconView.h"
#include "kit/PaintedButton.h"
#include "kit/Pill.h"
#include "kit/TextLine.h"

#include <QFont>
#include <QVariantAnimation>
#include <functional>
#include <optional>

class QPainter;
class QVBoxLayout;

// The small pieces every block of the report is made of.
namespace ReportStyle {

// The text styles of the report: caption (the charts' small texts), callout (card titles, tile
// captions, task lines), body (project lines).
QFont caption();
QFont caption2();
QFont callout(QFont::Weight weight = QFont::Normal);
QFont body(QFont::Weight weight = QFont::Normal);
// Time spans' entrance curves: ease-out and ease-in-out as the system draws them.
QEasingCurve easeOut();
QEasingCurve easeInOut();
// Whether the report's entrance animations show their end at once (reduced motion, or a
// diagnostic run).
bool still();
// The ring of a control that has the keyboard focus, inside its edge.
void focusRing(QPainter& p, const QWidget* w, double radius);

} // namespace ReportStyle

// The card frame around every block of the report: an optional title (callout, medium,
// secondary) 12 above the content, 16 of padding, as wide as it is given, on a faint tint of the
// text colour with a fainter border inside its edge, corners of 12.
class ReportCard : public QWidget {
    Q_OBJECT
public:
    // The title is shown as it is (callers translate it); none leaves no title line.
    explicit ReportCard(QWidget* content, const QString& title = QString(),
                        QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // The title line; null without a title.
    TextLine* titleLine() const { return m_title; }

    static constexpr int padding = 16;
    static constexpr int titleGap = 12;
    static constexpr double radius = 12;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* m_content;
    TextLine* m_title = nullptr;
};

// One line of text that shrinks, down to a share of its font size, to fit its width, and is cut
// with an ellipsis beyond that.
class ShrinkText : public QWidget {
    Q_OBJECT
public:
    ShrinkText(const QFont& font, double minimumScale, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void setTint(const Tint& tint);
    void setAlignment(Qt::Alignment alignment);
    // The font the text is drawn in at the present width.
    QFont fittedFont() const;
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The font and text that fit `width`: the font shrunk by whole points down to `minimumScale`
    // of its size, and the text cut when even that does not fit.
    static std::pair<QFont, QString> fit(const QFont& font, double minimumScale,
                                         const QString& text, double width);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont m_font;
    double m_minimumScale;
    QString m_text;
    Tint m_tint;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// A number tile: its caption (callout, secondary), the number counting to its value (26
// semibold) and a hint line (caption, secondary; a space when there is none, so every tile has
// the same height), in a report card.
class ReportTile : public ReportCard {
    Q_OBJECT
public:
    using Format = std::function<QString(double)>;

    ReportTile(const QString& caption, Format format, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    void setFormat(Format format);
    void setHint(const std::optional<QString>& hint);
    // Counts from the value shown now to `number` in 0.65 s, easing out; at once when motion is
    // still. The first call counts up from 0.
    void setNumber(double number);
    // Jumps to the end of a count that is running.
    void finishCount();

    double number() const { return m_number; }
    double shown() const { return m_shown; }
    QString numberText() const;
    QString hintText() const;
    QString captionText() const;
    bool isCounting() const;

    static constexpr int countMilliseconds = 650;

private:
    void show(double value);

    TextLine* m_caption;
    ShrinkText* m_value;
    TextLine* m_hint;
    Format m_format;
    double m_number = 0;
    double m_shown = 0;
    QVariantAnimation m_count;
};

// A borderless button of the report's navigation: an icon of the set at 13 in a 24 x 24 frame
// that takes clicks over its whole area, or a text; dimmed while disabled. Reached with Tab, it
// shows an accent ring while it has the focus.
class NavButton : public PaintedButton {
    Q_OBJECT
public:
    // An icon button with a tooltip key.
    NavButton(const QString& icon, const char* tooltip, QWidget* parent = nullptr);
    // A text button with a key.
    explicit NavButton(const char* title, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    QString m_icon;
    const char* m_title = nullptr;
};

// A pill of an icon at 13 and a text, used as a plain button; dimmed while disabled, ringed
// while it has the keyboard focus.
class ReportPill : public PillLabel {
    Q_OBJECT
public:
    ReportPill(QWidget* parent = nullptr);
    void set(const QString& icon, const QString& text);
    IconView* iconView() const { return m_icon; }
    TextLine* textLine() const { return m_text; }

protected:
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void tint();

    IconView* m_icon;
    TextLine* m_text;
};
