// The onboarding's diagnostic picture (TAVRINE_ONBOARDTEST) and the self-check's snapshots of
// its pages outside the window.

#include "app/AppDelegate.h"
#include "diagnostics/DebugSnapshots.h"
#include "diagnostics/Modes.h"
#include "diagnostics/OnboardingSnapshots.h"
#include "kit/NotchColors.h"
#include "notch/NotchController.h"
#include "notch/NotchPanel.h"
#include "onboarding/OnboardingCustomizeView.h"
#include "onboarding/OnboardingDemo.h"
#include "onboarding/OnboardingDeps.h"
#include "onboarding/OnboardingWelcomeView.h"
#include "onboarding/OnboardingWindowController.h"
#include "platform/Defaults.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QGridLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace DebugSnapshots {

namespace {

// The notch's paper under the whole view, in the scheme of its own palette.
class Paper : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The scheme is read from this widget, so the palette that hosted() sets on it picks dark
        // or light paper.
        p.fillRect(rect(), NotchPaper::color(Theme::schemeOf(this)));
    }
};

struct Pair {
    const char* word;
    Scheme scheme;
};
// Each kind of snapshot is made once per pair, and the word ends the file name.
constexpr Pair kPairs[] = {{"dark", Scheme::Dark}, {"light", Scheme::Light}};

QPalette paletteOf(Scheme scheme)
{
    return scheme == Scheme::Dark ? Theme::darkPalette() : Theme::lightPalette();
}

// Shows `view` on the paper in a window of its own (which keeps the dark appearance), `size`
// points large, and writes its picture after the delay; then the window goes.
void hosted(QWidget* view, Scheme scheme, QSize size, const QString& folder, const QString& name,
            double delay, const Later& later)
{
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowTitle(name);
    // The window is always dark; only the paper and the view inside it take the pair's scheme.
    window->setPalette(Theme::darkPalette());
    auto* paper = new Paper;
    paper->setPalette(paletteOf(scheme));
    auto* inside = new QVBoxLayout(paper);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(view);
    auto* box = new QVBoxLayout(window);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(paper);
    window->resize(size);
    window->show();
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    // The window may be gone before the delay ends; the step then does nothing.
    QPointer<QWidget> guard(window);
    later(delay, [guard, path] {
        if (!guard) return;
        captureSoon(guard, path);
        // The window is hidden and deleted after the capture is asked for, so each snapshot leaves
        // nothing on screen.
        guard->hide();
        guard->deleteLater();
    });
}

QWidget* appearanceForm(const OnboardingDeps& deps)
{
    auto* form = new QWidget;
    // The form's fixed size matches the 600×560 window that onboardingSnapshots gives it.
    form->setFixedSize(600, 560);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new OnboardingAppearanceSection(deps));
    column->addStretch(1);
    return form;
}

QWidget* demoGrid(const OnboardingDeps& deps)
{
    auto* w = new QWidget;
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(8);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    int i = 0;
    for (const OnboardingDemo& demo : OnboardingDemo::allCases()) {
        // Cards fill two columns: card i goes to row i/2 and column i%2, so the fifth card (i = 4)
        // is at row 2, column 0.
        grid->addWidget(new OnboardingDemoCard(deps, demo, "Прогресс рядом со временем за сегодня",
                                               Theme::system(SystemColor::Orange),
                                               Theme::system(SystemColor::Blue)),
                        i / 2, i % 2, Qt::AlignTop | Qt::AlignLeft);
        ++i;
    }
    return w;
}

} // namespace

void onboardingSnapshots(const OnboardingDeps& deps, const QString& folder, const Later& later,
                         double delay)
{
    // Aurora and glass are switched on before any view is built, so every picture shows them.
    Settings::set(deps.defaults, Settings::aurora, true);
    Settings::set(deps.defaults, Settings::glass, true);
    const QSize page(880, 680);
    for (const Pair& pair : kPairs)
        hosted(new OnboardingCustomizeView(deps), pair.scheme, page, folder,
               QStringLiteral("onboarding-customize-") + QLatin1String(pair.word), delay, later);
    for (const Pair& pair : kPairs)
        hosted(appearanceForm(deps), pair.scheme, QSize(600, 560), folder,
               QStringLiteral("onboarding-appearance-") + QLatin1String(pair.word), delay, later);
    for (const Pair& pair : kPairs)
        hosted(demoGrid(deps), pair.scheme, QSize(760, 900), folder,
               QStringLiteral("onboarding-demos-") + QLatin1String(pair.word), delay, later);
    for (const OnboardingScene& scene : OnboardingScene::allCases()) {
        // Only the tasks scene is pictured light; the other scenes are dark.
        const Scheme scheme = scene == OnboardingScene::tasks ? Scheme::Light : Scheme::Dark;
        hosted(new OnboardingWelcomeView(deps, scene, false), scheme, page, folder,
               QStringLiteral("onboarding-") + QString::number(scene.rawValue()), delay, later);
    }
}

// The onboarding window as the user first sees it, 1.5 s after it was asked for.
void runOnboardTest(AppDelegate& delegate, const QString& folder)
{
    delegate.onboarding().show();
    QPointer<QWidget> panel;
    // Without a notch the pointer stays null, and no window is skipped as the panel.
    if (NotchController* notch = delegate.notch()) panel = &notch->panel();
    after(1.5, [panel, folder] {
        // Captures the first visible top-level window that is not the notch panel, then stops
        // looking.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == panel.data() || !w->isVisible()) continue;
            capture(w, folder + QStringLiteral("/7-onboarding.png"));
            break;
        }
        // Exits with status 0 even when no window was found.
        exitNow(0);
    });
}

} // namespace DebugSnapshots
