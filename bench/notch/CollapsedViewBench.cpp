// Redrawing the collapsed timer once a second: each iteration moves the clock on by one second,
// lets the view read it (its once-a-second step) and renders it into an image, as the panel's
// backing store would. Offscreen, at device pixel ratio 1 and 2.

#include "kit/Shell.h"
#include "notch/CollapsedView.h"
#include "notch/NotchController.h"
#include "notch/NotchModel.h"
#include "notch/NotchRootView.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Scheduler.h"
#include "store/Store.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

enum class Kind { stopwatch, countdown, emoji };

struct Scene {
    QTemporaryDir dir;
    Defaults defaults{dir.path() + QStringLiteral("/settings.json")};
    FakeClock clock;
    FakeScheduler scheduler{clock};
    Store store{Store::Deps{dir.path() + QStringLiteral("/data"), defaults, clock, scheduler,
                            AppLanguage::shared()}};
    Shell shell;
    NotchController controller{store, shell};

    explicit Scene(Kind kind)
    {
        const Project p =
            store.addProject(QStringLiteral("Клиент"), ProjectColor(QStringLiteral("orange")));
        store.start(QStringLiteral("Работа"), p.id,
                    kind == Kind::stopwatch ? Given<double>::none() : Given<double>(1500.0),
                    kind == Kind::emoji ? std::optional<QString>(QStringLiteral("📎"))
                                        : std::nullopt);
    }
};

void renderEverySecond(benchmark::State& state, QWidget& view, Scene& scene,
                       const std::function<void()>& tick)
{
    const qreal dpr = qreal(state.range(1));
    QImage image(view.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    for (auto _ : state) {
        scene.clock.advance(1);
        tick();
        image.fill(Qt::transparent);
        QPainter p(&image);
        view.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_CollapsedViewSecond(benchmark::State& state)
{
    Scene scene(Kind(state.range(0)));
    CollapsedView view(scene.store, scene.controller.model(), scene.controller);
    view.resize(view.sizeHint());
    renderEverySecond(state, view, scene, [&] { view.tick(); });
}

// The whole notch as the panel shows it: backdrop, outline and the collapsed timer.
void BM_CollapsedNotchSecond(benchmark::State& state)
{
    Scene scene(Kind(state.range(0)));
    NotchRootView root(scene.store, scene.controller.model(), scene.controller, scene.shell);
    root.resize(root.sizeHint());
    root.layoutNow();
    auto* view = root.collapsedView();
    renderEverySecond(state, root, scene, [&] { view->tick(); });
}

} // namespace

BENCHMARK(BM_CollapsedViewSecond)
    ->ArgsProduct({{int(Kind::stopwatch), int(Kind::countdown), int(Kind::emoji)}, {1, 2}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollapsedNotchSecond)
    ->ArgsProduct({{int(Kind::stopwatch), int(Kind::countdown), int(Kind::emoji)}, {1, 2}})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The benchmark keeps its settings and data in temporary folders.
    QTemporaryDir home;
    qputenv("TAVRINE_DATA_DIR", (home.path() + QStringLiteral("/tavrine")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
