#pragma once

#include "kit/Tint.h"

#include <QColor>
#include <QWidget>

// Small painted views of the onboarding's previews.

// A rounded rectangle filled with a tint, behind whatever its layout holds.
class FilledBox : public QWidget {
    Q_OBJECT
public:
    FilledBox(const Tint& fill, double radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Tint m_fill;
    double m_radius;
};

// A filled circle of a fixed colour, `side` across.
class Dot : public QWidget {
    Q_OBJECT
public:
    Dot(const QColor& color, double side, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color;
    double m_side;
};

// A line across the whole width, `thickness` high, in a fixed colour.
class Hairline : public QWidget {
    Q_OBJECT
public:
    Hairline(const QColor& color, double thickness, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color;
    double m_thickness;
};

// Text that wraps onto as many lines as it needs at the width it gets, never cut.
class WrappedText : public QWidget {
    Q_OBJECT
public:
    explicit WrappedText(const QString& text, QWidget* parent = nullptr);
    const QString& text() const { return m_text; }
    void setTint(const Tint& tint);
    void setAlignment(Qt::Alignment alignment);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    QString m_text;
    Tint m_tint;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

// A finished entry drawn as a calendar event: the project's colour at 22 % behind, a 3 pt stripe
// of it along the leading edge, all inside corners of 6.
class EventBlock : public QWidget {
    Q_OBJECT
public:
    explicit EventBlock(const QColor& color, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color;
};
