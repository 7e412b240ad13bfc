#pragma once

#include "kit/PaintedButton.h"
#include "onboarding/OnboardingDemo.h"
#include "onboarding/OnboardingDeps.h"

#include <QPainterPath>
#include <QPointer>

class OnboardingDemoCard;

// The floating card beside an info button: a bubble with its arrow on the leading edge,
// pointing at the button. A tool window, not a pop-up: it grabs neither the mouse nor the
// keyboard, so the pointer leaving the button still reaches the button.
class InfoPopover : public QWidget {
    Q_OBJECT
public:
    explicit InfoPopover(QWidget* parent);

    // Holds `card` (taking it over, dropping the one held before) and stands with the arrow's
    // tip at `tip`, in global coordinates, kept on the screen.
    void showCard(QWidget* card, const QPoint& tip);
    QWidget* card() const { return m_card; }
    int arrowY() const { return m_arrowY; }

    static constexpr int arrowLength = 8;
    static constexpr int radius = 10;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The bubble's outline with its arrow.
    QPainterPath bubble() const;

    QWidget* m_card = nullptr;
    int m_arrowY = 0;
};

// The info button of a customize row: the "info" icon, accent while the card shows. The card
// follows the pointer over the button; a click pins it open until a second click (once the
// pointer has left) or until it is dismissed: a press elsewhere or Escape.
class OnboardingInfo : public PaintedButton {
    Q_OBJECT
public:
    OnboardingInfo(const OnboardingDeps& deps, const char* subtitle, OnboardingDemo demo,
                   QWidget* parent = nullptr);
    ~OnboardingInfo() override;

    bool isPinned() const { return m_pinned; }
    bool isCardShown() const;
    OnboardingDemo demo() const { return m_demo; }
    // The card now shown, else null.
    OnboardingDemoCard* card() const;
    InfoPopover* popover() const { return m_popover; }
    // What the system's dismissal does: neither hovered nor pinned any more.
    void dismiss();

    static constexpr int side = 24;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void sync();

    OnboardingDeps m_deps;
    const char* m_subtitle;
    OnboardingDemo m_demo;
    bool m_hover = false;
    bool m_pinned = false;
    QPointer<InfoPopover> m_popover;
    bool m_watching = false;
};
