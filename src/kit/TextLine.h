#pragma once

#include "kit/Tint.h"

#include <QString>
#include <QWidget>

class QPainter;

// One line of text in a font and tint. Cut off at the end with an ellipsis when it gets less
// room than it needs (unless `setElide(false)`: then it always keeps its full width).
class TextLine : public QWidget {
    Q_OBJECT
public:
    explicit TextLine(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void setTint(const Tint& tint);
    const Tint& tint() const { return m_tint; }
    void setElide(bool elide);
    void setAlignment(Qt::Alignment a);
    // The text as drawn now (elided when short of room).
    QString shownText() const;
    bool isElided() const { return shownText() != m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Takes a new text without drawing it; true when its width changed (layouts were told).
    bool takeText(const QString& text);
    // Draws the line with a painter on the widget or on a picture of it.
    void drawText(QPainter& p) const;
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    // The text's width, measured once per text and font: layouts ask for it again and again.
    int textWidth() const;

    QString m_text;
    Tint m_tint;
    bool m_elide = true;
    Qt::Alignment m_align = Qt::AlignLeft | Qt::AlignVCenter;
    mutable int m_width = -1;
};
