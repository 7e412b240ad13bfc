#pragma once

#include <QScrollBar>

// The scroll bar of a long list, painted in flat colours. The style's shaded groove and its
// edges span the bar's whole height, and the raster engine hands every fill that tall to worker
// threads in slices: each scroll frame then waited for those threads, tens of milliseconds on a
// busy machine. This bar keeps the style's geometry (handle, arrows, clicks and dragging work as
// before) and draws with fills the engine does in one pass: an opaque ground, a one-pixel edge,
// the style's arrows and a rounded handle.
class ListScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ListScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};
