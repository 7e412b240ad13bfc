#pragma once

#include "onboarding/OnboardingDeps.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class OnboardingView;

// The onboarding's window: fixed at 880 x 680, with a title bar and a close button only (it can
// be neither resized nor minimised), on the notch's paper in either scheme. It is dragged by its
// background. Closing hides it; it is kept for the next show.
class OnboardingWindow : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingWindow(QWidget* parent = nullptr);

    OnboardingView* view() const { return m_view; }
    // Shows `view` instead of the one shown before, which is deleted.
    void setView(OnboardingView* view);

signals:
    // The window is about to close (its close button, "Начать", the window manager).
    void closing();

protected:
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    OnboardingView* m_view = nullptr;
};

// Owns the onboarding window, made on the first show() and kept for the life of the controller:
// a reopened onboarding shows the page it was closed on. Every close marks the onboarding done
// in the settings and, 0.3 s later, reports `finished` (the application lets the notch peek). A
// change of language rebuilds the content from its first page.
class OnboardingWindowController : public QObject {
    Q_OBJECT
public:
    static constexpr double finishDelay = 0.3;

    explicit OnboardingWindowController(const OnboardingDeps& deps, QObject* parent = nullptr);
    ~OnboardingWindowController() override;

    // Makes the window on the first call; every call brings it to the front as the active
    // window.
    void show();
    // Absent until the first show().
    OnboardingWindow* window() const { return m_window; }
    OnboardingView* view() const;

signals:
    // 0.3 s after each close; nothing cancels it, not even a show() in between.
    void finished();

private:
    void build();
    void windowWillClose();
    void rebuildSoon();

    OnboardingDeps m_deps;
    QPointer<OnboardingWindow> m_window;
    bool m_rebuildQueued = false;
};
