#pragma once

#include "onboarding/OnboardingDeps.h"

#include <QPointer>
#include <QWidget>

class OnboardingCustomizeView;
class OnboardingWelcomeView;

// The onboarding's content: the welcome page or the customize page, on the notch's paper. Each
// switch builds the page anew (going back starts the welcome page at its first scene with
// autoplay on; arriving on the customize page reads its switches afresh) and cross-fades from
// the old page to the new one.
class OnboardingView : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageWidth = 880;
    static constexpr int pageHeight = 680;

    explicit OnboardingView(const OnboardingDeps& deps, QWidget* parent = nullptr);

    bool isCustomizing() const { return m_customizing; }
    void setCustomizing(bool customizing);
    QWidget* page() const { return m_page; }
    // The page shown, when it is of that kind; else null.
    OnboardingWelcomeView* welcome() const;
    OnboardingCustomizeView* customize() const;
    // Whether the last switch still fades.
    bool isFading() const;

signals:
    // "Начать" on the customize page.
    void start();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void build();

    OnboardingDeps m_deps;
    bool m_customizing = false;
    QWidget* m_page = nullptr;
    QPointer<QWidget> m_cover;
};
