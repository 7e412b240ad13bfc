#pragma once

#include "kit/Tint.h"
#include "model/Project.h"

#include <QList>

class QConicalGradient;

// The row of the twelve palette swatches and one free-colour swatch with which a project's
// colour is chosen. Each swatch is a circle of `side`, padded 4 pt on every side; the selected
// one carries a 2 pt ring 2 pt outside it in the ring colour.
class ProjectColorRow : public QWidget {
    Q_OBJECT
public:
    ProjectColorRow(const ProjectColor& selection, double side, const Tint& ring,
                    QWidget* parent = nullptr);

    void setSelection(const ProjectColor& c);
    const ProjectColor& selection() const { return m_selection; }
    double side() const { return m_side; }

    // Swatch index 0...11 are the palette in ProjectColor::allCases() order, 12 is the free one.
    static constexpr int freeIndex = 12;
    QRectF swatchBox(int index) const;
    // The swatch that carries the ring: the palette colour equal to the selection, or the free
    // swatch for a custom colour; -1 for a text that is neither.
    int ringedIndex() const;
    // The fill of the free swatch: the custom colour, or none (the spectrum).
    std::optional<QColor> freeFill() const;
    // The spectrum's stops clockwise from angle 0: red, orange, yellow, green, cyan, blue,
    // purple, red.
    static QConicalGradient spectrum(const QPointF& centre);

    // What a click on a swatch does.
    void clickSwatch(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void selectionChanged(const ProjectColor& c);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    int swatchAt(const QPointF& p) const;
    void select(const ProjectColor& c);

    ProjectColor m_selection;
    double m_side;
    Tint m_ring;
};
