/*
 * Tests the project colour row and the shared colour panel bridge, installing a fresh
 * FakeColorPanel before each test so the panel can be inspected and its user picks simulated.
 * Clicking the free swatch shows the panel with the row's colour and sends later picks to the row
 * that opened it last; clicking a palette swatch hides the panel and drops the bridge's callback.
 * Picks arrive as uppercase hex raw values.
 */
#include "kit/ColorPanelBridge.h"
#include "kit/ProjectColorRow.h"
#include "kit/ProjectColors.h"

#include <QConicalGradient>
#include <gtest/gtest.h>

namespace {

// A colour panel the test drives by hand.
class FakeColorPanel final : public ColorPanel {
public:
    // Records what the bridge asked of the panel.
    bool created = false, visible = false;
    QColor current;
    std::function<void(const QColor&)> target;
    // Number of picks delivered to a target.
    int reports = 0;

    bool exists() const override { return created; }
    bool isVisible() const override { return visible; }
    void create() override { created = true; }
    void setColor(const QColor& c) override { current = c; }
    QColor color() const override { return current; }
    void orderFront() override { visible = true; }
    void orderOut() override { visible = false; }
    void setTarget(std::function<void(const QColor&)> t) override { target = std::move(t); }
    // The user moves the panel's colour.
    void userPicks(const QColor& c)
    {
        // The colour changes even with no target, as a panel moved by the user with no row
        // listening.
        current = c;
        if (target) {
            ++reports;
            target(c);
        }
    }
};

class ColorRowTest : public ::testing::Test {
protected:
    FakeColorPanel* panel = nullptr;
    void SetUp() override
    {
        // The bridge takes ownership; the raw pointer stays valid while the bridge keeps this
        // panel.
        auto p = std::make_unique<FakeColorPanel>();
        panel = p.get();
        ColorPanelBridge::shared().setPanel(std::move(p));
    }
};

} // namespace

TEST_F(ColorRowTest, SizesOfTheTwoHosts)
{
    // The hint depends on swatch size: 14 gives 334 by 22, 18 gives 386 by 26.
    EXPECT_EQ(ProjectColorRow(ProjectColor(), 14, Tint::of(Role::NotchInk)).sizeHint(),
              QSize(334, 22));
    EXPECT_EQ(ProjectColorRow(ProjectColor(), 18, Tint::of(Role::Primary, 0.85)).sizeHint(),
              QSize(386, 26));
}

TEST_F(ColorRowTest, ExactlyOneSwatchCarriesTheRing)
{
    ProjectColorRow row(ProjectColor(QStringLiteral("teal")), 18, Tint::of(Role::Primary));
    // A palette name rings its own swatch, teal at index 9, and leaves the free swatch without a
    // fill.
    EXPECT_EQ(row.ringedIndex(), 9);
    EXPECT_FALSE(row.freeFill().has_value());
    row.setSelection(ProjectColor(QStringLiteral("#12AB34")));
    EXPECT_EQ(row.ringedIndex(), ProjectColorRow::freeIndex);
    EXPECT_EQ(*row.freeFill(), QColor(0x12, 0xAB, 0x34));
    // A free colour equal to the system blue is still a free colour.
    row.setSelection(ProjectColorGui::custom(Theme::system(SystemColor::Blue)));
    EXPECT_EQ(row.ringedIndex(), ProjectColorRow::freeIndex);
    row.setSelection(ProjectColor(QStringLiteral("navy")));
    // A name outside the palette rings no swatch.
    EXPECT_EQ(row.ringedIndex(), -1);
}

TEST_F(ColorRowTest, FreeSwatchOpensThePanelWithoutChangingAnything)
{
    ProjectColorRow row(ProjectColor(QStringLiteral("green")), 18, Tint::of(Role::Primary));
    QList<QString> changes;
    QObject::connect(&row, &ProjectColorRow::selectionChanged,
                     [&](const ProjectColor& c) { changes << c.rawValue; });
    // Opening sets the panel to the selection's system colour and emits no change.
    row.clickSwatch(ProjectColorRow::freeIndex);
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(panel->current, Theme::system(SystemColor::Green));
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(row.selection().rawValue, QStringLiteral("green"));

    panel->userPicks(QColor::fromRgbF(1, 0, 0));
    // HSV hue 0.5 at full saturation and value is cyan, reported as #00FFFF; each pick emits one
    // change.
    panel->userPicks(QColor::fromHsvF(0.5f, 1, 1)); // another colour model, converted
    EXPECT_EQ(changes, (QList<QString>{QStringLiteral("#FF0000"), QStringLiteral("#00FFFF")}));
    EXPECT_EQ(row.ringedIndex(), ProjectColorRow::freeIndex);
}

TEST_F(ColorRowTest, PaletteClickHidesThePanelAndLaterChangesGoElsewhere)
{
    ProjectColorRow first(ProjectColor(QStringLiteral("red")), 14, Tint::of(Role::NotchInk));
    ProjectColorRow second(ProjectColor(QStringLiteral("blue")), 18, Tint::of(Role::Primary));
    first.clickSwatch(ProjectColorRow::freeIndex);
    first.clickSwatch(1); // indigo
    EXPECT_FALSE(panel->visible);
    // After a palette click no row receives panel picks until another row opens the panel.
    EXPECT_FALSE(ColorPanelBridge::shared().hasCallback());
    EXPECT_EQ(first.selection().rawValue, QStringLiteral("indigo"));
    second.clickSwatch(ProjectColorRow::freeIndex);
    panel->userPicks(QColor(10, 20, 30));
    EXPECT_EQ(first.selection().rawValue, QStringLiteral("indigo"));
    // 10, 20, 30 become #0A141E.
    EXPECT_EQ(second.selection().rawValue, QStringLiteral("#0A141E"));
}

TEST_F(ColorRowTest, SecondRowTakesThePanelOver)
{
    ProjectColorRow first(ProjectColor(QStringLiteral("red")), 14, Tint::of(Role::NotchInk));
    ProjectColorRow second(ProjectColor(QStringLiteral("blue")), 18, Tint::of(Role::Primary));
    first.clickSwatch(ProjectColorRow::freeIndex);
    // The last row to open the panel takes it over: the panel shows blue and picks skip the first
    // row.
    second.clickSwatch(ProjectColorRow::freeIndex);
    EXPECT_EQ(panel->current, Theme::system(SystemColor::Blue));
    panel->userPicks(QColor(255, 255, 255));
    EXPECT_EQ(first.selection().rawValue, QStringLiteral("red"));
    EXPECT_EQ(second.selection().rawValue, QStringLiteral("#FFFFFF"));
}

TEST_F(ColorRowTest, CloseBeforeAnyPanelDoesNothing)
{
    // Closing before any panel exists must not create or show one.
    ColorPanelBridge::shared().close();
    EXPECT_FALSE(panel->created);
    EXPECT_FALSE(panel->visible);
}

TEST_F(ColorRowTest, SpectrumRunsClockwiseFromRed)
{
    // A conical gradient's positions run counter-clockwise from angle 0, so the stop just below 1
    // is the next colour clockwise from red.
    const QConicalGradient g = ProjectColorRow::spectrum(QPointF(0, 0));
    const auto stops = g.stops();
    ASSERT_EQ(stops.size(), 8);
    // Stop at 1 (angle 0) and at 0 are both red; the stop just below 1 is orange (clockwise).
    EXPECT_EQ(stops.last().second, Theme::system(SystemColor::Red));
    EXPECT_EQ(stops.first().second, Theme::system(SystemColor::Red));
    EXPECT_EQ(stops[stops.size() - 2].second, Theme::system(SystemColor::Orange));
}
