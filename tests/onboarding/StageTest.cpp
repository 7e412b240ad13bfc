/*
 * Tests the onboarding stage, the picture of the panel over a desktop that takes no input, and the
 * StageLayout geometry it draws with. Layout functions are checked directly against numbers.
 * Stages are built through the fixture's deps, and their animated values are read after moving the
 * fake clock with advance or settle, so the start, middle and rest of each spring are observed
 * deterministically. Settings changes reach a live stage without rebuilding it. picture renders a
 * stage offscreen into a transparent image, so alpha shows where it fades and where its corners
 * are cut.
 */
#include "OnboardingFixture.h"
#include "kit/IntelligenceGlow.h"
#include "kit/Motion.h"
#include "kit/Theme.h"
#include "onboarding/OnboardingMotion.h"
#include "onboarding/OnboardingStage.h"
#include "onboarding/StagePainter.h"
#include "platform/Settings.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

class StageTest : public ::testing::Test {
protected:
    OnboardingFixture f;
};

// The stage's picture alone, without anything behind it (transparent where it fades).
QImage picture(OnboardingStage& stage, Scheme scheme)
{
    // Setting the palette on the stage picks the scheme it paints in.
    stage.setPalette(scheme == Scheme::Dark ? Theme::darkPalette() : Theme::lightPalette());
    QImage image(stage.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Only DrawChildren is passed, leaving out DrawWindowBackground, so no background is filled
    // behind the stage. Whatever it does not paint stays transparent.
    stage.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

TEST(OnboardingScene, RawValuesAndOrder)
{
    ASSERT_EQ(OnboardingScene::allCases().size(), 4);
    for (int raw = 0; raw < 4; ++raw) {
        SCOPED_TRACE(raw);
        ASSERT_TRUE(OnboardingScene::fromRaw(raw).has_value());
        EXPECT_EQ(OnboardingScene::fromRaw(raw)->rawValue(), raw);
        EXPECT_EQ(OnboardingScene::allCases()[raw].id(), raw);
        // next wraps around: raw 3 gives 0.
        EXPECT_EQ(OnboardingScene::fromRaw(raw)->next().rawValue(), (raw + 1) % 4);
    }
    // fromRaw rejects values just outside 0–3 on both sides.
    EXPECT_FALSE(OnboardingScene::fromRaw(4).has_value());
    EXPECT_FALSE(OnboardingScene::fromRaw(-1).has_value());
}

TEST(StageLayout, PercentIsCutTowardZero)
{
    const struct {
        double share;
        const char* text;
    } cases[] = {{0.67, "67"}, {0.33, "33"}, {0.679, "67"}, {0.29, "29"},
                 {0.0, "0"},   {1.0, "100"}, {0.999, "99"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        EXPECT_EQ(StageLayout::percentText(c.share),
                  QString::fromLatin1(c.text) + QStringLiteral("\u00A0%"));
    }
}

TEST(StageLayout, ThePanelHangsFromTheTopOrUnderTheStrip)
{
    const QRectF notch = StageLayout::panelRect(200, false);
    // The panel is 500 wide and centered in the 640-wide stage, so x = (640 − 500) / 2 = 70. In
    // the notch form it starts at the top edge.
    EXPECT_EQ(notch, QRectF(70, 0, 500, 200));
    const QRectF menuBar = StageLayout::panelRect(200, true);
    // In the menu-bar form it starts at 34, which puts it 6 under the strip; the strip is
    // therefore 28 high.
    EXPECT_EQ(menuBar, QRectF(70, 34, 500, 200));
    // 6 under the strip.
    EXPECT_EQ(menuBar.top() - StageLayout::stripHeight, 6);

    // Square top corners on the top edge in the notch form, all four rounded in the other.
    const QPainterPath square = StageLayout::panelShape(notch, false);
    // Points one pixel inside both top corners lie in the notch shape, so those corners are
    // square. The bottom-left corner point lies outside, so the bottom is rounded.
    EXPECT_TRUE(square.contains(QPointF(71, 1)));
    EXPECT_TRUE(square.contains(QPointF(569, 1)));
    EXPECT_FALSE(square.contains(QPointF(71, 199)));
    const QPainterPath round = StageLayout::panelShape(menuBar, true);
    // In the menu-bar shape the top corner points fall outside while the middle of the top edge is
    // inside, so its top corners are rounded.
    EXPECT_FALSE(round.contains(QPointF(71, 35)));
    EXPECT_FALSE(round.contains(QPointF(569, 35)));
    EXPECT_TRUE(round.contains(QPointF(320, 35)));
}

TEST(StageLayout, ScenesFitAboveTheFade)
{
    for (const OnboardingScene& scene : OnboardingScene::allCases()) {
        SCOPED_TRACE(scene.rawValue());
        // The lower, menu-bar position is the tight case. Each scene's panel must end above the
        // point where the fade begins, and each must have more than 100 of content.
        const double bottom = StageLayout::panelTop(true) + StageLayout::panelHeight(scene);
        EXPECT_LT(bottom, StageLayout::height * StageLayout::fadeFrom);
        EXPECT_GT(StageLayout::contentHeight(scene), 100);
    }
}

TEST_F(StageTest, TakesNoInputAndHasItsSize)
{
    OnboardingStage stage(f.deps(), OnboardingScene::notch, false);
    EXPECT_TRUE(stage.testAttribute(Qt::WA_TransparentForMouseEvents));
    // The full stage is 640×352. A scale of 0.82 gives 524.8×288.64, rounded to 525×289.
    EXPECT_EQ(stage.size(), QSize(640, 352));
    OnboardingStage small(f.deps(), OnboardingScene::notch, false, 0.82);
    EXPECT_EQ(small.size(), QSize(525, 289));
}

TEST_F(StageTest, ASceneChangeSpringsTheOutlineToTheNewHeight)
{
    OnboardingStage stage(f.deps(), OnboardingScene::notch, false);
    const double from = StageLayout::panelHeight(OnboardingScene::notch);
    const double to = StageLayout::panelHeight(OnboardingScene::tasks);
    ASSERT_NE(from, to);
    EXPECT_DOUBLE_EQ(stage.panelRect().height(), from);

    // With animation the scene changes at once, but the outline starts at the old height.
    stage.setScene(OnboardingScene::tasks, true);
    EXPECT_EQ(stage.scene(), OnboardingScene::tasks);
    EXPECT_DOUBLE_EQ(stage.panelRect().height(), from);
    EXPECT_TRUE(stage.isMoving());
    f.advance(0.1);
    const double midway = stage.panelRect().height();
    // The notch panel is taller than the tasks panel, so 0.1 s in, the height lies strictly
    // between the two.
    EXPECT_LT(midway, from);
    EXPECT_GT(midway, to);
    f.settle();
    EXPECT_FALSE(stage.isMoving());
    // After settle the height equals the target exactly.
    EXPECT_DOUBLE_EQ(stage.panelRect().height(), to);

    // Without an animation the switch is immediate.
    stage.setScene(OnboardingScene::timer, false);
    EXPECT_FALSE(stage.isMoving());
    EXPECT_DOUBLE_EQ(stage.panelRect().height(), StageLayout::panelHeight(OnboardingScene::timer));
}

TEST_F(StageTest, GlassAndAuroraFollowTheSettings)
{
    // The menu-bar form, shown. At rest with default settings the fill is opaque and no glow
    // widget exists.
    OnboardingStage stage(f.deps(), OnboardingScene::notch, true);
    stage.show();
    EXPECT_DOUBLE_EQ(stage.fillOpacity(), 1.0);
    EXPECT_EQ(stage.glow(), nullptr);

    Settings::set(f.defaults, Settings::glass, true);
    Settings::set(f.defaults, Settings::aurora, true);
    // Turning glass and aurora on starts springs at once. After 0.1 s the fill lies between 1 and
    // its glass value of 0.42, and the glow exists and is gaining strength.
    EXPECT_TRUE(stage.isMoving());
    f.advance(0.1);
    EXPECT_GT(stage.fillOpacity(), 0.42);
    EXPECT_LT(stage.fillOpacity(), 1.0);
    ASSERT_NE(stage.glow(), nullptr);
    EXPECT_GT(stage.glowStrength(), 0.0);
    f.settle();
    EXPECT_DOUBLE_EQ(stage.fillOpacity(), 0.42);
    EXPECT_DOUBLE_EQ(stage.glowStrength(), 1.0);
    EXPECT_TRUE(stage.glow()->isVisible());
    EXPECT_TRUE(stage.glow()->animated());
    // Over the panel, to the whole point.
    EXPECT_TRUE(QRectF(stage.glow()->geometry()).contains(stage.panelRect()));
    EXPECT_LT(stage.glow()->height() - stage.panelRect().height(), 2.0);

    Settings::set(f.defaults, Settings::aurora, false);
    f.settle();
    stage.update();
    // Turning aurora off springs the glow's strength down to 0.
    EXPECT_DOUBLE_EQ(stage.glowStrength(), 0.0);
    // Gone from the screen, the glow turns no more.
    Settings::set(f.defaults, Settings::glass, false);
    f.settle();
    // Once glass is off too, nothing is moving and the fill is opaque again.
    EXPECT_FALSE(stage.isMoving());
    EXPECT_DOUBLE_EQ(stage.fillOpacity(), 1.0);
}

TEST_F(StageTest, WithoutAnimationsEveryChangeIsImmediate)
{
    // Motion's switch is global, so it is turned back on at the end to keep later tests animated.
    Motion::setAnimationsEnabled(false);
    OnboardingStage stage(f.deps(), OnboardingScene::notch, false);
    stage.setScene(OnboardingScene::report, true);
    Settings::set(f.defaults, Settings::glass, true);
    // With animations off, the scene change and the glass setting take effect without motion:
    // height and fill already hold their final values.
    EXPECT_FALSE(stage.isMoving());
    EXPECT_DOUBLE_EQ(stage.panelRect().height(), StageLayout::panelHeight(OnboardingScene::report));
    EXPECT_DOUBLE_EQ(stage.fillOpacity(), 0.42);
    Motion::setAnimationsEnabled(true);
}

TEST_F(StageTest, ThePictureFadesAtTheBottomAndRoundsItsTopCorners)
{
    OnboardingStage stage(f.deps(), OnboardingScene::tasks, false);
    for (const Scheme scheme : {Scheme::Dark, Scheme::Light}) {
        SCOPED_TRACE(int(scheme));
        const QImage image = picture(stage, scheme);
        // Both top corners are fully transparent. Rows 100 and 270 are opaque, and the last row
        // (351) has faded to an alpha below 8.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(639, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(20, 100)), 255);
        EXPECT_EQ(qAlpha(image.pixel(20, 270)), 255);
        EXPECT_LT(qAlpha(image.pixel(20, 351)), 8);
        // The solid panel is the notch's paper.
        const QRgb panel = image.pixel(320, 160);
        // The panel's middle (320, 160) is near black in the dark scheme and near white in the
        // light one, within 2 per channel.
        const int expected = scheme == Scheme::Dark ? 0 : 255;
        EXPECT_NEAR(qRed(panel), expected, 2);
        EXPECT_NEAR(qBlue(panel), expected, 2);
    }
}

TEST_F(StageTest, TheSmallPreviewDrawsTheSamePictureScaled)
{
    OnboardingStage stage(f.deps(), OnboardingScene::notch, true, 0.82);
    const QImage image = picture(stage, Scheme::Dark);
    // Inside the panel, 0.82 of the way: the black paper; beside it the bluish desktop.
    const QRgb inside = image.pixel(int(320 * 0.82), int(40 * 0.82));
    EXPECT_LT(qRed(inside) + qGreen(inside) + qBlue(inside), 6);
    const QRgb outside = image.pixel(int(30 * 0.82), int(120 * 0.82));
    // The desktop counts as bluish when blue exceeds red and is above 15.
    EXPECT_GT(qBlue(outside), qRed(outside));
    EXPECT_GT(qBlue(outside), 15);
}
