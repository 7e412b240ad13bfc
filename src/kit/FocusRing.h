#pragma once

class QPainter;
class QWidget;

// The ring of a control that has the keyboard focus, drawn over the control: the accent at 0.8,
// 2 wide, just inside the control's edge, with corners of `radius`. The painter is left as it
// was.
void paintFocusRing(QPainter& p, const QWidget* w, double radius);
