#pragma once

#include <QAbstractButton>

// An on/off switch: a capsule track (accent while on, a faint grey while off) with a white knob
// at the end that says the state. Qt Widgets has none of its own. A click, Space or setChecked()
// flips it; `toggled` reports every change, also one made by the program.
class SwitchControl : public QAbstractButton {
    Q_OBJECT
public:
    enum class Size { regular, mini };

    explicit SwitchControl(QWidget* parent = nullptr);
    explicit SwitchControl(Size size, QWidget* parent = nullptr);

    Size controlSize() const { return m_size; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The knob's box in the control's coordinates, for the state shown.
    QRectF knobRect() const;
    QRectF trackRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;

private:
    Size m_size;
};
