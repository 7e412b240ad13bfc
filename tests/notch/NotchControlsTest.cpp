/*
 * Tests the notch's small controls: icon, project and timer chips, start/stop and pause buttons,
 * and the press-scale effect. They check sizes, tooltips, opacities and colours through accessors,
 * and a few properties through rendered pixels and clicks. Controls are made through dark() so
 * colours resolve against the dark palette. The fixture turns animations off so state changes land
 * on their end values at once; the two spring tests turn them on and drive time with
 * SteppedAnimationClock.
 */
#include "NotchViewsFixture.h"

#include "kit/AppIcon.h"
#include "kit/Theme.h"
#include "model/Fmt.h"
#include "notch/NotchControls.h"
#include "platform/Language.h"
#include "support/AnimationClock.h"

#include <QEnterEvent>

namespace {

// The controls draw in the scheme of their palette; the tests use the dark one.
template <typename W> std::unique_ptr<W> dark(std::unique_ptr<W> w)
{
    // Resizing to sizeHint gives each control its natural size, which checks such as 26 x 22 and
    // the chip heights rely on.
    w->setPalette(Theme::darkPalette());
    w->resize(w->sizeHint());
    return w;
}

class NotchControlsTest : public ::testing::Test {
protected:
    // The animation switch is global, so TearDown turns it back on for whatever runs next.
    void SetUp() override { Motion::setAnimationsEnabled(false); }
    void TearDown() override { Motion::setAnimationsEnabled(true); }
};

// Sends enter and leave events straight to the widget, so no real pointer is involved; the enter
// point (5, 5) lies inside every control tested.
void hover(QWidget* w, bool in)
{
    if (in) {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(w, &e);
    } else {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }
}

TEST_F(NotchControlsTest, IconButtonHighlightsOnlyWhileHovered)
{
    int clicks = 0;
    auto b = dark(
        std::make_unique<IconButton>(QStringLiteral("bookmark"), "Журнал", AppLanguage::shared()));
    QObject::connect(b.get(), &QAbstractButton::clicked, [&] { ++clicks; });
    EXPECT_EQ(b->size(), QSize(26, 22));
    EXPECT_EQ(b->toolTip(), QStringLiteral("Журнал"));
    // Idle values are icon 0.6 and highlight 0; hovering raises them to 0.95 and 0.1, and leaving
    // returns the highlight to 0.
    EXPECT_DOUBLE_EQ(b->iconOpacity(), 0.6);
    EXPECT_DOUBLE_EQ(b->highlightOpacity(), 0.0);
    hover(b.get(), true);
    EXPECT_DOUBLE_EQ(b->iconOpacity(), 0.95);
    EXPECT_DOUBLE_EQ(b->highlightOpacity(), 0.1);
    hover(b.get(), false);
    EXPECT_DOUBLE_EQ(b->highlightOpacity(), 0.0);
    b->show();
    QTest::mouseClick(b.get(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(NotchControlsTest, IconButtonDrawsItsHighlightOnlyWhileHovered)
{
    auto b = dark(
        std::make_unique<IconButton>(QStringLiteral("bookmark"), "Журнал", AppLanguage::shared()));
    const auto corner = [&] {
        QImage img(b->size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        b->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        // Pixel (3, 11) is inside the rounded box but left of the icon, so its alpha is 0 unless
        // the highlight is drawn.
        return qAlpha(img.pixel(3, 11)); // inside the rounded box, left of the icon
    };
    EXPECT_EQ(corner(), 0);
    hover(b.get(), true);
    EXPECT_GT(corner(), 0);
}

TEST_F(NotchControlsTest, ProjectChipWithoutAProjectIsHollowAndDim)
{
    auto chip = dark(std::make_unique<ProjectChip>(std::nullopt, AppLanguage::shared()));
    // Without a project the chip shows the generic label at 0.55 foreground, with a NotchInk dot
    // at 0.45 in the dark scheme.
    EXPECT_EQ(chip->label(), QStringLiteral("Проект"));
    EXPECT_DOUBLE_EQ(chip->foregroundOpacity(), 0.55);
    EXPECT_EQ(chip->dotColor(), Theme::color(Role::NotchInk, Scheme::Dark, 0.45));
    EXPECT_EQ(chip->height(), 26);
    EXPECT_LT(chip->width(), ProjectChip::maxWidth);
}

TEST_F(NotchControlsTest, ProjectChipShowsEmojiNameAndColourAndCutsLongNames)
{
    Project p;
    p.name = QStringLiteral("Сайт");
    p.color = ProjectColor(QStringLiteral("orange"));
    p.emoji = QStringLiteral("🚀");
    auto chip = dark(std::make_unique<ProjectChip>(p, AppLanguage::shared()));
    // The label joins the emoji and the name with a space; the short name is shown uncut.
    EXPECT_EQ(chip->label(), QStringLiteral("🚀 Сайт"));
    EXPECT_EQ(chip->shownLabel(), chip->label());
    EXPECT_EQ(chip->dotColor(), Theme::system(SystemColor::Orange));
    EXPECT_DOUBLE_EQ(chip->foregroundOpacity(), 0.9);
    const int shortWidth = chip->sizeHint().width();
    EXPECT_LT(shortWidth, ProjectChip::maxWidth);

    // The same chip is reused through setProject. A name this long pins sizeHint at exactly
    // maxWidth and cuts shownLabel to end in U+2026, shorter than the full label.
    p.emoji.reset();
    p.name = QStringLiteral("Очень длинное название проекта, которое не помещается");
    chip->setProject(p);
    EXPECT_EQ(chip->sizeHint().width(), ProjectChip::maxWidth);
    EXPECT_TRUE(chip->shownLabel().endsWith(QChar(0x2026)));
    EXPECT_LT(chip->shownLabel().size(), chip->label().size());
}

TEST_F(NotchControlsTest, TimerChipShowsTheShortLengthOrTheIconAlone)
{
    struct Case {
        std::optional<qint64> minutes;
        QString text;
        int padding;
    };
    // Side of the icon canvas at size 11, part of every expected width.
    const double icon = AppIcon::canvasSide(11);
    // The minutes 25 and 90 correspond to Fmt::short_ of 1500 and 5400 seconds. With no length the
    // text is empty and the padding is 7; with a length the padding is 9.
    for (const Case& c :
         {Case{std::nullopt, QString(), 7}, Case{25, Fmt::short_(AppLanguage::shared(), 1500), 9},
          Case{90, Fmt::short_(AppLanguage::shared(), 5400), 9}}) {
        auto chip = dark(std::make_unique<TimerChip>(c.minutes, false, AppLanguage::shared()));
        EXPECT_EQ(chip->text(), c.text);
        EXPECT_EQ(chip->horizontalPadding(), c.padding);
        // Expected width with text is 2 * padding + icon + 4 + ceil(text advance), rounded up: for
        // 25 minutes that is 18 + icon + 4 + text. Without text it is ceil(14 + icon). Height is
        // always 26.
        const int expected =
            c.minutes
                ? int(std::ceil(2 * c.padding + icon + 4 +
                                std::ceil(QFontMetricsF(chip->font()).horizontalAdvance(c.text))))
                : int(std::ceil(2 * c.padding + icon));
        EXPECT_EQ(chip->sizeHint(), QSize(expected, 26));
    }
    // 5400 seconds formats as hours and minutes, each number joined to its unit by a non-breaking
    // space.
    EXPECT_EQ(Fmt::short_(AppLanguage::shared(), 5400), QStringLiteral("1\u00a0ч 30\u00a0мин"));
    // The second argument makes the chip active: foreground 0.9 and fill 0.14, dimmed to 0.45 and
    // 0.08 by setActive(false).
    auto chip = dark(std::make_unique<TimerChip>(25, true, AppLanguage::shared()));
    EXPECT_DOUBLE_EQ(chip->foregroundOpacity(), 0.9);
    EXPECT_DOUBLE_EQ(chip->fillOpacity(), 0.14);
    chip->setActive(false);
    EXPECT_DOUBLE_EQ(chip->foregroundOpacity(), 0.45);
    EXPECT_DOUBLE_EQ(chip->fillOpacity(), 0.08);
    EXPECT_EQ(chip->toolTip(), QStringLiteral("Таймер"));
}

TEST_F(NotchControlsTest, StartStopButtonChangesDiscIconAndTip)
{
    auto b = dark(std::make_unique<StartStopButton>(false, AppLanguage::shared()));
    EXPECT_EQ(b->icon(), QStringLiteral("play"));
    EXPECT_EQ(b->discColor(), QColor(Qt::white));
    EXPECT_EQ(b->iconColor(), QColor(Qt::black));
    EXPECT_EQ(b->toolTip(), QStringLiteral("Запустить"));
    b->setRunning(true);
    EXPECT_EQ(b->icon(), QStringLiteral("square"));
    EXPECT_EQ(b->discColor(), Theme::system(SystemColor::Red));
    EXPECT_EQ(b->iconColor(), QColor(Qt::white));
    EXPECT_EQ(b->toolTip(), QStringLiteral("Остановить"));
    // In the light scheme the idle disc is black with a white sign.
    auto light = std::make_unique<StartStopButton>(false, AppLanguage::shared());
    light->setPalette(Theme::lightPalette());
    EXPECT_EQ(light->discColor(), QColor(Qt::black));
    EXPECT_EQ(light->iconColor(), QColor(Qt::white));
}

TEST_F(NotchControlsTest, StartStopButtonSpringsBetweenTheLooks)
{
    // The clock is created before animations are enabled, so time moves only through step().
    // runningMix stays 0 right after setRunning, lies strictly between 0 and 1 after 120 ms, and
    // reaches exactly 1 after another 900 ms.
    SteppedAnimationClock animations;
    Motion::setAnimationsEnabled(true);
    auto b = dark(std::make_unique<StartStopButton>(false, AppLanguage::shared()));
    b->setRunning(true);
    EXPECT_EQ(b->runningMix(), 0.0);
    animations.step(120);
    EXPECT_GT(b->runningMix(), 0.0);
    EXPECT_LT(b->runningMix(), 1.0);
    animations.step(900);
    EXPECT_DOUBLE_EQ(b->runningMix(), 1.0);
}

TEST_F(NotchControlsTest, PauseButtonShowsResumeWhilePaused)
{
    int clicks = 0;
    auto b = dark(std::make_unique<PauseButton>(false, AppLanguage::shared()));
    QObject::connect(b.get(), &QAbstractButton::clicked, [&] { ++clicks; });
    EXPECT_EQ(b->icon(), QStringLiteral("pause"));
    // Paused raises the disc opacity from 0.12 to 0.22 and swaps the icon and tooltip.
    EXPECT_DOUBLE_EQ(b->discOpacity(), 0.12);
    EXPECT_EQ(b->toolTip(), QStringLiteral("Пауза"));
    b->setPaused(true);
    EXPECT_EQ(b->icon(), QStringLiteral("play"));
    EXPECT_DOUBLE_EQ(b->discOpacity(), 0.22);
    EXPECT_EQ(b->toolTip(), QStringLiteral("Продолжить"));
    b->show();
    QTest::mouseClick(b.get(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // The corners of the square are outside the round button.
    QTest::mouseClick(b.get(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks, 1);
}

TEST_F(NotchControlsTest, PressScaleShrinksWhileHeldAndSpringsBack)
{
    SteppedAnimationClock animations;
    // Without animations the scale jumps straight to its target; with them it stays at 1.0 until
    // time is stepped.
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated);
        Motion::setAnimationsEnabled(animated);
        auto b = dark(std::make_unique<PauseButton>(false, AppLanguage::shared()));
        b->show();
        auto* effect = qobject_cast<PressScaleEffect*>(b->graphicsEffect());
        ASSERT_TRUE(effect);
        EXPECT_DOUBLE_EQ(effect->scale(), 1.0);
        QTest::mousePress(b.get(), Qt::LeftButton);
        // The target is set on press at once, even while the animated scale still reads 1.0.
        EXPECT_DOUBLE_EQ(effect->target(), 0.88);
        if (animated) {
            EXPECT_DOUBLE_EQ(effect->scale(), 1.0) << "shrinks as time passes";
            animations.step(600);
        }
        EXPECT_NEAR(effect->scale(), 0.88, 1e-3);
        // Drawn smaller: the top of the disc moves down, off the second pixel row.
        const auto top = [&] {
            QImage img(b->size(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            b->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
            // Alpha at (16, 1), near the top centre of the disc, covered only while the disc is
            // drawn full size.
            return qAlpha(img.pixel(16, 1));
        };
        const int pressed = top();
        QTest::mouseRelease(b.get(), Qt::LeftButton);
        if (animated) animations.step(600);
        EXPECT_NEAR(effect->scale(), 1.0, 1e-3);
        // Even tripled, the pressed alpha stays below the released one, because the shrunken disc
        // barely reaches row 1.
        EXPECT_LT(pressed * 3, top());
    }
}

} // namespace
