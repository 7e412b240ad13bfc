#pragma once

#include "kit/IconView.h"
#include "kit/PaintedButton.h"

class QHBoxLayout;
class QToolBar;
class QAction;

// The look of a compact pill: its contents in a row 6 pt apart (system font 13 medium by
// default, one line), 10 pt padding left and right, exactly 28 pt high, on a rounded rectangle
// of radius 8 filled with the primary colour at 0.12 while hovered and 0.08 otherwise. It has no
// action of its own; `clicked` lets a caller use it as a button.
class PillLabel : public PaintedButton {
    Q_OBJECT
public:
    explicit PillLabel(QWidget* parent = nullptr);
    void addWidget(QWidget* w);
    QHBoxLayout* row() const { return m_row; }
    // The fill opacity of the moment.
    double fillOpacity() const { return isHovered() ? 0.12 : 0.08; }

    static constexpr int pillHeight = 28;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QHBoxLayout* m_row;
};

// The small down-pointing chevron that marks a line or pill as opening a menu or popover:
// "chevron-right" at size 10 turned 90 degrees clockwise, tertiary.
class PillChevron : public IconView {
    Q_OBJECT
public:
    explicit PillChevron(QWidget* parent = nullptr);
};

// A toolbar switch without a background of its own: the content placed at the trailing end of
// the toolbar, where primary actions go.
namespace BareToolbarItem {
QAction* add(QToolBar* bar, QWidget* content);
}
