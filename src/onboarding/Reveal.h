#pragma once

#include "onboarding/OnboardingDeps.h"

#include <QWidget>

class SpringValue;

// Something that opens and closes in place: its height and opacity spring together, so what
// lies below moves with it.
class Reveal : public QWidget {
    Q_OBJECT
public:
    Reveal(const OnboardingDeps& deps, QWidget* content, QWidget* parent = nullptr);
    QWidget* content() const { return m_content; }
    void expand(bool animated = true);
    // Closes, then deletes itself.
    void collapse();
    bool isClosing() const { return m_closing; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void frame();

    QWidget* m_content;
    SpringValue* m_mix;
    bool m_closing = false;
};
