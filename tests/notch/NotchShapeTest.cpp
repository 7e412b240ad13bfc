/*
 * Tests NotchShape: the outline its path traces inside a rectangle, its panel form, the radii
 * picked for each panel state, and blending between two shapes. The helper pieces turns a path
 * into end points and quadratic control points, so each parametrized case can list its corner
 * curves and straight runs directly. Each case then checks the start point, every listed piece,
 * and a final straight line back to the start.
 */
#include "notch/NotchShape.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// One piece of an outline: where it ends and, for a curve, its quadratic control point.
struct Piece {
    QPointF end;
    std::optional<QPointF> control;
};

// The pieces of a path made of one figure of lines and quadratic curves. Qt keeps a quadratic
// curve as a cubic one whose first control point lies two thirds of the way to the quadratic
// control point; that point is recovered here.
std::vector<Piece> pieces(const QPainterPath& path, QPointF* start)
{
    std::vector<Piece> out;
    // The current pen position, which the next curve's stored control point is measured from.
    QPointF at;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            // A move only sets the start and the pen position; it adds no piece.
            at = e;
            *start = e;
        } else if (e.isLineTo()) {
            at = e;
            out.push_back({at, std::nullopt});
        } else if (e.isCurveTo()) {
            const QPointF c1 = e;
            // In Qt a curve element is followed by two data elements, the second control point and
            // then the end point, so the end is two elements on.
            const QPointF end = path.elementAt(i + 2);
            // Qt stores c1 = at + 2/3·(q − at), so scaling the offset by 1.5 recovers q. For
            // example, from (0, 0) with c1 at (4, 0) this gives (6, 0), the first control point in
            // the collapsed case.
            const QPointF control = at + (c1 - at) * 1.5;
            out.push_back({end, control});
            at = end;
            // Skips the two data elements just read, so they are not visited as pieces of their
            // own.
            i += 2;
        }
    }
    return out;
}

struct OutlineCase {
    const char* name;
    QRectF rect;
    double top;
    double bottom;
    QPointF start;
    std::vector<Piece> expected;
};

// Lets gtest print a case by its name in failure messages rather than as raw bytes.
void PrintTo(const OutlineCase& c, std::ostream* os)
{
    *os << c.name;
}

class NotchOutline : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(NotchOutline, RunsThroughTheCornersWithTheirControlPoints)
{
    const OutlineCase& c = GetParam();
    // The third field is false, giving the notch outline; the panel test below passes true and
    // gets a plain rounded rectangle.
    const QPainterPath path = NotchShape{c.top, c.bottom, false}.path(c.rect);
    QPointF start;
    const std::vector<Piece> got = pieces(path, &start);
    EXPECT_EQ(start, c.start);
    // The expected pieces, then the straight closing line back along the top edge.
    ASSERT_EQ(got.size(), c.expected.size() + 1);
    for (size_t i = 0; i < c.expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].end.x(), c.expected[i].end.x(), 1e-9);
        EXPECT_NEAR(got[i].end.y(), c.expected[i].end.y(), 1e-9);
        ASSERT_EQ(got[i].control.has_value(), c.expected[i].control.has_value());
        if (c.expected[i].control) {
            EXPECT_NEAR(got[i].control->x(), c.expected[i].control->x(), 1e-9);
            EXPECT_NEAR(got[i].control->y(), c.expected[i].control->y(), 1e-9);
        }
    }
    // The last piece is the closing line and must end exactly at the start, with no control point.
    EXPECT_EQ(got.back().end, c.start);
    EXPECT_FALSE(got.back().control);
}

// Collapsed case, with top radius 6 and bottom radius 10 on 185 x 32: the shoulder curves to (6,
// 6), and the side runs down to 32 − 10 = 22. The bottom corner reaches (16, 32), the bottom edge
// runs to 185 − 16 = 169, and the right side mirrors the left.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotchOutline,
    ::testing::Values(OutlineCase{"collapsed",
                                  QRectF(0, 0, 185, 32),
                                  6,
                                  10,
                                  {0, 0},
                                  {{{6, 6}, QPointF(6, 0)},
                                   {{6, 22}, std::nullopt},
                                   {{16, 32}, QPointF(6, 32)},
                                   {{169, 32}, std::nullopt},
                                   {{179, 22}, QPointF(179, 32)},
                                   {{179, 6}, std::nullopt},
                                   {{185, 0}, QPointF(179, 0)}}},
                      // The bottom radius is held to half the height: 16, not 26.
                      OutlineCase{"expandedRadiiOnACollapsedHeight",
                                  QRectF(0, 0, 185, 32),
                                  12,
                                  26,
                                  {0, 0},
                                  {{{12, 12}, QPointF(12, 0)},
                                   {{12, 16}, std::nullopt},
                                   {{28, 32}, QPointF(12, 32)},
                                   {{157, 32}, std::nullopt},
                                   {{173, 16}, QPointF(173, 32)},
                                   {{173, 12}, std::nullopt},
                                   {{185, 0}, QPointF(173, 0)}}},
                      OutlineCase{"awayFromTheOrigin",
                                  QRectF(10, 5, 100, 40),
                                  6,
                                  10,
                                  {10, 5},
                                  {{{16, 11}, QPointF(16, 5)},
                                   {{16, 35}, std::nullopt},
                                   {{26, 45}, QPointF(16, 45)},
                                   {{94, 45}, std::nullopt},
                                   {{104, 35}, QPointF(104, 45)},
                                   {{104, 11}, std::nullopt},
                                   {{110, 5}, QPointF(104, 5)}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotchShape, AsAPanelIsTheRoundedRectangleOfTheBottomRadiusWhateverTheTopRadius)
{
    const QRectF r(0, 0, 500, 300);
    QPainterPath rounded;
    rounded.addRoundedRect(r, 26, 26);
    // Several top radii all give the same path, so the top radius plays no part in the panel form.
    for (double top : {0.0, 6.0, 12.0}) {
        SCOPED_TRACE(top);
        const QPainterPath p = NotchShape{top, 26, true}.path(r);
        // Checked first so the index loop below stays within both paths.
        ASSERT_EQ(p.elementCount(), rounded.elementCount());
        for (int i = 0; i < p.elementCount(); ++i)
            EXPECT_EQ(QPointF(p.elementAt(i)), QPointF(rounded.elementAt(i)));
    }
}

TEST(NotchShape, RadiiFollowThePanelState)
{
    struct Case {
        bool expanded;
        bool menuBar;
        NotchShape shape;
    };
    for (const Case& c : {Case{false, false, {6, 10, false}}, Case{true, false, {12, 26, false}},
                          Case{false, true, {6, 10, true}}, Case{true, true, {12, 26, true}}}) {
        // Streams both flags so a failure shows which of the four states it came from.
        SCOPED_TRACE(testing::Message() << c.expanded << c.menuBar);
        EXPECT_EQ(NotchShape::forState(c.expanded, c.menuBar), c.shape);
    }
}

TEST(NotchShape, BlendsTheRadiiAndSwitchesThePanelFlagAtOnce)
{
    const NotchShape from{6, 10, false}, to{12, 26, true};
    // At t = 0 the radii are still the starting ones, but the panel flag already takes the
    // target's value.
    EXPECT_EQ(NotchShape::blend(from, to, 0), (NotchShape{6, 10, true}));
    // Halfway gives (6 + 12) / 2 = 9 and (10 + 26) / 2 = 18. Past 1, the bottom radius is 10 + 16
    // · 1.1 = 27.6.
    EXPECT_EQ(NotchShape::blend(from, to, 0.5), (NotchShape{9, 18, true}));
    EXPECT_EQ(NotchShape::blend(from, to, 1), (NotchShape{12, 26, true}));
    // A spring overshooting its end overshoots the radii too.
    EXPECT_DOUBLE_EQ(NotchShape::blend(from, to, 1.1).bottomRadius, 27.6);
}

} // namespace
