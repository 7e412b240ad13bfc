/*
 * Tests the theme setting: AppTheme parsing its stored raw text, ThemeButtons showing and writing
 * the stored choice through Defaults, the Appearance override a choice applies to the whole
 * application, and the NotchBackground layers for each panel state and the blends between them.
 * Each fixture test gets a fresh settings file in a temporary directory, so a fresh install is
 * simply an absent key. TearDown clears the forced appearance because Appearance::shared is one
 * object for the whole process and would otherwise carry a forced scheme into later tests. The
 * notch tests call pure functions of glass, expanded and scheme, except paint, which draws into an
 * image whose pixels are read back.
 */
#include "kit/AppTheme.h"
#include "kit/NotchBackground.h"
#include "kit/NotchColors.h"
#include "kit/ThemeButtons.h"
#include "platform/Defaults.h"
#include "platform/Language.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ThemeTest : public ::testing::Test {
protected:
    // Declared before defaults so the directory exists when defaults is built from a path inside
    // it; members are initialised in declaration order.
    QTemporaryDir dir;
    Defaults defaults{dir.filePath(QStringLiteral("settings.json"))};
    void TearDown() override { Appearance::shared().setForced(std::nullopt); }
};

// Selected state of each button in the order ThemeButtons holds them, which the tests match to
// allCases: system, light, dark.
QList<bool> selectedFlags(const ThemeButtons& b)
{
    QList<bool> out;
    for (const ThemeButton* t : b.buttons())
        out << t->isSelected();
    return out;
}

} // namespace

TEST_F(ThemeTest, RawValuesAreExact)
{
    EXPECT_EQ(AppTheme::fromRaw(QStringLiteral("dark"))->value, AppTheme::dark);
    EXPECT_EQ(AppTheme::fromRaw(QStringLiteral("light"))->value, AppTheme::light);
    EXPECT_EQ(AppTheme::fromRaw(QStringLiteral("system"))->value, AppTheme::system);
    // Parsing is exact: a change of case, surrounding space, an empty string and any other word
    // all give no theme.
    for (const char* other : {"Dark", "", " dark", "auto"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(AppTheme::fromRaw(QString::fromUtf8(other)).has_value());
    }
    // allCases is ordered system, light, dark, and each has its own icon name.
    EXPECT_EQ(AppTheme::allCases()[0].icon(), QStringLiteral("computer"));
    EXPECT_EQ(AppTheme::allCases()[1].icon(), QStringLiteral("sun"));
    EXPECT_EQ(AppTheme::allCases()[2].icon(), QStringLiteral("contrast"));
}

TEST_F(ThemeTest, FreshInstallFollowsTheSystemWithItsButtonSelected)
{
    EXPECT_EQ(AppTheme::stored(defaults).value, AppTheme::system);
    ThemeButtons buttons(defaults, AppLanguage::shared());
    EXPECT_EQ(selectedFlags(buttons), (QList<bool>{true, false, false}));
}

TEST_F(ThemeTest, UnknownStoredTextForcesNothingAndSelectsNoButton)
{
    // Text differing only in case from a raw value reads as system for applying, yet selects no
    // button, and applying it forces no scheme.
    defaults.set(QStringLiteral("style.theme"), QStringLiteral("Dark"));
    EXPECT_EQ(AppTheme::stored(defaults).value, AppTheme::system);
    ThemeButtons buttons(defaults, AppLanguage::shared());
    EXPECT_EQ(selectedFlags(buttons), (QList<bool>{false, false, false}));
    AppTheme::stored(defaults).apply();
    EXPECT_FALSE(Appearance::shared().forced().has_value());
}

TEST_F(ThemeTest, AStoredValueOfAnotherTypeIsSystemWithNoButtonSelected)
{
    // A number instead of text is handled like unknown text.
    defaults.set(QStringLiteral("style.theme"), 2);
    EXPECT_EQ(AppTheme::stored(defaults).value, AppTheme::system);
    ThemeButtons buttons(defaults, AppLanguage::shared());
    EXPECT_EQ(selectedFlags(buttons), (QList<bool>{false, false, false}));
}

TEST_F(ThemeTest, EveryThemeIsStoredAsItsRawTextAndSelectsItsButton)
{
    ThemeButtons buttons(defaults, AppLanguage::shared());
    QStringList stored;
    for (qsizetype i = 0; i < AppTheme::allCases().size(); ++i) {
        const AppTheme t = AppTheme::allCases()[i];
        // The buttons were built before these writes, so matching flags each round proves they
        // follow later changes to the stored value.
        ASSERT_TRUE(Settings::set(defaults, Settings::theme, t));
        stored << defaults.object(QStringLiteral("style.theme")).toString();
        EXPECT_EQ(AppTheme::stored(defaults), t);
        QList<bool> flags{false, false, false};
        flags[i] = true;
        EXPECT_EQ(selectedFlags(buttons), flags);
    }
    EXPECT_EQ(stored, (QStringList{QStringLiteral("system"), QStringLiteral("light"),
                                   QStringLiteral("dark")}));
}

TEST_F(ThemeTest, PickingDarkTurnsTheWholeApplicationDarkAtOnce)
{
    // Forcing Light first makes the switch to Dark observable.
    Appearance::shared().setForced(Scheme::Light);
    QWidget window;
    ThemeButtons buttons(defaults, AppLanguage::shared(), &window);
    // Button 2 is dark; processEvents lets the scheme change reach the window before its scheme is
    // read.
    buttons.buttons()[2]->click();
    QApplication::processEvents();
    EXPECT_EQ(defaults.string(QStringLiteral("style.theme")), QStringLiteral("dark"));
    EXPECT_EQ(Theme::appScheme(), Scheme::Dark);
    EXPECT_EQ(Theme::schemeOf(&window), Scheme::Dark);
    EXPECT_EQ(selectedFlags(buttons), (QList<bool>{false, false, true}));
    buttons.buttons()[1]->click();
    QApplication::processEvents();
    EXPECT_EQ(Theme::schemeOf(&window), Scheme::Light);
    // Button 0 is system, which removes the override instead of forcing a scheme.
    buttons.buttons()[0]->click();
    EXPECT_FALSE(Appearance::shared().forced().has_value());
}

TEST(NotchColors, InkAndPaperFollowTheScheme)
{
    EXPECT_EQ(NotchInk::color(Scheme::Dark), QColor(Qt::white));
    EXPECT_EQ(NotchInk::color(Scheme::Light), QColor(Qt::black));
    EXPECT_EQ(NotchPaper::color(Scheme::Dark), QColor(Qt::black));
    EXPECT_EQ(NotchPaper::color(Scheme::Light), QColor(Qt::white));
    // The optional second argument sets the alpha, here 0.12 within a tolerance of 0.01.
    EXPECT_NEAR(NotchInk::color(Scheme::Dark, 0.12).alphaF(), 0.12, 0.01);
}

TEST(NotchBackground, LooksOfEveryPanelState)
{
    using NotchBackground::Layers;
    // Each case pairs glass, expanded and scheme with the expected Layers; the braces fill Layers'
    // fields in declaration order, glassGroup, glassOpacity and solidOpacity first, then the
    // further fields.
    struct Case {
        bool expanded;
        Scheme scheme;
        bool glass;
        Layers want;
    } cases[] = {
        {false, Scheme::Light, false, {false, 0, 1, false, false}},
        {false, Scheme::Light, true, {true, 0, 1, false, false}},
        {false, Scheme::Dark, true, {true, 0, 1, false, false}},
        {true, Scheme::Dark, false, {false, 0, 1, false, false}},
        {true, Scheme::Light, false, {false, 0, 1, true, true, 1}},
        {true, Scheme::Dark, true, {true, 1, 0, false, false}},
        {true, Scheme::Light, true, {true, 1, 0, true, true, 1}},
    };
    // Per the table, glass opacity is 1 and the solid fill 0 only when glass and expanded meet,
    // and the trailing fields are set only for expanded light panels, with or without glass.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expanded << int(c.scheme) << c.glass);
        EXPECT_EQ(NotchBackground::layers(c.glass, c.expanded, c.scheme), c.want);
    }
}

TEST(NotchBackground, PaintsSolidBlackCollapsedAndWhiteWithOutlineExpandedLight)
{
    auto draw = [](const NotchBackground::Layers& l) {
        // Premultiplied ARGB cleared to transparent, so any alpha read at the centre comes from
        // the painted layers alone.
        QImage img(60, 40, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0.5, 0.5, 59, 39), 8, 8);
        NotchBackground::paint(p, shape, QRectF(0, 0, 60, 40), l);
        return img;
    };
    // Collapsed with glass still paints solid black, since the collapsed layers keep solid opacity
    // 1.
    const QImage collapsed = draw(NotchBackground::layers(true, false, Scheme::Light));
    EXPECT_EQ(collapsed.pixelColor(30, 20), QColor(Qt::black));
    const QImage light = draw(NotchBackground::layers(false, true, Scheme::Light));
    EXPECT_EQ(light.pixelColor(30, 20), QColor(Qt::white));
    EXPECT_LT(light.pixelColor(30, 0).lightness(), 255); // the thin black outline
    const QImage glass = draw(NotchBackground::layers(true, true, Scheme::Dark));
    EXPECT_LT(glass.pixelColor(30, 20).alpha(), 255); // translucent: no solid fill
    EXPECT_GT(glass.pixelColor(30, 20).alpha(), 0);
}

TEST(NotchBackground, ExpandingWithGlassFadesTheGroupInAndTheFillOut)
{
    const auto from = NotchBackground::layers(true, false, Scheme::Dark);
    const auto to = NotchBackground::layers(true, true, Scheme::Dark);
    // Halfway from collapsed to expanded the glass and solid opacities meet at 0.5, and glassGroup
    // stays on because both ends have it.
    const auto half = NotchBackground::blend(from, to, 0.5);
    EXPECT_DOUBLE_EQ(half.glassOpacity, 0.5);
    EXPECT_DOUBLE_EQ(half.solidOpacity, 0.5);
    EXPECT_TRUE(half.glassGroup);
}

// A light panel that closes turns dark while it shrinks: early in the motion it is still
// nearly white, never a black block of the open panel's size.
TEST(NotchBackground, ClosingALightPanelBlendsItsBaseTowardsBlack)
{
    const auto open = NotchBackground::layers(false, true, Scheme::Light);
    const auto closed = NotchBackground::layers(false, false, Scheme::Light);
    // Early in the close the base stays above lightness 150; by 0.7 it is below 128, and at 1 it
    // is black.
    for (double t : {0.0, 0.1, 0.3}) {
        SCOPED_TRACE(t);
        EXPECT_GT(NotchBackground::base(NotchBackground::blend(open, closed, t)).lightness(), 150);
    }
    EXPECT_EQ(NotchBackground::base(NotchBackground::blend(open, closed, 1)), QColor(Qt::black));
    EXPECT_LT(NotchBackground::base(NotchBackground::blend(open, closed, 0.7)).lightness(), 128);
}
