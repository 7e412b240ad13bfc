#pragma once

#include <QGraphicsEffect>

class QAbstractButton;
class SpringAnimation;

// The press feedback of the notch's buttons: the button is drawn at 0.88 of its size about its
// centre while it is held down, and springs back when released. It adds no background, border
// or highlight.
class PressScaleEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit PressScaleEffect(QAbstractButton* button);

    static constexpr double pressedScale = 0.88;
    // The spring of the press and the release: response (seconds) and damping fraction.
    static constexpr double response = 0.25;
    static constexpr double damping = 0.6;

    // The scale drawn now (1 at rest).
    double scale() const { return m_scale; }
    // The scale the spring is heading for.
    double target() const { return m_to; }

protected:
    void draw(QPainter* painter) override;

private:
    void setPressed(bool pressed);

    double m_scale = 1;
    double m_from = 1;
    double m_to = 1;
    SpringAnimation* m_anim;
};

namespace PressScaleStyle {
// Gives `button` the press feedback; the effect belongs to the button.
PressScaleEffect* apply(QAbstractButton* button);
} // namespace PressScaleStyle
