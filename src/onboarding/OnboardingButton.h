#pragma once

#include "kit/PaintedButton.h"

// The onboarding's capsule buttons, 44 high: the filled forward button ("Далее", "Начать": the
// notch's ink with the paper's colour for the title) and the quiet one ("Назад": ink at a tenth
// behind an ink title). The capsule is the hit area; a press shrinks it as the notch's buttons
// do. The title is a Russian key, shown in the interface language.
class OnboardingButton : public PaintedButton {
    Q_OBJECT
public:
    enum class Style { filled, quiet };

    OnboardingButton(const char* title, int width, Style style = Style::filled,
                     QWidget* parent = nullptr);

    Style style() const { return m_style; }
    const char* titleKey() const { return m_title; }

    static constexpr int height = 44;

protected:
    void paintEvent(QPaintEvent*) override;
    bool inShape(const QPointF& p) const override;

private:
    const char* m_title;
    Style m_style;
};
