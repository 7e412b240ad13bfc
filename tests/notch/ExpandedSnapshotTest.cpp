// Pictures of the expanded panel for review (written into the build folder), with checks of
// what the pictures must show.

#include "ExpandedFixture.h"
#include "PanelPicture.h"

#include "kit/AppTheme.h"
#include "kit/Motion.h"
#include "kit/NotchColors.h"
#include "kit/TextLine.h"
#include "notch/NotchBanners.h"
#include "notch/NotchControls.h"
#include "notch/PanelControls.h"
#include "notch/TimerInputRow.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace {

QString outputFolder()
{
    const QString dir = qEnvironmentVariable("TAVRINE_PNG_DIR");
    return dir.isEmpty() ? QDir::tempPath() : dir;
}

} // namespace

class ExpandedSnapshotTest : public ExpandedTest {
protected:
    void SetUp() override
    {
        ExpandedTest::SetUp();
        Motion::setAnimationsEnabled(false);
    }
    void TearDown() override
    {
        ExpandedTest::TearDown();
        Appearance::shared().setForced(std::nullopt);
        Motion::setAnimationsEnabled(true);
    }

    // The panel drawn on the notch's ground of its scheme, saved as `name`.
    QImage snapshot(const char* name)
    {
        view->adjustSize();
        settle();
        const QImage image = panelPicture(view);
        const QString path =
            outputFolder() + QStringLiteral("/expanded-%1.png").arg(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path)) << path.toStdString();
        return image;
    }

    // The colour at a point of the panel (in points).
    static QColor at(const QImage& image, QPointF p)
    {
        const qreal dpr = image.devicePixelRatio();
        return image.pixelColor((p * dpr).toPoint());
    }

    void fillData()
    {
        const Project client = addProject("Клиент", "green");
        const Project site = addProject("Сайт", "orange");
        addEntry("Созвон по макетам", client.id, 9000, 7200, "итоги встречи");
        addEntry("Вёрстка главной", site.id, 7000, 3600);
        addEntry("Почта", std::nullopt, 3000, 2400, "", u8("✉️"));
        store->pin(u8("Стендап"), client.id, u8("🎯"));
        store->addTask(u8("Отчёт за март"));
    }

    QPointF startStopCentre() const
    {
        QWidget* button = view->inputRow()->startStopButton();
        return QPointF(button->mapTo(view, QPoint(0, 0))) + QPointF(16, 16);
    }
};

TEST_F(ExpandedSnapshotTest, IdleRunningAndBannerPanels)
{
    Appearance::shared().setForced(Scheme::Dark);
    fillData();
    set("extra.goal", true);
    open();

    const QImage idle = snapshot("idle");
    EXPECT_EQ(idle.width(), 500 * 2);
    // The idle start button is an ink disc: white on the dark ground.
    const QColor idleButton = at(idle, startStopCentre() + QPointF(12, 0));
    EXPECT_GT(idleButton.lightness(), 200);

    store->setDraftTitle(u8("Дизайн-ревью"));
    store->start();
    clock.advance(25 * 60 + 7);
    view->inputRow()->tick(clock.now());
    const QImage running = snapshot("running");
    // Running: a red stop disc and the comment line below the input row.
    const QColor stopButton = at(running, startStopCentre() + QPointF(12, 0));
    EXPECT_GT(stopButton.red(), 200);
    EXPECT_LT(stopButton.green(), 120);
    EXPECT_GT(running.height(), idle.height());
    EXPECT_EQ(view->inputRow()->clock()->text(), u8("0:25:07"));

    Entry done = *store->running();
    store->stop();
    model().setTimeUp(*store->entry(done.id));
    settle();
    const QImage banner = snapshot("banner");
    const QWidget* b = view->timeUpBanner();
    ASSERT_TRUE(b->isVisible());
    // The banner's ground is tinted with the accent, unlike the black around it.
    const QColor ground = at(banner, QPointF(b->mapTo(view, QPoint(0, 0))) + QPointF(40, 3));
    const QColor outside = at(banner, QPointF(4, b->mapTo(view, QPoint(0, 0)).y() + 25));
    EXPECT_GT(ground.blue(), outside.blue() + 20);
    EXPECT_EQ(banner.height(), idle.height() + (NotchBanner::bannerHeight + 12) * 2);
}

TEST_F(ExpandedSnapshotTest, LightPanelWithOpenEditors)
{
    Appearance::shared().setForced(Scheme::Light);
    fillData();
    set("extra.smartInput", true);
    set("extra.rates", true);
    store->setDraftTitle(u8("Созвон @Кли"));
    open();
    model().setPickingEmoji(true);
    model().setCreatingProject(true);
    settle();
    const QImage light = snapshot("light-editors");
    // On the light ground the idle start button is a black disc.
    const QColor button = at(light, startStopCentre() + QPointF(12, 0));
    EXPECT_LT(button.lightness(), 60);
}
