#pragma once

#include "kit/Tint.h"

#include <QFont>
#include <QWidget>
#include <utility>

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
