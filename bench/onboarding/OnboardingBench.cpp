// The onboarding's costs: opening its window (built, shown and painted once, as the first frame
// on screen), switching to the customize page, and one frame of the stage (the picture the
// welcome page shows and the customize page previews), still and in the middle of a scene
// change, solid and with glass and aurora. Offscreen, at device pixel ratio 1 and 2.

#include "kit/Shell.h"
#include "onboarding/OnboardingDeps.h"
#include "onboarding/OnboardingStage.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/OnboardingWindowController.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Setup {
    QTemporaryDir dir;
    Defaults defaults{dir.path() + QStringLiteral("/settings.json")};
    FakeClock clock;
    FakeScheduler scheduler{clock};
    Shell shell;

    OnboardingDeps deps()
    {
        return OnboardingDeps{defaults,  AppLanguage::shared(), shell, clock,
                              scheduler, [] { return false; }};
    }
};

void BM_OpenWindow(benchmark::State& state)
{
    Setup setup;
    for (auto _ : state) {
        OnboardingWindowController controller(setup.deps());
        controller.show();
        // The first frame: everything in the window painted once.
        const QPixmap frame = controller.window()->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        state.PauseTiming();
        controller.window()->hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);

void BM_ShowCustomizePage(benchmark::State& state)
{
    Setup setup;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<OnboardingView>(setup.deps());
        view->show();
        QApplication::processEvents();
        state.ResumeTiming();
        view->setCustomizing(true);
        const QPixmap frame = view->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        state.PauseTiming();
        view.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowCustomizePage)->Unit(benchmark::kMillisecond);

// range(0): the scene; range(1): 0 solid, 1 glass and aurora; range(2): the device pixel ratio;
// range(3): 1 while a scene change is halfway.
void BM_StageFrame(benchmark::State& state)
{
    Setup setup;
    const bool styled = state.range(1) != 0;
    Settings::set(setup.defaults, Settings::glass, styled);
    Settings::set(setup.defaults, Settings::aurora, styled);
    const auto scene = *OnboardingScene::fromRaw(int(state.range(0)));
    OnboardingStage stage(setup.deps(), scene.next(), false);
    if (state.range(3)) {
        stage.setScene(scene, true);
        setup.clock.advance(0.12);
    } else {
        stage.setScene(scene, false);
    }
    const qreal dpr = qreal(state.range(2));
    QImage image(stage.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        stage.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_StageFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}, {1, 2}, {0}})
    ->ArgsProduct({{0, 2}, {0, 1}, {1, 2}, {1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
